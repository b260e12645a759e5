/*
 * Checks the FPS meter node and the controller that drives it. Construction builds a text child
 * and a playing controller. Each controller update counts a frame against the stored time, and a
 * refresh writes the readout and resets the count. The Meter helper owns one meter and feeds times
 * to its first controller. The tests also read and set frameCount and lastRefreshTime directly to
 * check the shared timing state.
 */
#include "Developer/FPSMeter.h"
#include "Developer/FPSMeterController.h"

#include <gtest/gtest.h>

#include <Tolvane/Foundation/System.h>

#include <fstream>
#include <string>

using namespace Tolvane;

namespace {

struct Meter {
    Meter(bool fps, float interval) : meter(new FPSMeter(fps, interval)) {}
    // Returns the controller's update result, which the tests read as whether the time differed
    // from the last one seen.
    bool step(uint32_t now) { return meter->getController(0)->update(now); }
    // Starts the count at `start`, then `frames` frames spread evenly up to start + ms.
    void run(uint32_t start, uint32_t frames, uint32_t ms)
    {
        step(start);
        for (uint32_t i = 1; i <= frames; ++i) {
            // Adding frames / 2 before dividing rounds each time to the nearest millisecond; for
            // frames 29 and ms 966 starting at 5000, frame 1 lands on 5000 + 980 / 29 = 5033 and
            // frame 29 on 5966.
            step(start + (i * ms + frames / 2) / frames);
        }
    }
    const std::string& text() const { return meter->text->text; }
    FPSMeterPtr meter;
};

} // namespace

TEST(FPSMeter, BuildsItsTextAndController)
{
    Meter m(false, 1.0f);
    EXPECT_STREQ(FPSMeter::RuntimeType.getName(), "Tolvane.FPSMeter");
    EXPECT_STREQ(FPSMeterController::RuntimeType.getName(), "Tolvane.FPSMeterController");
    ASSERT_EQ(m.meter->getChild(0), m.meter->text);
    EXPECT_EQ(m.text(), "Calculating...");
    EXPECT_EQ(m.meter->text->width, 200);
    EXPECT_EQ(m.meter->text->height, 34);
    EXPECT_EQ(m.meter->text->color.r, 1);
    EXPECT_EQ(m.meter->text->color.a, 255);
    EXPECT_EQ(m.meter->text->horizontalAlignment, 0);
    EXPECT_EQ(m.meter->text->verticalAlignment, 1);
    EXPECT_TRUE(m.meter->getController(0)->isPlaying());
    EXPECT_TRUE(m.meter->useRefreshInterval);
    EXPECT_EQ(m.meter->refreshInterval, 1000u);
    EXPECT_EQ(m.meter->framesPerRefresh, 30u);
}

TEST(FPSMeter, ReadoutTable)
{
    struct Case {
        bool fps;
        float interval;
        uint32_t frames;
        uint32_t ms;
        const char* text;
    };
    const Case cases[] = {
        {true, 0.0f, 30, 1000, "FPS: 30"},
        {true, 2.0f, 59, 2000, "FPS: 29"},
        {true, 0.0f, 30, 1033, "FPS: 29"},
        {false, 0.0f, 30, 1000, "Frame time (ms) : 33.3333"},
        {false, 1.0f, 25, 1000, "Frame time (ms) : 40"},
        {false, -1.0f, 30, 900, "Frame time (ms) : 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Meter m(c.fps, c.interval);
        // The start step and frames - 1 more fill every frame but the last. For the first case ms
        // is 1000 * 29 / 30 = 966, so the step at 6000 below is frame 30 over 1000 ms, reading 30.
        // Case 2 is 59 frames in 2000 ms, 29.5 shown as 29. The frame-time cases show 1000 / 30,
        // 1000 / 25 and 900 / 30 ms.
        m.run(5000, c.frames - 1, c.ms * (c.frames - 1) / c.frames);
        EXPECT_EQ(m.text(), "Calculating...") << "refreshed a frame early";
        m.step(5000 + c.ms);
        EXPECT_EQ(m.text(), c.text);
        // A refresh empties the count and stamps its own time.
        EXPECT_EQ(m.meter->frameCount, 0u);
        EXPECT_EQ(m.meter->lastRefreshTime, 5000 + c.ms);
    }
}

TEST(FPSMeter, IntervalsBelowAMillisecondRefreshEveryFrame)
{
    Meter m(true, 0.0005f);
    EXPECT_TRUE(m.meter->useRefreshInterval);
    // Half a millisecond keeps the interval on but truncates it to 0 ms, so each counted step
    // refreshes: one frame in 16 ms reads 1000 / 16 = 62, then one frame in 20 ms reads 50.
    EXPECT_EQ(m.meter->refreshInterval, 0u);
    m.step(1000);
    m.step(1016);
    EXPECT_EQ(m.text(), "FPS: 62");
    const Tolvane::Texture* drawn = m.meter->text->textures[0].get();
    m.step(1036);
    EXPECT_EQ(m.text(), "FPS: 50");
    EXPECT_EQ(m.meter->text->textures[0].get(), drawn) << "a refresh redraws the same texture";

    Meter zero(true, 0.0f);
    EXPECT_FALSE(zero.meter->useRefreshInterval);
}

TEST(FPSMeter, UnchangedTimeIsNotCountedAndTimeZeroRestarts)
{
    Meter m(true, 0.0f);
    EXPECT_FALSE(m.step(0)) << "time 0 is not a change from the start";
    EXPECT_TRUE(m.step(16));
    EXPECT_EQ(m.meter->lastRefreshTime, 16u);
    EXPECT_EQ(m.meter->frameCount, 0u) << "the first step only stamps the time";
    EXPECT_TRUE(m.step(32));
    EXPECT_FALSE(m.step(32));
    EXPECT_EQ(m.meter->frameCount, 1u);

    // A stamp of 0 means "not started": the next step starts again.
    Meter z(true, 0.0f);
    z.step(5);
    z.meter->lastRefreshTime = 0;
    z.meter->frameCount = 7;
    z.step(20);
    EXPECT_EQ(z.meter->lastRefreshTime, 20u);
    EXPECT_EQ(z.meter->frameCount, 7u);
}

TEST(FPSMeter, ControllerOnAnotherNodeDoesNothing)
{
    NodePtr node(new Node());
    ControllerPtr controller(new FPSMeterController());
    node->addController(controller);
    EXPECT_FALSE(controller->update(100));
    EXPECT_FALSE(ControllerPtr(new FPSMeterController())->update(100)) << "detached";
}

TEST(FPSMeter, MissingFontFallsBackToTheGivenFont)
{
    // Run alone (as ctest does) this program has no title folder, so the meter's
    // own font file is missing and the given font is used.
    FontPtr fallback(new Font(12, 10, 3));
    FPSMeterPtr meter(new FPSMeter(true, 0.0f, fallback));
    if (std::ifstream(System::getPath() + "fonts/QebCurry.ttf").good()) {
        ASSERT_TRUE(meter->text->font);
        EXPECT_NE(meter->text->font, fallback);
        EXPECT_EQ(meter->text->font->spaceWidth, 4);
    } else {
        EXPECT_EQ(meter->text->font, fallback);
        EXPECT_EQ(fallback->spaceWidth, 3) << "the fallback keeps its own word gap";
    }
    EXPECT_EQ(meter->text->text, "Calculating...");
    FPSMeterPtr bare(new FPSMeter(true, 0.0f));
    bare->frameCount = 3;
    // Three frames over 100 ms reads 3 * 1000 / 100 = 30, with no controller step involved.
    bare->updateDisplay(100);
    EXPECT_EQ(bare->text->text, "FPS: 30");
}
