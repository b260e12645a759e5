/*
 * Tests Controller timing: how update records the application time and adds deltas only while
 * playing, what restart and stop reset, how computeControlTime maps the time for each repeat mode,
 * when isPlaying ends, and a controller driven through its Object.
 */
#include <Tolvane/Foundation/Controller.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace {

using namespace Tolvane;

TEST(ControllerTest, NewControllerOnlyRecordsTime)
{
    Controller c;
    // Not playing: update returns false but still records the time.
    EXPECT_FALSE(c.update(70));
    EXPECT_EQ(c.lastApplicationTime, 70u);
    EXPECT_EQ(c.controlTime, 0u);
    EXPECT_FALSE(c.isPlaying());
}

TEST(ControllerTest, FirstUpdateAddsNoTimeThenDeltasAccumulate)
{
    Controller c;
    c.play();
    // The first update after play only records the time, adding nothing.
    EXPECT_TRUE(c.update(100));
    EXPECT_EQ(c.controlTime, 0u);
    EXPECT_TRUE(c.update(150));
    EXPECT_EQ(c.controlTime, 50u);
    EXPECT_EQ(c.deltaTime, 50u);
    // An unchanged time adds a zero delta and reports no change.
    EXPECT_FALSE(c.update(150));
    EXPECT_EQ(c.controlTime, 50u);

    // Paused time is never added.
    c.pause();
    EXPECT_FALSE(c.update(200));
    EXPECT_FALSE(c.update(300));
    c.play();
    // Updates during the pause still recorded 300, so only 350 - 300 = 50 is added, giving 100.
    EXPECT_TRUE(c.update(350));
    EXPECT_EQ(c.controlTime, 100u);

    // restart: zero time, active, and the next update only records the time.
    c.restart();
    EXPECT_TRUE(c.active);
    EXPECT_EQ(c.controlTime, 0u);
    EXPECT_TRUE(c.update(1000));
    EXPECT_EQ(c.controlTime, 0u);
    EXPECT_TRUE(c.update(1010));
    EXPECT_EQ(c.controlTime, 10u);

    c.stop();
    EXPECT_FALSE(c.active);
    // stop clears the recorded time but keeps the last delta.
    EXPECT_EQ(c.lastApplicationTime, 0u);
    EXPECT_EQ(c.deltaTime, 10u);
}

// Counts calls to the overrides so the test can show restart goes through virtual play and stop.
class Counting : public Controller {
    TOLVANE_RTTI(Counting, Controller)
public:
    void play() override
    {
        ++plays;
        Controller::play();
    }
    void stop() override
    {
        ++stops;
        Controller::stop();
    }
    int plays = 0;
    int stops = 0;
};

TEST(ControllerTest, RestartDispatchesToOverrides)
{
    Counting c;
    c.restart();
    EXPECT_EQ(c.stops, 1);
    EXPECT_EQ(c.plays, 1);
}

struct MappingCase {
    RepeatType::Type mode;
    uint32_t minTime;
    uint32_t maxTime;
    uint32_t controlTime;
    uint32_t mapped;
    uint32_t storedAfter; // controlTime after the mapping
};

TEST(ControllerTest, TimeMappingPerRepeatMode)
{
    using R = RepeatType;
    // Traced with window 0..1000: CLAMP 1500 maps to 1000 but leaves 1500 stored; REVERSE 250 maps
    // to 750; OSCILLATE 1200 maps to 2000 - 1200 = 800 and stays 0 past 2000; WRAP 2500 maps and
    // stores 500, while 2000 maps to 1000 rather than 0.
    const MappingCase cases[] = {
        // CLAMP
        {R::CLAMP, 0, 1000, 0, 0, 0},
        {R::CLAMP, 0, 1000, 600, 600, 600},
        {R::CLAMP, 0, 1000, 1500, 1000, 1500},
        {R::CLAMP, 200, 1000, 100, 200, 100},
        // REVERSE (hi - t, even below lo)
        {R::REVERSE, 0, 1000, 0, 1000, 0},
        {R::REVERSE, 0, 1000, 250, 750, 250},
        {R::REVERSE, 0, 1000, 1000, 0, 1000},
        {R::REVERSE, 0, 1000, 1001, 0, 1001},
        {R::REVERSE, 200, 1000, 100, 1000, 100},
        {R::REVERSE, 200, 1000, 900, 100, 900},
        {R::REVERSE, 200, 1000, 1200, 200, 1200},
        // OSCILLATE
        {R::OSCILLATE, 0, 1000, 400, 400, 400},
        {R::OSCILLATE, 0, 1000, 1000, 1000, 1000},
        {R::OSCILLATE, 0, 1000, 1200, 800, 1200},
        {R::OSCILLATE, 0, 1000, 2000, 0, 2000},
        {R::OSCILLATE, 0, 1000, 2500, 0, 2500},
        {R::OSCILLATE, 200, 1000, 100, 200, 100},
        {R::OSCILLATE, 200, 1000, 1100, 1000, 1100},
        {R::OSCILLATE, 200, 1000, 1500, 500, 1500},
        {R::OSCILLATE, 200, 1000, 2500, 200, 2500},
        // WRAP (stores the wrapped value; a multiple of max maps to max)
        {R::WRAP, 0, 1000, 500, 500, 500},
        {R::WRAP, 0, 1000, 1000, 1000, 1000},
        {R::WRAP, 0, 1000, 2000, 1000, 1000},
        {R::WRAP, 0, 1000, 2500, 500, 500},
        {R::WRAP, 0, 1000, 1001, 1, 1},
        {R::WRAP, 300, 1000, 100, 300, 100},
        {R::WRAP, 300, 1000, 1100, 100, 100},
        {R::WRAP, 0, 1, 0xFFFFFFFFu, 1, 1},
        {R::WRAP, 0, 7, 0xFFFFFFF0u, 0xFFFFFFF0u % 7, 0xFFFFFFF0u % 7},
        {R::WRAP, 50, 0, 10, 50, 10}, // an empty window answers minTime
        {R::WRAP, 0, 0, 10, 0, 10},
    };
    for (const MappingCase& m : cases) {
        Controller c;
        c.repeatType = m.mode;
        c.minTime = m.minTime;
        c.maxTime = m.maxTime;
        c.controlTime = m.controlTime;
        EXPECT_EQ(c.computeControlTime(), m.mapped)
            << "mode " << m.mode << " window " << m.minTime << ".." << m.maxTime << " t " << m.controlTime;
        EXPECT_EQ(c.controlTime, m.storedAfter) << "mode " << m.mode << " t " << m.controlTime;
        // The forward and reverse helpers must agree with computeControlTime for their own mode.
        if (m.mode == R::CLAMP) {
            EXPECT_EQ(c.computeControlTimeForward(m.controlTime), m.mapped);
        }
        if (m.mode == R::REVERSE) {
            EXPECT_EQ(c.computeControlTimeReverse(m.controlTime), m.mapped);
        }
    }
}

TEST(ControllerTest, IsPlayingPerRepeatMode)
{
    struct Case {
        RepeatType::Type mode;
        uint32_t controlTime;
        bool playing;
    } cases[] = {
        {RepeatType::CLAMP, 1000, true},      {RepeatType::CLAMP, 1001, false},  {RepeatType::OSCILLATE, 2000, true},
        {RepeatType::OSCILLATE, 2001, false}, {RepeatType::REVERSE, 5000, true}, {RepeatType::WRAP, 0xFFFFFFFFu, true},
    };
    for (const Case& k : cases) {
        Controller c;
        c.repeatType = k.mode;
        c.controlTime = k.controlTime;
        EXPECT_FALSE(c.isPlaying());
        c.play();
        // With the default window, CLAMP plays through 1000, OSCILLATE through 2000; REVERSE and
        // WRAP never stop.
        EXPECT_EQ(c.isPlaying(), k.playing) << "mode " << k.mode << " t " << k.controlTime;
    }
    // The oscillation limit is doubled in 32 bits.
    Controller never;
    never.repeatType = RepeatType::OSCILLATE;
    // Doubled in 32 bits this wraps to 2, so a time of 3 is already past the limit.
    never.maxTime = 0x80000001u;
    never.controlTime = 3;
    never.play();
    EXPECT_FALSE(never.isPlaying());
}

TEST(ControllerTest, DrivenThroughItsObject)
{
    boost::shared_ptr<Object> object(new Object);
    auto c = boost::make_shared<Controller>();
    c->repeatType = RepeatType::WRAP;
    c->maxTime = 300;
    object->addController(c);
    c->play();
    // Eight updates: the first only records 1000, the other seven add 100 each.
    for (uint32_t t = 1000; t <= 1700; t += 100) {
        object->updateControllers(t);
    }
    // update does not wrap the stored time; only computeControlTime maps it, 700 % 300 = 100.
    EXPECT_EQ(c->controlTime, 700u);
    EXPECT_EQ(c->computeControlTime(), 100u);
}

} // namespace
