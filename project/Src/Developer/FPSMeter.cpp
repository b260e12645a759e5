#include "Developer/FPSMeter.h"

#include "Developer/FPSMeterController.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Mathematics/ColorRGBA.h>

#include <sstream>

namespace Tolvane {

FPSMeter::FPSMeter(bool showFramesPerSecond, float refreshSeconds, FontPtr fallbackFont)
    : lastRefreshTime(0), frameCount(0), framesPerRefresh(FRAMES_PER_REFRESH), refreshInterval(0),
      useRefreshInterval(false), showFramesPerSecond(showFramesPerSecond)
{
    FontPtr font = Font::fromFile(System::getPath() + "fonts/QebCurry.ttf", 14);
    if (font) {
        font->spaceWidth = 4;
    } else {
        font = fallbackFont;
    }
    text.reset(new Text(font, 200, 34, ColorRGBA<unsigned char>(1, 0, 0, 255)));
    text->horizontalAlignment = 0;
    text->verticalAlignment = 1;
    text->setText("Calculating...");
    text->setPosition(Vector3<tFixed>(tFixed(100), tFixed(200), tFixed(0)));
    setChild(text, 0);

    if (refreshSeconds > 0.0f) {
        useRefreshInterval = true;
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
    if (frameCount == 0 || elapsed == 0) {
        return;
    }
    std::ostringstream out;
    if (showFramesPerSecond) {
        out << "FPS: " << (frameCount * 1000u) / elapsed;
    } else {
        out << "Frame time (ms) : " << static_cast<float>(elapsed) / static_cast<float>(frameCount);
    }
    text->setText(out.str());
}

} // namespace Tolvane
