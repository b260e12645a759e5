#ifndef SNORVEL_TESTS_BATHKIT_H
#define SNORVEL_TESTS_BATHKIT_H

// A house or show bath on the test harness: a one-puppy profile, the state loaded
// and begun, touches handed to the state as the platform's queue would, and a trace
// of every sound that started (speech, effects, WAV channels) in start order.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundTrace.h"

#include "DogShow/DogShowState.h"
#include "House/BathroomState.h"
#include "House/HouseMenu.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"

#include <CAudioKox.h>
#include <KavoInputTypes.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BoundingVolume.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Ray.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace BathKit {

using Tolvane::BathroomState;

class BathFixture : public ::testing::Test {
protected:
    // At the show (location 0) a show state that is not on the stack takes the result.
    void start(BathroomState::BatheLocation location, bool draw = false, uint32_t frameTime = 16)
    {
        GameRun::Options options;
        options.draw = draw;
        options.frameTime = frameTime;
        run.reset(new GameRun(options));
        run->player().onReset();
        Tolvane::FixedText::setOrRefuse(run->player().puppyNames[0], "Rex");
        Tolvane::HouseMenu::bathe_point = 0;
        if (location == BathroomState::DOG_SHOW) {
            show.reset(new Tolvane::DogShowState());
        }
        bath = run->push(new BathroomState(location, show.get()));
        frame();
        frame();
        frame();
    }
    void frame()
    {
        run->frame();
        if (!run->ended() && bath->audioPlayer != nullptr) {
            trace.sample(*bath->audioPlayer);
        }
        if (steps.empty() || steps.back() != bath->step) {
            steps.push_back(bath->step);
        }
    }
    bool frameUntil(const std::function<bool()>& done, int limit = 4000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    // Runs the opening to its end (the shower wait with touch on).
    void finishOpening()
    {
        ASSERT_TRUE(frameUntil([&] { return trace.count("WV2_BN1729.ogg") > 0; }));
    }
    // Frames until no speech and no effect plays (the step's prompt has been heard).
    void waitForQuiet()
    {
        // Quiet for ten frames running: a play list may pause a frame between clips.
        int quietFrames = 0;
        ASSERT_TRUE(frameUntil([&] {
            const bool quiet = !bath->audioPlayer->isSpeechPlaying() && !bath->audioPlayer->isSfxPlaying();
            quietFrames = quiet ? quietFrames + 1 : 0;
            return quietFrames >= 10;
        }));
    }
    void touch(int x, int y, uint16_t state)
    {
        Quendral::Kavo::tTouchData record{};
        record.touchState = state;
        record.x = static_cast<int16_t>(x);
        record.y = static_cast<int16_t>(y);
        bath->processTouchEvent(record);
        if (bath->audioPlayer != nullptr) {
            trace.sample(*bath->audioPlayer);
        }
    }
    // Presses and lifts a tool button where its picture lies (left column).
    void tapTool(int row)
    {
        const int ys[3] = {36, 96, 156}; // shower, shampoo, towel
        touch(32, ys[row], 1);
        touch(32, ys[row], 0);
    }
    Tolvane::DeformingMesh* mesh(int i)
    {
        return static_cast<Tolvane::DeformingMesh*>(bath->armorScene->getChild(i).get());
    }
    bool rayHits(int i, int x, int y)
    {
        Tolvane::Ray<tFixed> ray;
        bath->camera->createRay(ray, x, y);
        Tolvane::DeformingMesh* m = mesh(i);
        return m->worldBound && m->worldBound->isIntersecting(ray);
    }
    // The screen point at the middle of the region where rays meet mesh i's bound.
    std::pair<int, int> centreOf(int i)
    {
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < 240; y += 2) {
            for (int x = 0; x < 320; x += 2) {
                if (rayHits(i, x, y)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        if (n == 0) {
            return {-1, -1};
        }
        return {static_cast<int>(sx / n), static_cast<int>(sy / n)};
    }
    bool shown(const Tolvane::Spatial* node) { return node->cullMode != Tolvane::CullingMode::ALWAYS; }
    // Rubs every visible mesh at its centre until the running step ends.
    void rubClean()
    {
        const int running = bath->step;
        for (int pass = 0; pass < 10 && bath->timerRunning && bath->step == running; ++pass) {
            for (int i = 0; i < bath->armorMeshCount && bath->timerRunning; ++i) {
                if (!shown(mesh(i))) {
                    continue;
                }
                const std::pair<int, int> p = centreOf(i);
                ASSERT_GE(p.first, 0) << "mesh " << i << " is off the screen";
                for (int k = 0; k < 50 && bath->timerRunning; ++k) {
                    touch(p.first, p.second, 1);
                }
            }
        }
        touch(0, 0, 0);
    }
    Tolvane::AudioEventArgs completed()
    {
        Tolvane::AudioEventArgs args;
        args.kind = Tolvane::AudioEventArgs::COMPLETED;
        return args;
    }

    ScriptedRandom random{{0}};
    std::unique_ptr<GameRun> run;
    std::unique_ptr<Tolvane::DogShowState> show;
    BathroomState* bath = nullptr;
    SoundTrace trace;
    std::vector<int> steps;
};

} // namespace BathKit

#endif
