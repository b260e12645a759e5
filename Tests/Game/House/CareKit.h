#ifndef SNORVEL_TESTS_CAREKIT_H
#define SNORVEL_TESTS_CAREKIT_H

// The house in free play for the care and play-loop tests: touches on props and
// bags, the puppies' brains, the sounds started, and a screen that covers the
// house for one visit (the bath or the closet).

#include "HouseKit.h"
#include "SoundFiles.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/UI/Button.h>

#include <CAudioKox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CareTest {

using namespace Tolvane;

inline bool shown(const SpatialPtr& node)
{
    return node && node->cullMode == CullingMode::NEVER;
}

// A screen that covers the house for one visit.
class CoverState : public SnorvelGameState {
public:
    void load() override { SnorvelGameState::load(); }
};

struct CareRun : HouseTest::HouseRun {
    explicit CareRun(int puppies, bool draw = false) : HouseRun(puppies, draw) {}

    // Starts the house and lets the greeting end (free play).
    HouseMenu* play()
    {
        HouseMenu* h = start();
        EXPECT_TRUE(run.runUntil([h] { return h->mode == 7; }, 10000));
        return h;
    }

    UIBase* propButton(int index) const
    {
        return Tolvane::typeCast<Button>(house->spotNodes[index]->getChild(1).get());
    }
    UIBase* bagButton(int slot) const
    {
        return Tolvane::typeCast<Button>(house->foodBagNodes[slot]->getChild(1).get());
    }
    void touch(void (HouseMenu::*handler)(const UIEventArgs&), UIBase* sender) const
    {
        (house->*handler)(UIEventArgs(10, 10, sender));
    }
    PuppyAIController& brain(int i) const { return *house->puppies[i]->aiController; }
    Puppy& puppy(int i) const { return *house->puppies[i]; }
    void place(int i, int x) const
    {
        Vector3<tFixed> p = house->puppies[i]->localTransform.translation;
        house->puppies[i]->setPosition(tFixed(x), p.y, p.z);
    }
    std::string sfx() const { return soundFile(house->audioPlayer->getSfxId()); }
    std::vector<std::string> speech() const { return house->audioPlayer->getSpeechList(); }
    // Every puppy's clocks full, so nothing asks for care by itself.
    void contentPuppies() const
    {
        for (std::size_t i = 0; i < house->puppies.size(); ++i) {
            for (int need = 0; need < 11; ++need) {
                brain(static_cast<int>(i)).setNeed(need, 5000);
            }
        }
    }
    // Leaves the house for a covering screen and comes back (a full reload).
    void coverAndReturn(int room)
    {
        house->freshEntry = 0;
        house->returnRoom = room;
        run.push(new CoverState());
        run.frame();
        run.frame();
        house->mode = 9; // left in some mode; begin sets it again
        Application::PopGameState();
        HouseMenu* h = house;
        ASSERT_TRUE(run.runUntil([h] { return h->mode != 9; }, 5000));
    }
};

} // namespace CareTest

#endif
