#ifndef SNORVEL_TESTS_COUNTINGKIT_H
#define SNORVEL_TESTS_COUNTINGKIT_H

// The dog show's counting round on the test harness: a one-puppy profile, a
// sequencer that is not on the stack (it only takes the result), an empty state
// below the round (so the stack does not run empty when the round pops), the round
// loaded and begun, touches handed to the round as the platform's queue would, and
// a trace of every sound that started.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundTrace.h"

#include "DogShow/DogShowState.h"
#include "DogShow/DogShowState_Stage3.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"

#include <CAudioKox.h>
#include <CSystemData.h>
#include <KavoInputTypes.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Scene/Spatial.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace CountingKit {

using Tolvane::DogShowState_Stage3;
typedef DogShowState_Stage3 Stage;

// A state that does nothing: the floor of the stack under the round.
class Floor : public Tolvane::GameState {
public:
    Floor() : Tolvane::GameState(false, true) {}
};

class CountingFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        run.reset();
        show.reset();
        Stage::disableLeveling = false;
    }

    // A profile on `level` / `subLevel`; the round pushed over the floor, loaded and
    // begun.  `prepare` runs on the profile before the round is built.
    void start(int level = 0, int subLevel = 0, bool developer = false,
               const std::function<void(Tolvane::SnorvelPlayer&)>& prepare = nullptr)
    {
        GameRun::Options options;
        options.draw = draw;
        options.frameTime = 32;
        run.reset(new GameRun(options));
        CSystemData::Instance()->SetBaseTutorialPath("/tutorials");
        Tolvane::SnorvelPlayer& profile = run->player();
        profile.onReset();
        Tolvane::FixedText::setOrRefuse(profile.puppyNames[0], "Rex");
        profile.mathLevel = level;
        profile.mathSubLevel = subLevel;
        profile.developer = developer;
        if (prepare) {
            prepare(profile);
        }
        show.reset(new Tolvane::DogShowState());
        run->push(new Floor());
        stage = run->push(new Stage(*show));
        frame();
        frame();
        frame();
    }
    bool onStack() const { return run->current() == stage; }
    void frame()
    {
        run->frame();
        if (onStack() && stage->audioPlayer != nullptr) {
            trace.sample(*stage->audioPlayer);
        }
    }
    bool frameUntil(const std::function<bool()>& done, int limit = 6000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    // Frames until the round waits for a pick.
    void waitForPick()
    {
        ASSERT_TRUE(frameUntil([&] { return onStack() && stage->currentState == Stage::ANSWER && !stage->choiceMade; }))
            << "state " << (onStack() ? stage->currentState : -1);
    }
    void touch(int x, int y, uint16_t state = 1)
    {
        Quendral::Kavo::tTouchData record{};
        record.touchState = state;
        record.x = static_cast<int16_t>(x);
        record.y = static_cast<int16_t>(y);
        stage->processTouchEvent(record);
        if (stage->audioPlayer != nullptr) {
            trace.sample(*stage->audioPlayer);
        }
    }
    void press(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 record{};
        record.buttonState = bits;
        record.buttonTransition = bits;
        stage->processButtonEvent(record);
        if (onStack() && stage->audioPlayer != nullptr) {
            trace.sample(*stage->audioPlayer);
        }
    }
    // Taps the middle of bubble i's touch rectangle.
    void tap(int i)
    {
        const int32_t* r = Stage::choiceRect[i];
        touch(r[0] + r[2] / 2, r[1] + r[3] / 2);
    }
    int wrongBubble() const
    {
        for (int i = 0; i < 3; ++i) {
            if (i != stage->correctChoice && stage->bubbles[i].enabled) {
                return i;
            }
        }
        return -1;
    }
    // Answers the waiting question after `wrongFirst` wrong picks.
    void answer(int wrongFirst = 0)
    {
        for (int k = 0; k < wrongFirst; ++k) {
            waitForPick();
            tap(wrongBubble());
            ASSERT_TRUE(stage->choiceMade);
            ASSERT_TRUE(frameUntil([&] { return stage->currentState == Stage::REPEAT_QUESTION; }));
        }
        waitForPick();
        tap(stage->correctChoice);
        ASSERT_TRUE(stage->choiceMade);
        frame();
    }
    // Plays the three questions with the given wrong picks and the outro, until the
    // round has popped.
    void playRound(const std::vector<int>& wrongPicks)
    {
        for (int wrong : wrongPicks) {
            answer(wrong);
        }
        ASSERT_TRUE(frameUntil([&] { return !onStack(); })) << "state " << stage->currentState;
        stage = nullptr;
    }
    static bool shown(const boost::shared_ptr<Tolvane::Spatial>& node)
    {
        return node && node->cullMode != Tolvane::CullingMode::ALWAYS;
    }
    // The usage-log records named `name`, in order.
    std::vector<Json::Value> records(const std::string& name) const
    {
        std::vector<Json::Value> found;
        for (const Json::Value& record : run->playerData().logRecords()) {
            if (record["record"].asString() == name) {
                found.push_back(record);
            }
        }
        return found;
    }

    bool draw = false;
    std::unique_ptr<GameRun> run;
    std::unique_ptr<Tolvane::DogShowState> show;
    Stage* stage = nullptr;
    SoundTrace trace;
};

} // namespace CountingKit

#endif
