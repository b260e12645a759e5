// Helpers of the friend-visit tests: activity-file fixtures in the sample title, a
// visit pushed on the GameRun harness, touches, buttons and an audio/animation trace.
#ifndef SNORVEL_TESTS_VISITKIT_H
#define SNORVEL_TESTS_VISITKIT_H

#include "Behaviour/PuppyAIController.h"
#include "GameRun.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Visits/BaseSocial.h"
#include "Visits/SocialJoke.h"
#include "Visits/SocialLearningState.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Text.h>

#include <CAudioKox.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace VisitKit {

using namespace Tolvane;

// Activity files written into the sample title's data folder for one test, under
// names of their own; removed again at the end.
class ActivityFiles {
public:
    ~ActivityFiles()
    {
        for (const std::string& path : written) {
            std::remove(path.c_str());
        }
    }
    // Writes "data/visit_test_<pid>_<stem><suffix>.json"; returns the name the
    // visit takes (without suffix and extension).
    std::string write(const std::string& stem, const std::string& json, const std::string& suffix = "")
    {
        const std::string name = "data/visit_test_" + std::to_string(getpid()) + "_" + stem;
        // The sample title, as GameRun sets it (System::getPath() is not asked before a
        // GameRun has set the title path: it keeps the first answer).
        const std::string path = std::string(TOLVANE_BUILD_DIR) + "/SampleTitle/" + name + suffix + ".json";
        std::ofstream(path) << json;
        written.push_back(path);
        return name;
    }
    static std::string joke(const std::string& npc = "")
    {
        return "{\"social\": {\"type\": \"joke\", \"npc_puppy\": \"" + npc +
               "\", \"data\": {\"joke\": \"joke_01.ogg\", \"punch\": \"punch_01.ogg\", \"npc_ani\": \"happy\"}}}";
    }
    // A playable mood question; `data` replaces the whole "data" object when given.
    static std::string mood(const std::string& npc = "", const std::string& data = "")
    {
        return "{\"social\": {\"type\": \"mood\", \"logging_level\": \"1.1\", \"logging_question_id\": \"1\", "
               "\"npc_puppy\": \"" +
               npc + "\", \"data\": " + (data.empty() ? moodData() : data) + "}}";
    }
    static std::string moodData(const std::string& choices = "\"social/icon_sad\", \"SEL_mood_sad.ogg\", "
                                                             "\"social/icon_angry\", \"SEL_mood_angry.ogg\"",
                                int correct = 0, const std::string& more = "")
    {
        return "{\"npc_ani\": \"sad\", \"question_type\": \"mood\", \"ca_index\": " + std::to_string(correct) +
               ", \"hint\": \"WV2_BN1370.ogg\", \"question_p1\": [\"SEL_look_cupcake.ogg\"], "
               "\"question_p2\": [\"SEL_q_mood.ogg\"], \"choices\": [" +
               choices + "], \"follow_up\": \"\", \"follow_up_audio\": []" + more + "}";
    }

private:
    std::vector<std::string> written;
};

inline void touch(GameState& state, int down, int x, int y)
{
    Quendral::Kavo::tTouchData t{};
    t.touchState = static_cast<uint16_t>(down);
    t.x = static_cast<int16_t>(x);
    t.y = static_cast<int16_t>(y);
    state.processTouchEvent(t);
}

// A tap on the thought cloud (its middle, in touch coordinates).
inline void tapCloud(GameState& state)
{
    touch(state, 1, 155, 40);
    touch(state, 0, 155, 40);
}

inline void press(GameState& state, uint32_t buttons)
{
    Quendral::Kavo::tButtonData2 b{};
    b.buttonState = buttons;
    b.buttonTransition = buttons;
    state.processButtonEvent(b);
}

inline std::string textOf(const NodePtr& popUp)
{
    Text* text = typeCast<Text>(popUp->getChild(1).get());
    return text != nullptr ? text->text : std::string("(no text)");
}

inline std::vector<std::string> queuedTexts(const SnorvelGameState& state)
{
    std::vector<std::string> texts;
    std::queue<NodePtr> copy = state.badgePopUpQueue;
    for (; !copy.empty(); copy.pop()) {
        texts.push_back(textOf(copy.front()));
    }
    return texts;
}

// Records what a visit plays: speech, sound effects and wav sounds (with their
// volume) by looking at the audio player after every frame, and the clips the two
// puppies start and pop, from their body controllers.
class Trace {
public:
    void watch(BaseSocial& activity)
    {
        audio = activity.audioPlayer;
        hook(activity.playerPuppy, "player");
        hook(activity.friendPuppy, "friend");
    }
    // Call after every frame.
    void poll(AudioPlayer& audio)
    {
        if (audio.getSpeechId() != lastSpeech && audio.getSpeechId() != AudioPlayer::NO_AUDIO) {
            lastSpeech = audio.getSpeechId();
            events.push_back("speech " + audio.getCurrentSpeechFile());
        }
        if (audio.getSfxId() != lastSfx && audio.getSfxId() != AudioPlayer::NO_AUDIO) {
            lastSfx = audio.getSfxId();
            events.push_back("sfx " + nameOf(audio.getSfxId()));
        }
        for (int c = 0; c < AudioPlayer::WAV_CHANNELS; ++c) {
            const uint32_t id = audio.getWavId(c);
            if (audio.isWavChannelTaken(c) && id != AudioPlayer::NO_AUDIO && seenWavs.insert(id).second) {
                Quendral::Kavo::tAudioInfo info{};
                if (AudioPlayer::getInstance()->GetAudioInfo(id, &info)) {
                    events.push_back("wav " + base(info.path) + " volume " + std::to_string(info.volume));
                }
            }
        }
    }
    // The events that contain `filter` (all when empty).
    std::vector<std::string> only(const std::vector<std::string>& keep) const
    {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            for (const std::string& k : keep) {
                if (e.find(k) != std::string::npos) {
                    out.push_back(e);
                    break;
                }
            }
        }
        return out;
    }
    std::vector<std::string> events;

private:
    class Listener : public Event<void, const DeformMeshController::DeformMeshEventArgs&>::BaseDelegate {
    public:
        Listener(Trace* trace, std::vector<std::string>* out, std::string who)
            : trace(trace), out(out), who(std::move(who))
        {
        }
        void operator()(const DeformMeshController::DeformMeshEventArgs& args) override
        {
            // Sounds started earlier in the frame come first.
            if (trace->audio) {
                trace->poll(*trace->audio);
            }
            if (args.type == DeformMeshController::ANIMATION_POPPED) {
                out->push_back(who + " pop " + args.name);
            } else if (args.type == DeformMeshController::ANIMATION_STARTED) {
                out->push_back(who + " start " + args.name);
            }
        }
        Trace* trace;
        std::vector<std::string>* out;
        std::string who;
    };
    void hook(const PuppyPtr& puppy, const char* who)
    {
        if (puppy && puppy->bodyController) {
            puppy->bodyController->animationEvent += new Listener(this, &events, who);
        }
    }
    static std::string base(const std::string& path)
    {
        const std::string::size_type slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    static std::string nameOf(uint32_t id)
    {
        Quendral::Kavo::tAudioInfo info{};
        return AudioPlayer::getInstance()->GetAudioInfo(id, &info) ? base(info.path) : std::string("?");
    }
    AudioPlayer* audio = nullptr;
    uint32_t lastSpeech = AudioPlayer::NO_AUDIO;
    uint32_t lastSfx = AudioPlayer::NO_AUDIO;
    std::set<uint32_t> seenWavs;
};

// One visit on the harness: the profile set up by `setUp`, the state pushed and
// loaded.  `draw` draws through the real back end.
struct Visit {
    Visit(const std::string& file, const std::string& friendName,
          const std::function<void(SnorvelPlayer&)>& setUp = nullptr, bool draw = false, int scene = 1)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        SnorvelPlayer& p = run->player();
        if (setUp) {
            setUp(p);
        }
        state = run->push(new SocialLearningState(file, scene, friendName));
        run->runUntil([this] { return state->hasBegun(); }, 20000);
    }
    BaseSocial* activity() const { return state->socialActivity; }
    SocialJoke* joke() const { return dynamic_cast<SocialJoke*>(state->socialActivity); }
    // Frames (polling the trace when given) until `done` or the visit has left.
    bool until(const std::function<bool()>& done, uint32_t limitMs, Trace* trace = nullptr)
    {
        const uint32_t end = run->now() + limitMs;
        while (run->now() < end) {
            if (left()) {
                return false;
            }
            if (done()) {
                return true;
            }
            run->frame();
            if (trace && !left()) {
                trace->poll(*state->audioPlayer);
            }
        }
        return false;
    }
    // True once the visit is no longer the state on screen (it may be deleted).
    bool left() const { return run->ended() || run->current() != static_cast<GameState*>(state); }
    // Frames until the visit has left.
    bool leave(uint32_t limitMs, Trace* trace = nullptr)
    {
        until([] { return false; }, limitMs, trace);
        return left();
    }

    std::unique_ptr<GameRun> run;
    SocialLearningState* state = nullptr;
};

} // namespace VisitKit

#endif
