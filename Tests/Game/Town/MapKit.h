#ifndef TESTS_GAME_TOWN_MAPKIT_H
#define TESTS_GAME_TOWN_MAPKIT_H

// Runs the town map on the virtual clock with the simulated audio and an injected
// profile.  Random draws come from a script first and then from a counter (0, 1,
// 2, ...), so that loops that draw until they find something always end.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundFiles.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Town/MainMap.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/GameState.h>

#include <CAudioKox.h>
#include <CSystemData.h>
#include <KavoInputTypes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MapKit {

typedef std::vector<std::string> Clips;

// Scripted draws, then counting up from a start.
using Draws = ScriptedThenCounting;

// A returning player: one named puppy, the house tutorial and both tour parts done.
inline void returningPlayer(Tolvane::SnorvelPlayer& p)
{
    std::strcpy(p.puppyNames[0], "Rex");
    p.tutorialsDone[Tolvane::Tutorials::PUPPY_ADOPTED] = 1;
    p.tutorialsDone[Tolvane::Tutorials::HOUSE_TUTORIAL] = 1;
    p.tutorialsDone[Tolvane::Tutorials::TOWN_MAP_TOUR_1] = 1;
    p.tutorialsDone[Tolvane::Tutorials::TOWN_MAP_TOUR_2] = 1;
    p.tutorialsDone[Tolvane::Tutorials::FIRST_FRIEND_VISIT] = 1;
}

// A spot's normal view point (its camera_loc row) in 16.16.
inline Tolvane::Vector3<tFixed> normalView(int spot)
{
    const float* v = Tolvane::MainMap::camera_loc[spot];
    return Tolvane::Vector3<tFixed>(tFixed::fromRaw(static_cast<int32_t>(v[0] * 65536.0f)),
                                    tFixed::fromRaw(static_cast<int32_t>(v[1] * 65536.0f)),
                                    tFixed::fromRaw(static_cast<int32_t>(v[2] * 65536.0f)));
}

// The camera at the spot's normal view, as a glide leaves it.
inline void viewSpot(Tolvane::MainMap& map, int spot)
{
    const float* view = Tolvane::MainMap::camera_loc[spot];
    map.focusSpot = spot;
    map.focusPoint = normalView(spot);
    map.cameraTilt = view[3];
    map.cameraDistance = view[4];
    map.placeCamera();
}

class MapRun {
public:
    // `below`: a plain state pushed under the map (the map's pop then uncovers it).
    explicit MapRun(const std::function<void(Tolvane::SnorvelPlayer&)>& setup = returningPlayer,
                    std::vector<int> draws = {}, bool draw = false, bool below = false)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        boost::shared_ptr<Tolvane::SnorvelPlayer> p(new Tolvane::SnorvelPlayer());
        p->reset();
        if (setup) {
            setup(*p);
        }
        run->setPlayer(p);
        random.reset(new Draws(draws, 100));
        if (below) {
            base = run->push(new Tolvane::SnorvelGameState());
            run->frame();
        }
        map = run->push(new Tolvane::MainMap());
    }
    ~MapRun()
    {
        run.reset();
        random.reset();
    }

    // Frames until the map has begun again (after an entry).
    void begin()
    {
        ASSERT_TRUE(run->runUntil([this] { return run->current() == map && map->hasBegun(); }, 8000));
    }
    // Frames until the greeting is over and the map takes input.
    void ready()
    {
        begin();
        ASSERT_TRUE(run->runUntil([this] { return map->mapMode == Tolvane::MainMap::MODE_INPUT; }, 15000));
        // One more frame, so that the first update has recorded the time.
        run->frame();
    }

    Tolvane::SnorvelPlayer& profile() { return *Tolvane::SnorvelPlayer::getCurrentPlayerData(); }
    Tolvane::AudioPlayer& audio() { return *map->audioPlayer; }
    Clips speech() { return map->audioPlayer->getSpeechList(); }
    std::string sfx() { return soundFile(map->audioPlayer->getSfxId()); }
    void button(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 b{};
        b.buttonState = bits;
        b.buttonTransition = bits;
        map->processButtonEvent(b);
    }
    // The release of spot button `index` (InitSpots order: 0 pet shop, 1 adoption,
    // 2 house, 3 dog show, 4 park fence, 5 playground, 6 training, 7 clothing,
    // 8 dig, 9-11 the hydrants of meeting spots 7-9).
    void touchSpot(size_t index)
    {
        Tolvane::ButtonPtr b = map->spotButtons.at(index);
        b->onPress(0, 0);
        b->onRelease(0, 0);
    }
    std::vector<bool> arrowsShown() const
    {
        std::vector<bool> shown;
        for (const Tolvane::ButtonPtr& a : map->arrows) {
            shown.push_back(a->cullMode == Tolvane::CullingMode::NEVER);
        }
        return shown;
    }

    std::unique_ptr<GameRun> run;
    std::unique_ptr<Draws> random;
    Tolvane::SnorvelGameState* base = nullptr;
    Tolvane::MainMap* map = nullptr;
};

} // namespace MapKit

#endif
