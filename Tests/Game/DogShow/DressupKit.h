#ifndef SNORVEL_TESTS_DRESSUPKIT_H
#define SNORVEL_TESTS_DRESSUPKIT_H

// The dress-up round on the test harness: a one-puppy profile, a sequencer that is
// not on the stack (the stage only needs it as the object it reports to) and the
// stage, either only constructed (data side) or pushed and run.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundTrace.h"

#include "DogShow/DogShowState.h"
#include "DogShow/DogShowState_Stage2.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"

#include "Puppy/Puppy.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <CAudioKox.h>
#include <KavoInputTypes.h>
#include <Tolvane/Foundation/Rtti.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace DressupKit {

using Tolvane::DogShowState_Stage2;
typedef std::vector<std::string> Names;

class DressupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameRun::Options options;
        options.draw = false;
        run.reset(new GameRun(options));
        run->player().onReset();
        Tolvane::FixedText::setOrRefuse(run->player().puppyNames[0], "Rex");
        show.reset(new Tolvane::DogShowState());
        DogShowState_Stage2::last_rand[0] = DogShowState_Stage2::last_rand[1] = DogShowState_Stage2::last_rand[2] = 0;
    }
    void TearDown() override
    {
        stage.reset();
        show.reset();
        run.reset();
    }
    // A stage constructed for the profile's level, not pushed.
    DogShowState_Stage2& makeStage(int level)
    {
        run->player().dressUpLevel = level;
        stage.reset(new DogShowState_Stage2(*show));
        return *stage;
    }
    // Writes `text` as a file in the temporary folder; returns its path.
    std::string writeFile(const std::string& name, const std::string& text)
    {
        const std::string path = run->playerData().root() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    std::unique_ptr<GameRun> run;
    std::unique_ptr<Tolvane::DogShowState> show;
    std::unique_ptr<DogShowState_Stage2> stage;
};

// The stage pushed on the harness and run frame by frame.
class StageFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        random.reset();
        run.reset();
        show.reset();
    }
    // A profile with one puppy at `level` wearing `hat`; the sequencer holds the
    // profile's outfit as its original one, as its first phase does.
    void start(int level, bool draw = false, const std::string& hat = "", std::vector<int> script = {0})
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        Tolvane::SnorvelPlayer& p = run->player();
        p.onReset();
        Tolvane::FixedText::setOrRefuse(p.puppyNames[0], "Rex");
        p.activeSlot = 0;
        p.dressUpLevel = level;
        p.setPuppyHat(0, hat);
        show.reset(new Tolvane::DogShowState());
        show->originalHat = hat;
        // By default levels 0, 2 and 3 ask for 2 items, and every draw takes entry 0.
        random.reset(); // one script at a time: the old one restores the generator
        random.reset(new ScriptedRandom(script));
        DogShowState_Stage2::first_window_act = true;
        stage = run->push(new DogShowState_Stage2(*show));
        frame();
        frame();
    }
    bool onStack() const { return run && !run->ended() && run->current() == stage; }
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
    void toDressing()
    {
        ASSERT_TRUE(frameUntil([&] { return stage->currentState == 1 && stage->subStep == 1; }));
    }
    void press(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 record{};
        record.buttonState = bits;
        stage->processButtonEvent(record);
        if (stage->audioPlayer != nullptr) {
            trace.sample(*stage->audioPlayer);
        }
    }
    // The tile of `window` named `name` (null when the window does not list it).
    static const Tolvane::InventoryItem* tile(const Tolvane::StoreWindow& window, const std::string& name)
    {
        for (const Tolvane::NodePtr& node : window.itemContainer->items) {
            const Tolvane::InventoryItem* item = Tolvane::typeCast<Tolvane::InventoryItem>(node.get());
            if (item != nullptr && item->itemName == name) {
                return item;
            }
        }
        return nullptr;
    }
    static bool shown(const Tolvane::SpatialPtr& node)
    {
        return node && node->cullMode != Tolvane::CullingMode::ALWAYS;
    }
    // The model file of the hat the puppy wears, "" for none.
    std::string puppyHat() const
    {
        const Tolvane::NodePtr& node = stage->puppy->hatNode;
        Tolvane::SpatialPtr hat = node && node->getQuantity() > 0 ? node->getChild(0) : Tolvane::SpatialPtr();
        return hat ? hat->name : "";
    }
    std::string profileHat() const { return run->player().puppyHats[0]; }
    void raise(Tolvane::StoreWindow::ItemEvent& event, const Tolvane::InventoryItem* item)
    {
        event(item);
        if (stage->audioPlayer != nullptr) {
            trace.sample(*stage->audioPlayer);
        }
    }

    std::unique_ptr<GameRun> run;
    std::unique_ptr<Tolvane::DogShowState> show;
    std::unique_ptr<ScriptedRandom> random;
    DogShowState_Stage2* stage = nullptr;
    SoundTrace trace;
};

} // namespace DressupKit

#endif
