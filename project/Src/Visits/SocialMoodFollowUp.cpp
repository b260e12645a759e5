#include "Visits/SocialMoodFollowUp.h"

#include "Visits/FollowUpBreath.h"
#include "Visits/FollowUpCheer.h"
#include "Visits/FollowUpJoke.h"
#include "Visits/FollowUpLaugh.h"
#include "Visits/FollowUpPlay.h"
#include "Visits/FollowUpTalk.h"
#include "Visits/FollowUpTeachTrick.h"
#include "Visits/FollowUpTrick.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/Camera.h>

namespace Tolvane {

const char* const SocialMoodFollowUp::WRONG_NAME = "wrong name specified for a followup";

namespace {

// The item, dig, walking and finding kinds are not built yet: their names give no
// follow-up, without the message.
const char* const LATER_KINDS[] = {"give_item", "gift_item", "fix_item",   "comfort", "chew_item", "walk",
                                   "dig",       "find_item", "find_smell", "run",     "fix_puzzle"};

const char* const LAUGH_ANIMS[3] = {"giggle", "laugh1", "laugh2"};
const int TRICKS[4] = {24, 46, 31, 36};

} // namespace

SocialMoodFollowUp::SocialMoodFollowUp() : step(0), audioPlayer(nullptr), sceneManager(nullptr) {}

SocialMoodFollowUp::~SocialMoodFollowUp()
{
    guard.disarm();
}

SocialMoodFollowUp* SocialMoodFollowUp::create(const std::string& name, PuppyPtr player, PuppyPtr friendPup)
{
    if (name.empty()) {
        return nullptr;
    }
    SocialMoodFollowUp* followUp = nullptr;
    if (name == "play") {
        followUp = new FollowUpPlay();
    } else if (name == "trick") {
        followUp = new FollowUpTrick();
    } else if (name == "teach_trick") {
        followUp = new FollowUpTeachTrick();
    } else if (name == "breath") {
        followUp = new FollowUpBreath();
    } else if (name == "talk") {
        followUp = new FollowUpTalk();
    } else if (name == "laugh") {
        followUp = new FollowUpLaugh();
    } else if (name == "joke") {
        followUp = new FollowUpJoke();
    } else if (name == "cheer") {
        followUp = new FollowUpCheer();
    } else {
        for (const char* later : LATER_KINDS) {
            if (name == later) {
                return nullptr;
            }
        }
        Debug::assertion(false, WRONG_NAME);
        return nullptr;
    }
    followUp->playerPuppy = player;
    followUp->friendPuppy = friendPup;
    return followUp;
}

void SocialMoodFollowUp::setManagers(AudioPlayer* audio, SceneManager* scenes)
{
    audioPlayer = audio;
    sceneManager = scenes;
}

void SocialMoodFollowUp::setNodes(NodePtr ui, NodePtr scene)
{
    uiRoot = ui;
    sceneRoot = scene;
}

void SocialMoodFollowUp::setCamera(boost::shared_ptr<Camera> cam)
{
    camera = cam;
}

void SocialMoodFollowUp::setPuppies(PuppyPtr player, PuppyPtr friendPup)
{
    playerPuppy = player;
    friendPuppy = friendPup;
}

void SocialMoodFollowUp::addItem(SpatialPtr item, const std::string& itemName)
{
    if (!item) {
        return;
    }
    item->name = itemName;
    items.push_back(item);
}

SpatialPtr SocialMoodFollowUp::getItem(const std::string& itemName) const
{
    for (const SpatialPtr& item : items) {
        if (item->name == itemName) {
            return item;
        }
    }
    return SpatialPtr();
}

void SocialMoodFollowUp::push(const PuppyPtr& puppy, const std::string& clip, int loops, tFixed blend, float speed)
{
    if (puppy) {
        puppy->pushAnimation(clip, loops, blend, speed);
    }
}

void SocialMoodFollowUp::pushSequence(const PuppyPtr& puppy, PuppyAnimSeqType sequence)
{
    if (puppy) {
        puppy->pushAnimationSequence(sequence, -1, tFixed::fromRaw(-0x10000), 0.0f);
    }
}

PuppyAnimSeqType SocialMoodFollowUp::drawTrick()
{
    return static_cast<PuppyAnimSeqType>(TRICKS[Random::next(4)]);
}

void SocialMoodFollowUp::drawLaughs(std::string& friendLaugh, std::string& playerLaugh)
{
    const int a = Random::next();
    const int b = Random::next();
    const int friendIndex = a % 3;
    friendLaugh = LAUGH_ANIMS[friendIndex];
    playerLaugh = LAUGH_ANIMS[(friendIndex + b % 2 + 1) % 3];
}

} // namespace Tolvane
