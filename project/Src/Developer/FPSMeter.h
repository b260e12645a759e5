#ifndef SNORVEL_FPSMETER_H
#define SNORVEL_FPSMETER_H

#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Text.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Tolvane {

// A frame-rate readout for test states: a text in child slot 0 showing frames per
// second or the mean frame time, rewritten by its FPSMeterController every 30 frames
// or at most once per interval.
class FPSMeter : public Node {
    TOLVANE_RTTI(FPSMeter, Node)
public:
    static const uint32_t FRAMES_PER_REFRESH = 30;

    // showFramesPerSecond: true "FPS: n", false the mean frame time in ms.
    // refreshSeconds > 0 refreshes by time, otherwise every 30 frames.
    // fallbackFont is used when the meter's own font file cannot be loaded (the
    // owning state's default font); without either the text draws nothing.
    FPSMeter(bool showFramesPerSecond, float refreshSeconds, FontPtr fallbackFont = FontPtr());
    ~FPSMeter() override;

    // Rewrites the text from frameCount over the elapsed milliseconds; nothing when
    // either is 0.
    void updateDisplay(unsigned int elapsed);

    uint32_t lastRefreshTime; // 0: counting has not started
    uint32_t frameCount;
    uint32_t framesPerRefresh;
    uint32_t refreshInterval; // ms; only meaningful with useRefreshInterval
    bool useRefreshInterval;
    bool showFramesPerSecond;
    TextPtr text;
};

typedef boost::shared_ptr<FPSMeter> FPSMeterPtr;

} // namespace Tolvane

#endif
