/*
 * A ten-paw meter node. The constructor adds the background sprite as child 0 and paws 1-10 as
 * children 1-10, and hides each paw above the clamped count. addPaw raises the count and shows the
 * child at that index, which works because the background is child 0.
 */
#include "Visits/SocialFriendshipMeter.h"

#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>

#include <algorithm>
#include <string>

namespace Tolvane {

SocialFriendshipMeter::SocialFriendshipMeter(SceneManager& scenes, int32_t count)
    : pawCount(std::max<int32_t>(0, std::min<int32_t>(count, MAX_PAWS)))
{
    addChild(scenes.getSprite("social/sel_question_meter.png", PixelFormat::RGBA4444));
    for (int i = 1; i <= MAX_PAWS; ++i) {
        SpritePtr paw = scenes.getSprite("social/sel_question_" + std::to_string(i) + ".png", PixelFormat::RGBA4444);
        // With pawCount 3, paws 4-10 start hidden.
        if (pawCount < i) {
            paw->cullMode = CullingMode::ALWAYS;
        }
        addChild(paw);
    }
}

SocialFriendshipMeter::~SocialFriendshipMeter() {}

void SocialFriendshipMeter::addPaw()
{
    // A full meter (10) stays unchanged.
    if (pawCount > MAX_PAWS - 1) {
        return;
    }
    ++pawCount;
    // Going from 3 to 4 shows child 4, which is paw 4, because the background takes slot 0.
    SpatialPtr paw = getChild(pawCount);
    if (paw) {
        paw->cullMode = CullingMode::NEVER;
    }
}

} // namespace Tolvane
