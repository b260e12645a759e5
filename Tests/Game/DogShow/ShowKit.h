#ifndef SNORVEL_TESTS_SHOWKIT_H
#define SNORVEL_TESTS_SHOWKIT_H

// The dog show on the test harness: a profile with one dressed puppy, a town-map
// stand-in under the show, stand-in stages that record their phase, and the
// button and speech helpers the show's tests share.

#include "GameRun.h"
#include "ScriptedRandom.h"

#include "DogShow/DogShowState.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"

#include <CButtonKox.h>
#include <KavoInputTypes.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <functional>
#include <string>
#include <vector>

namespace ShowKit {

using Tolvane::DogShowState;
using Tolvane::FixedText;
using Tolvane::SnorvelGameState;
using Tolvane::SnorvelPlayer;

// Slot 0: "Rex", a Jack Russell of the sample title's parts, wearing a hat,
// glasses and a shirt; the first show still to come.
inline void setUpProfile(SnorvelPlayer& p, const std::string& breed = "jackrussell")
{
    p.onReset();
    FixedText::setCut(p.puppyNames[0], "Rex");
    FixedText::setOrRefuse(p.puppyBreeds[0], breed);
    FixedText::setOrRefuse(p.puppyBodies[0], "varrow/husky/long_nose.VR2");
    FixedText::setOrRefuse(p.puppyEars[0], "varrow/husky/ears_tipped.VR2");
    FixedText::setOrRefuse(p.puppyTails[0], "varrow/husky/tail_med.VR2");
    FixedText::setOrRefuse(p.puppySkins[0], "jackrussell/jack_russell_skin.png");
    FixedText::setOrRefuse(p.puppyEyes[0], "jackrussell/jack_russell_eye_sheet.png");
    FixedText::setOrRefuse(p.puppyHats[0], "varrow/hats/top hat.VR2");
    FixedText::setOrRefuse(p.puppyGlasses[0], "varrow/glasses/round_glasses.VR2");
    FixedText::setOrRefuse(p.puppyShirts[0], "shirts/shirt_blue.png");
    p.activeSlot = 0;
}

inline void postButton(uint32_t bits)
{
    Quendral::Kavo::CButtonKox::PostButtonEvent({bits, bits, 0, 0});
    Quendral::Kavo::CButtonKox::PostButtonEvent({0, bits, 0, 0});
}

inline Quendral::Kavo::tButtonData2 buttonWord(uint32_t bits)
{
    return {bits, bits, 0, 0};
}

// A state with an empty scene that only loads (the town map below the show).
class QuietState : public SnorvelGameState {
public:
    void load() override
    {
        uiManager.setActiveUIScene(uiRoot, true);
        SnorvelGameState::load();
    }
};

// A stage that records its phase when built, does `action` on its first update
// and pops itself.
class StandInStage : public QuietState {
public:
    typedef std::function<void(DogShowState&, int)> Action;

    StandInStage(DogShowState& show, int phase) : show(show), phase(phase)
    {
        built().push_back(phase);
    }
    void update(unsigned int now) override
    {
        if (!acted) {
            acted = true;
            if (action()) {
                action()(show, phase);
            }
        }
        popGameState();
        QuietState::update(now);
    }

    // Phases built so far, and what every stand-in does on its first update.
    static std::vector<int>& built()
    {
        static std::vector<int> phases;
        return phases;
    }
    static Action& action()
    {
        static Action a;
        return a;
    }
    // Phases for which the factory gives no stage (as the game's phases 3 and 4 until
    // their rounds are merged).
    static std::vector<int>& skipped()
    {
        static std::vector<int> phases;
        return phases;
    }
    static Tolvane::GameState* make(DogShowState& show, int32_t phase)
    {
        for (int s : skipped()) {
            if (s == phase) {
                return nullptr;
            }
        }
        return new StandInStage(show, phase);
    }

    DogShowState& show;
    int phase;
    bool acted = false;
};

// Installs the stand-in stages while it lives.
struct StandIns {
    explicit StandIns(std::vector<int> skip = {})
    {
        StandInStage::built().clear();
        StandInStage::action() = nullptr;
        StandInStage::skipped() = std::move(skip);
        DogShowState::stageFactory = &StandInStage::make;
    }
    ~StandIns()
    {
        DogShowState::stageFactory = nullptr;
        StandInStage::action() = nullptr;
        StandInStage::skipped().clear();
    }
};

// The sequencer with a count of its entries and of live instances.
class WatchedShow : public DogShowState {
public:
    WatchedShow() { ++alive(); }
    ~WatchedShow() override { --alive(); }
    void enter() override
    {
        ++enters;
        DogShowState::enter();
    }
    static int& alive()
    {
        static int n = 0;
        return n;
    }
    int enters = 0;
};

} // namespace ShowKit

#endif
