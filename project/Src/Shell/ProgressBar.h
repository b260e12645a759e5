#ifndef SNORVEL_PROGRESSBAR_H
#define SNORVEL_PROGRESSBAR_H

#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/UIBase.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Tolvane {

class SceneManager;

// A meter that fills in steps: a background picture (child 0) with `count`
// segment pictures over it (children 1 .. count), all at the bar's origin.  Each
// segment stands for `count` percent; a partly reached segment shows whole, and no
// segment beyond `count` is ever shown.  Touch does nothing.
class ProgressBar : public UIBase {
    TOLVANE_RTTI(ProgressBar, UIBase)
public:
    // Background `background`; segments prefix + "1" + suffix ... prefix + count +
    // suffix, all in pixel format RGBA4444.
    static boost::shared_ptr<ProgressBar> create(SceneManager& scene, const std::string& background,
                                                 const std::string& prefix, const std::string& suffix, int count);

    ProgressBar(const std::vector<boost::shared_ptr<Sprite>>& segments, SpatialPtr background, int count);
    ~ProgressBar() override;

    // fraction 0..1 (clamped): segment k shows while (k - 1) x count < percent.
    void SetPercentage(float fraction);

    void onPress(int x, int y) override;
    void onRelease(int x, int y) override;
    void onRolloff(int x, int y) override;

    int32_t count;
};

typedef boost::shared_ptr<ProgressBar> ProgressBarPtr;

} // namespace Tolvane

#endif
