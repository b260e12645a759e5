#ifndef TESTS_GAME_TOWN_PARKKIT_H
#define TESTS_GAME_TOWN_PARKKIT_H

// Runs a ParkState on the virtual clock with the simulated audio, the sample title
// and an injected profile (one named puppy).  Random draws are scripted, then come
// from a fixed pseudo-random sequence (wandering needs varied draws): draws 1 and 3
// choose the friends' looks (draw 2 is the first friend's blink), which the look
// list keeps ordered by key:
// buddy 0, charlie 1, cupcake 2, ginger 3, lucky 4, max 5, mona 6, sadie 7, sam 8,
// zoe 9.

#include "GameRun.h"
#include "SoundFiles.h"

#include "Behaviour/AIController.h"
#include "Behaviour/PuppyGod.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Town/ParkState.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <CAudioKox.h>
#include <KavoInputTypes.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace ParkKit {

typedef std::vector<std::string> Clips;

// The script first, then a fixed sequence, in place of rand() while it lives.
class ParkRandom {
public:
    explicit ParkRandom(std::vector<int> values)
    {
        script() = std::move(values);
        position() = 0;
        seed() = 12345u;
        previous = Tolvane::Random::setGenerator(&draw);
    }
    ~ParkRandom() { Tolvane::Random::setGenerator(previous); }
    ParkRandom(const ParkRandom&) = delete;
    ParkRandom& operator=(const ParkRandom&) = delete;

private:
    static std::vector<int>& script()
    {
        static std::vector<int> s;
        return s;
    }
    static size_t& position()
    {
        static size_t p = 0;
        return p;
    }
    static uint32_t& seed()
    {
        static uint32_t v = 0;
        return v;
    }
    static int draw()
    {
        if (position() < script().size()) {
            return script()[position()++];
        }
        seed() = seed() * 1103515245u + 12345u;
        return static_cast<int>((seed() >> 16) & 0x7FFF);
    }
    Tolvane::Random::Generator previous;
};

inline void namePuppy(Tolvane::SnorvelPlayer& p, int slot, const std::string& name)
{
    p.setPuppyName(slot, name);
    p.setPuppyBody(slot, "varrow/husky/long_nose.VR2");
    p.setPuppyEars(slot, "varrow/husky/ears_long.VR2");
    p.setPuppyTail(slot, "varrow/husky/tail_med.VR2");
    p.setPuppySkin(slot, "breeds/husky_skin.png");
    p.setPuppySize(slot, 1);
}

// The run-long flags as a fresh program start has them.
inline void freshRun(bool firstVisit = true)
{
    Tolvane::ParkState::firstActivation = firstVisit ? 1 : 0;
    Tolvane::ParkState::firstActivationOfTrickPerformingActivity = 1;
}

// A look list of the named friends (sample-title parts).
inline std::string looksJson(const std::vector<std::string>& names)
{
    std::string out = "{\"map\": [";
    for (size_t i = 0; i < names.size(); ++i) {
        out += (i ? ", " : "") + std::string("{\"key\": \"") + names[i] + "\", \"name\": \"" + names[i] +
               "\", \"body\": \"varrow/husky/med_nose.VR2\", \"ears\": \"varrow/husky/ears_tipped.VR2\", "
               "\"tail\": \"varrow/husky/tail_fluffy.VR2\", \"skin\": \"husky/husky_skin.png\", "
               "\"eyes\": \"husky/husky_eye_sheet.png\", \"size\": \"med\"}";
    }
    return out + "]}";
}

struct Options {
    std::function<void(Tolvane::SnorvelPlayer&)> setup;
    std::vector<int> draws;
    bool firstVisit = true;
    // A look list written into the title folder for this run (empty: the title's).
    std::string looksJson;
    bool noLooks = false;
};

class ParkRun {
public:
    explicit ParkRun(const Options& options = Options())
    {
        run.reset(new GameRun(GameRun::Options()));
        boost::shared_ptr<Tolvane::SnorvelPlayer> p(new Tolvane::SnorvelPlayer());
        p->reset();
        namePuppy(*p, 0, "Rex");
        if (options.setup) {
            options.setup(*p);
        }
        run->setPlayer(p);
        freshRun(options.firstVisit);
        if (options.noLooks) {
            Tolvane::ParkState::friendLooksFile = "data/no_such_park_looks.json";
        } else if (!options.looksJson.empty()) {
            // One file per test process: ctest runs the park tests side by side.
            looksFile = "data/park_test_looks_" + std::to_string(::getpid()) + ".json";
            std::ofstream(Tolvane::System::getPath() + looksFile) << options.looksJson;
            Tolvane::ParkState::friendLooksFile = looksFile;
        }
        random.reset(new ParkRandom(options.draws));
        state = run->push(new Tolvane::ParkState());
    }
    ~ParkRun()
    {
        Tolvane::ParkState::friendLooksFile = Tolvane::ParkState::FRIEND_LOOKS;
        if (!looksFile.empty()) {
            std::remove((Tolvane::System::getPath() + looksFile).c_str());
        }
    }

    void begin() { ASSERT_TRUE(run->runUntil([this] { return state->hasBegun(); }, 10000)); }

    Tolvane::SnorvelPlayer& profile() { return *Tolvane::SnorvelPlayer::getCurrentPlayerData(); }
    Tolvane::AudioPlayer& audio() { return *state->audioPlayer; }
    Clips speech() { return audio().getSpeechList(); }

    void frame() { run->frame(); }
    bool until(const std::function<bool()>& done, uint32_t limitMs = 60000) { return run->runUntil(done, limitMs); }

    void button(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 b{};
        b.buttonState = bits;
        b.buttonTransition = bits;
        state->processButtonEvent(b);
    }
    void release(const Tolvane::ButtonPtr& widget)
    {
        ASSERT_TRUE(widget);
        widget->onPress(0, 0);
        widget->onRelease(0, 0);
    }
    void whistle() { release(state->whistleButton); }
    void delivered()
    {
        Tolvane::PuppyFetchController::FetchEventArgs args{};
        args.type = Tolvane::PuppyFetchController::DELIVERED;
        state->fetchCallback(args);
    }

    bool hasBallObstacle() const
    {
        for (const Tolvane::ObstacleInfo& o : state->puppyGod->obstacles) {
            if (o.name == "ball") {
                return true;
            }
        }
        return false;
    }
    // The controller attached to the puppy (one expected).
    static Tolvane::Controller* onlyController(Tolvane::Puppy& puppy)
    {
        return puppy.getControllerQuantity() > 0 ? puppy.getController(0).get() : nullptr;
    }
    static bool hasController(Tolvane::Puppy& puppy, const Tolvane::Controller* controller)
    {
        for (int i = 0; i < puppy.getControllerQuantity(); ++i) {
            if (puppy.getController(i).get() == controller) {
                return true;
            }
        }
        return false;
    }
    bool wandering(size_t friendIndex) const
    {
        return hasController(*state->npcPuppies[friendIndex], state->npcAIs[friendIndex].get());
    }
    bool playerWandering() const { return hasController(*state->playerPuppy, state->playerAI.get()); }

    std::vector<std::string> wavs() { return playingWavs(audio()); }
    bool wavPlaying(const std::string& name)
    {
        for (const std::string& w : wavs()) {
            if (w == name) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<GameRun> run;
    std::unique_ptr<ParkRandom> random;
    Tolvane::ParkState* state = nullptr;
    std::string looksFile;
};

} // namespace ParkKit

#endif
