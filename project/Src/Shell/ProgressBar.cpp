/*
 * Builds a stepped meter from sprites loaded by name and shows a leading run of its segments for a
 * fraction. create loads the background and count numbered segments and hands them to the
 * constructor, which fills child slot 0 and slots 1 to count. SetPercentage first hides every
 * segment, then shows the leading ones.
 */
#include "Shell/ProgressBar.h"

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>

namespace Tolvane {

boost::shared_ptr<ProgressBar> ProgressBar::create(SceneManager& scene, const std::string& background,
                                                   const std::string& prefix, const std::string& suffix, int count)
{
    SpritePtr back = scene.getSprite(background, PixelFormat::RGBA4444);
    std::vector<SpritePtr> segments;
    // Names count from 1: prefix "bar", suffix ".png" and count 3 give bar1.png, bar2.png and
    // bar3.png.
    for (int i = 1; i <= count; ++i) {
        segments.push_back(scene.getSprite(prefix + std::to_string(i) + suffix, PixelFormat::RGBA4444));
    }
    return boost::shared_ptr<ProgressBar>(new ProgressBar(segments, back, count));
}

ProgressBar::ProgressBar(const std::vector<boost::shared_ptr<Sprite>>& segments, SpatialPtr background, int count)
    : UIBase(SpatialPtr(), SpatialPtr(), SpatialPtr()), count(count)
{
    setChild(background, 0);
    for (int i = 0; i < count; ++i) {
        // Slots beyond the given segments get an empty pointer, which SetPercentage skips.
        setChild(i < static_cast<int>(segments.size()) ? SpatialPtr(segments[static_cast<size_t>(i)]) : SpatialPtr(),
                 i + 1);
    }
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::SetPercentage(float fraction)
{
    int percent = 0;
    if (fraction < 0.0f) {
        percent = 0;
    } else if (fraction > 1.0f) {
        percent = 100;
    } else {
        // Truncated: 0.999 gives 99.
        percent = static_cast<int>(fraction * 100.0f);
    }
    for (int k = 1; k <= count; ++k) {
        if (SpatialPtr segment = getChild(k)) {
            segment->cullMode = CullingMode::ALWAYS;
        }
    }
    // A bar with no segments (count <= 0) shows none.
    for (int k = 1; k <= count && (k - 1) * count < percent; ++k) {
        if (SpatialPtr segment = getChild(k)) {
            segment->cullMode = CullingMode::NEVER;
        }
    }
}

void ProgressBar::onPress(int, int) {}

void ProgressBar::onRelease(int, int) {}

void ProgressBar::onRolloff(int, int) {}

} // namespace Tolvane
