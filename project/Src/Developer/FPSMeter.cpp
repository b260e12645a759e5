/*
 * Builds a developer frame-rate readout node. The constructor makes a red text in child slot 0,
 * with its own font or the fallback, chooses refresh by frame count or by time, and attaches an
 * FPSMeterController. The controller counts frames and calls updateDisplay when a refresh is due.
 * updateDisplay formats the result and rebuilds the text's texture in place.
 */
#include "Developer/FPSMeter.h"

#include "Developer/FPSMeterController.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Mathematics/ColorRGBA.h>

#include <cstdio>

namespace Tolvane {

FPSMeter::FPSMeter(bool showFramesPerSecond, float refreshSeconds, FontPtr fallbackFont)
    : lastRefreshTime(0), frameCount(0), framesPerRefresh(FRAMES_PER_REFRESH), refreshInterval(0),
      useRefreshInterval(false), showFramesPerSecond(showFramesPerSecond)
{
    // If this font cannot be loaded, the caller's fallback font is used instead. If that is also
    // empty, the text has no font.
    FontPtr font = Font::fromFile(System::getPath() + "fonts/QebCurry.ttf", 14);
    if (font) {
        font->spaceWidth = 4;
    } else {
        font = fallbackFont;
    }
    text.reset(new Text(font, 200, 34, ColorRGBA<unsigned char>(1, 0, 0, 255)));
    text->horizontalAlignment = 0;
    text->reuseTexture = true;
    text->verticalAlignment = 1;
    text->setText("Calculating...");
    text->setPosition(Vector3<tFixed>(tFixed(100), tFixed(200), tFixed(0)));
    setChild(text, 0);

    if (refreshSeconds > 0.0f) {
        useRefreshInterval = true;
        // Seconds become whole milliseconds, so 1.0 gives 1000. A value as small as 0.0004 gives
        // 0, which makes every counted frame a refresh.
        refreshInterval = static_cast<uint32_t>(refreshSeconds * 1000.0f);
    }
    addController(ControllerPtr(new FPSMeterController()));
}

FPSMeter::~FPSMeter()
{
    removeAllControllers();
    text.reset();
}

void FPSMeter::updateDisplay(unsigned int elapsed)
{
    // Both values are divisors below: elapsed in the frames-per-second branch and frameCount in
    // the frame-time branch.
    if (frameCount == 0 || elapsed == 0) {
        return;
    }
    // Formatted as a default stream would (six significant digits), into the text's
    // own string and texture, so a refresh does not build a new texture.
    char out[64];
    if (showFramesPerSecond) {
        // Integer division truncates, so 30 frames in 500 ms gives 30000 / 500 = 60.
        std::snprintf(out, sizeof(out), "FPS: %u", (frameCount * 1000u) / elapsed);
    } else {
        // For example, 1000 ms over 58 frames prints 17.2414.
        std::snprintf(out, sizeof(out), "Frame time (ms) : %g",
                      static_cast<double>(static_cast<float>(elapsed) / static_cast<float>(frameCount)));
    }
    text->text.assign(out);
    text->createTexture();
}

} // namespace Tolvane
