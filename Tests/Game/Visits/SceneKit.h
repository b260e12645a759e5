#ifndef TESTS_GAME_VISITS_SCENEKIT_H
#define TESTS_GAME_VISITS_SCENEKIT_H

// A test-only state for the visit's scripted scenes: two sample puppies (the
// player's and the friend "cupcake") without brains in the 3D root, a scene built
// on the loading thread and stepped once per frame, and a trace of what each update
// started: speech lists, WAV plays with their volume, puppy pushes, meter and
// picture visibility and coin changes.

#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Scene/Camera.h>

#include <CAudioKox.h>

#include <functional>
#include <string>
#include <vector>

namespace SceneKit {

using namespace Tolvane;

const char* const BODY = "varrow/husky/long_nose.VR2";
const char* const EARS = "varrow/husky/ears_tipped.VR2";
const char* const TAIL = "varrow/husky/tail_med.VR2";

// Records pushes as "<who>:<clip> x<loops> b<blend raw> s<speed>" or "<who>:seq <n>".
class TracingPuppy : public Puppy {
public:
    TracingPuppy(SceneManager& scenes, const std::string& who, std::vector<std::string>* trace)
        : Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), false, nullptr), who(who), trace(trace)
    {
        setBody(BODY);
        setEars(EARS);
        setTail(TAIL);
    }
    void pushAnimationSequence(PuppyAnimSeqType sequence, int loops, tFixed blend, float speed) override
    {
        trace->push_back(who + ":seq " + std::to_string(static_cast<int>(sequence)));
        ++quiet;
        Puppy::pushAnimationSequence(sequence, loops, blend, speed);
        --quiet;
    }
    void pushAnimation(const std::string& clip, int loops, tFixed blend, float speed) override
    {
        if (quiet == 0) {
            char text[128];
            std::snprintf(text, sizeof(text), "%s:%s x%d b%d s%.1f", who.c_str(), clip.c_str(), loops, blend.raw(),
                          speed);
            trace->push_back(text);
        }
        Puppy::pushAnimation(clip, loops, blend, speed);
    }
    std::string who;
    std::vector<std::string>* trace;
    int quiet = 0;
};

class SceneState : public GameState {
public:
    // Builds the scene on the loading thread (the puppies exist); returns the
    // scene's step function.
    typedef std::function<std::function<bool(uint32_t)>(SceneState&)> Builder;
    // Spatials whose cull mode the trace follows, by label.
    struct Watched {
        std::string label;
        SpatialPtr spatial;
        int32_t cull;
    };

    SceneState(const std::string& friendName, Builder builder)
        : GameState(false, false), friendName(friendName), builder(std::move(builder))
    {
    }

    void load() override
    {
        player.reset(new TracingPuppy(sceneManager, "player", &trace));
        friendPup.reset(new TracingPuppy(sceneManager, "friend", &trace));
        friendPup->name = friendName;
        for (const PuppyPtr& p : {PuppyPtr(player), PuppyPtr(friendPup)}) {
            p->removeAllControllers();
            sceneRoot->addChild(p);
        }
        stepper = builder(*this);
        GameState::load();
    }

    void watch(const std::string& label, SpatialPtr spatial)
    {
        if (spatial) {
            watched.push_back(Watched{label, spatial, spatial->cullMode});
        }
    }

    void update(unsigned int now) override
    {
        if (running && stepper && !done) {
            SnorvelPlayer* profile = SnorvelPlayer::getCurrentPlayerData();
            const int32_t money = profile->money, earned = profile->moneyEarned;
            const uint32_t speechId = audioPlayer->getSpeechId();
            uint32_t wavIds[AudioPlayer::WAV_CHANNELS];
            for (int c = 0; c < AudioPlayer::WAV_CHANNELS; ++c) {
                wavIds[c] = audioPlayer->getWavId(c);
            }
            ++updates;
            done = stepper(now);
            if (audioPlayer->getSpeechId() != speechId && audioPlayer->getSpeechIndex() == 0) {
                std::string line = "speech:";
                for (const std::string& clip : audioPlayer->getSpeechList()) {
                    line += " " + clip;
                }
                trace.push_back(line);
            }
            for (int c = 0; c < AudioPlayer::WAV_CHANNELS; ++c) {
                const uint32_t id = audioPlayer->getWavId(c);
                Quendral::Kavo::tAudioInfo info;
                if (id != wavIds[c] && audioPlayer->isWavChannelTaken(c) &&
                    AudioPlayer::getInstance()->GetAudioInfo(id, &info)) {
                    const std::string file = info.path.substr(info.path.rfind('/') + 1);
                    trace.push_back("wav: " + wavName(file) + " v" + std::to_string(int(info.volume)));
                }
            }
            for (Watched& w : watched) {
                if (w.spatial->cullMode != w.cull) {
                    w.cull = w.spatial->cullMode;
                    trace.push_back(w.label + " cull " + std::to_string(w.cull));
                }
            }
            if (profile->money != money || profile->moneyEarned != earned) {
                trace.push_back("coins " + std::to_string(profile->money) + " earned " +
                                std::to_string(profile->moneyEarned));
            }
            if (done) {
                trace.push_back("done at update " + std::to_string(updates));
            }
        }
        GameState::update(now);
    }

    // Barks are drawn at random: the trace names them all "bark".
    static std::string wavName(const std::string& file) { return file.compare(0, 4, "Bark") == 0 ? "bark" : file; }

    void exit() override
    {
        stepper = nullptr;
        owned.reset();
        player.reset();
        friendPup.reset();
        watched.clear();
        GameState::exit();
    }

    AudioPlayer* audio() { return audioPlayer; }
    SceneManager& scenes() { return sceneManager; }
    NodePtr ui() { return uiRoot; }
    NodePtr root3d() { return sceneRoot; }

    std::string friendName;
    Builder builder;
    std::function<bool(uint32_t)> stepper;
    // Whatever the builder keeps alive (the scene object), released on exit.
    boost::shared_ptr<void> owned;
    boost::shared_ptr<TracingPuppy> player;
    boost::shared_ptr<TracingPuppy> friendPup;
    std::vector<Watched> watched;
    std::vector<std::string> trace;
    bool running = false;
    bool done = false;
    int updates = 0;
};

} // namespace SceneKit

#endif
