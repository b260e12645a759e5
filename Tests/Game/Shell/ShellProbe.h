#ifndef SNORVEL_TESTS_SHELLPROBE_H
#define SNORVEL_TESTS_SHELLPROBE_H

#include "LoadGate.h"

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Node.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

// A game state on the shell that notes, in each update, what the shell shows.
class ShellProbe : public Tolvane::SnorvelGameState {
public:
    void enter() override
    {
        ++entries;
        SnorvelGameState::enter();
    }
    void load() override
    {
        if (gate) {
            gate->wait();
        }
        SnorvelGameState::load();
    }
    void update(unsigned int now) override
    {
        SnorvelGameState::update(now);
        if (popped && poppedAt == 0) {
            poppedAt = now;
        }
        if (isAchievementWindowVisible()) {
            lastBadgeVisible = now;
        }
        if (titleWindowShowing) {
            lastTitleShowing = now;
        }
        if (onUpdate) {
            onUpdate(now);
        }
    }
    void exit() override
    {
        ++exits;
        SnorvelGameState::exit();
    }

    std::shared_ptr<LoadGate> gate;
    std::function<void(unsigned int)> onUpdate;
    int entries = 0;
    int exits = 0;
    unsigned int poppedAt = 0;
    unsigned int lastBadgeVisible = 0;
    unsigned int lastTitleShowing = 0;
};

// Notes the time of every WAV sound that starts.  Attached to a node added last to
// a state's interface root, it runs after the pop-ups in the same scene update.
class WavWatch : public Tolvane::Controller {
public:
    explicit WavWatch(Tolvane::AudioPlayer* player) : player(player) {}
    bool update(uint32_t now) override
    {
        for (int c = 0; c < Tolvane::AudioPlayer::WAV_CHANNELS; ++c) {
            if (player->isWavChannelTaken(c) && seen.insert(player->getWavId(c)).second) {
                starts.push_back(now);
            }
        }
        return true;
    }
    // Adds a watch to the state's interface root; the watch lives with the tree.
    static boost::shared_ptr<WavWatch> attach(Tolvane::GameState& state)
    {
        boost::shared_ptr<WavWatch> watch(new WavWatch(state.audioPlayer));
        Tolvane::NodePtr holder(new Tolvane::Node());
        holder->addController(watch);
        state.uiRoot->addChild(holder);
        return watch;
    }

    Tolvane::AudioPlayer* player;
    std::set<uint32_t> seen;
    std::vector<uint32_t> starts;
};

#endif
