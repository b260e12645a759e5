#ifndef TESTS_GAME_TOWN_SHOPKIT_H
#define TESTS_GAME_TOWN_SHOPKIT_H

// Runs a pet shop or a clothing store on top of a plain state, on the virtual clock
// with the simulated audio, the sample title and a one-puppy profile ("Rex").
// Random draws are scripted.  Every speech list the state starts is recorded by
// polling the audio player once per frame and after every call into the state.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundFiles.h"

#include "Progress/FixedText.h"
#include "Shell/SnorvelGameState.h"
#include "Town/MainMap.h"
#include "Progress/SnorvelPlayer.h"
#include "Windows/DialogEventArgs.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <CAudioKox.h>
#include <KavoInputTypes.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/AnimationController.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/RadioboxContainer.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShopKit {

typedef std::vector<std::string> Clips;

class Below : public Tolvane::SnorvelGameState {};

inline bool shown(const Tolvane::SpatialPtr& node)
{
    return node && node->cullMode == Tolvane::CullingMode::NEVER;
}

// The repeat type a tour sparkle plays "hintwhite" with; -1 without the animation.
inline int sparkleRepeat(const Tolvane::CharacterPtr& sparkle)
{
    Tolvane::AnimationControllerPtr controller =
        sparkle ? sparkle->getAnimationController(sparkle->getAnimation("hintwhite"))
                : Tolvane::AnimationControllerPtr();
    return controller ? static_cast<int>(controller->repeatType) : -1;
}

template <class State>
class ShopRun {
public:
    typedef std::function<void(Tolvane::SnorvelPlayer&)> Setup;

    // With overMap the town map stands between the plain state and the shop.
    explicit ShopRun(const Setup& setup = nullptr, const std::vector<int>& draws = {}, bool draw = false,
                     bool overMap = false)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        Tolvane::SnorvelPlayer& p = run->player();
        p.onReset();
        Tolvane::FixedText::setCut(p.puppyNames[0], "Rex");
        Tolvane::FixedText::setOrRefuse(p.puppyBreeds[0], "Beagle");
        p.money = 100;
        if (setup) {
            setup(p);
        }
        random.reset(new ScriptedRandom(draws));
        below = run->push(new Below());
        run->frame();
        under = below;
        if (overMap) {
            map = run->push(new Tolvane::MainMap());
            EXPECT_TRUE(run->runUntil([this] { return map->hasBegun(); }, 10000));
            under = map;
        }
        enterShop();
    }

    // Pushes a fresh shop over the state below and runs until it has begun.
    void enterShop()
    {
        state = run->push(new State());
        ASSERT_TRUE(run->runUntil([this] { return state->hasBegun(); }, 10000));
        lists.clear();
        lastSeen.clear();
        lastIndex = -1;
        poll();
    }
    // The shop has popped: the state under it is current again.
    bool left() const { return run->current() == under; }

    Tolvane::SnorvelPlayer& profile() { return *Tolvane::SnorvelPlayer::getCurrentPlayerData(); }
    Tolvane::AudioPlayer& audio() { return *state->audioPlayer; }
    bool speaking() { return audio().isSpeechPlaying(); }
    std::string currentClip() { return audio().getCurrentSpeechFile(); }
    std::string sfx() { return soundFile(audio().getSfxId()); }
    std::vector<std::string> wavs() { return playingWavs(audio()); }

    void poll()
    {
        // A popped state may be gone already.
        if (state == nullptr || run->current() != state || state->isExited()) {
            return;
        }
        const Clips now = audio().getSpeechList();
        if (!now.empty() && (now != lastSeen || audio().getSpeechIndex() < lastIndex)) {
            lists.push_back(now);
            lastSeen = now;
        }
        lastIndex = audio().getSpeechIndex();
    }
    std::vector<Clips> takeLists()
    {
        std::vector<Clips> out;
        out.swap(lists);
        return out;
    }
    // True when some recorded list (since the last take) holds the clip.
    bool heard(const std::string& clip) const
    {
        for (const Clips& list : lists) {
            for (const std::string& c : list) {
                if (c == clip) {
                    return true;
                }
            }
        }
        return false;
    }

    void frame()
    {
        run->frame();
        poll();
    }
    bool until(const std::function<bool()>& done, uint32_t limitMs = 60000)
    {
        for (uint32_t start = run->now(); run->now() - start < limitMs;) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    // Frames until the speech channel has been silent for five frames in a row (a
    // list's end may start the next list; a new list starts on the next frame).
    bool untilQuiet(uint32_t limitMs = 60000)
    {
        int quiet = 0;
        for (uint32_t start = run->now(); run->now() - start < limitMs;) {
            quiet = speaking() ? 0 : quiet + 1;
            if (quiet >= 5) {
                return true;
            }
            frame();
        }
        return false;
    }
    bool untilClip(const std::string& clip, uint32_t limitMs = 60000)
    {
        return until([this, clip] { return currentClip() == clip; }, limitMs);
    }

    void button(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 b{};
        b.buttonState = bits;
        b.buttonTransition = bits;
        state->processButtonEvent(b);
        poll();
    }
    // A touch on a widget as the UI manager delivers it: refused while touch
    // handling is off or the widget is inactive or not in the active scene's tree.
    void touch(const Tolvane::ButtonPtr& widget)
    {
        ASSERT_TRUE(widget);
        if (!state->uiManager.touchEnabled || !widget->active) {
            return;
        }
        widget->onPress(0, 0);
        widget->onRelease(0, 0);
        poll();
    }

    static std::vector<Tolvane::InventoryItem*> tiles(Tolvane::StoreWindow& window)
    {
        std::vector<Tolvane::InventoryItem*> out;
        for (const Tolvane::NodePtr& node : window.itemContainer->items) {
            if (Tolvane::InventoryItem* tile = Tolvane::typeCast<Tolvane::InventoryItem>(node.get())) {
                out.push_back(tile);
            }
        }
        return out;
    }
    static Tolvane::InventoryItem* tile(Tolvane::StoreWindow& window, int itemId)
    {
        for (Tolvane::InventoryItem* t : tiles(window)) {
            if (t->itemId == itemId) {
                return t;
            }
        }
        return nullptr;
    }
    void choose(Tolvane::InventoryItem* item)
    {
        ASSERT_NE(nullptr, item);
        item->onPress(150, 100);
        item->onRelease(150, 100);
        poll();
    }
    // Chooses the tile, presses buy and answers yes.
    void buy(Tolvane::StoreWindow& window, Tolvane::InventoryItem* item)
    {
        choose(item);
        window.onBuyPressed(Tolvane::UIEventArgs());
        window.buyConfirmationDialogCallback(Tolvane::DialogEventArgs(Tolvane::DialogEventArgs::YES));
        poll();
    }

    std::unique_ptr<GameRun> run;
    std::unique_ptr<ScriptedRandom> random;
    Below* below = nullptr;
    Tolvane::MainMap* map = nullptr;
    Tolvane::GameState* under = nullptr;
    State* state = nullptr;

private:
    std::vector<Clips> lists;
    Clips lastSeen;
    int32_t lastIndex = -1;
};

} // namespace ShopKit

#endif
