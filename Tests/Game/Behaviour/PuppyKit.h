#ifndef SNORVEL_TESTS_PUPPYKIT_H
#define SNORVEL_TESTS_PUPPYKIT_H

// A player's puppy as the house runs it, for the bubble, mood and sleep tests: a
// fake puppy with its brain and needs model (bubbles made from the sample title's
// "shared" sheet), the simulated audio module on the virtual clock with clips of
// known lengths, 33 ms frames, and a log of what a child would see and hear:
// "show K" / "hide K" for bubble K, "done" for bubblesDoneEvent, "wav NAME" and
// "speech A, B, ...".

#include "Behaviour/HouseLife.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"

#include "FakePuppy.h"
#include "ScriptedClock.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Geometry.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>

#include <CAudioKox.h>
#include <CKernelKox.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tolvane {

// Lengths in ms of the clips the kit's audio folder holds.
inline const std::map<std::string, uint32_t>& puppyKitClips()
{
    static const std::map<std::string, uint32_t> table = [] {
        std::map<std::string, uint32_t> t;
        for (int n : {904, 905, 906, 907, 908, 909, 910, 911, 912, 919, 920, 921, 924,  925,  926,  927,  928, 929,
                      930, 931, 932, 933, 934, 936, 937, 938, 939, 940, 941, 942, 1807, 1808, 1809, 1810, 1811}) {
            char name[32];
            std::snprintf(name, sizeof(name), "WV2_BN%04d.ogg", n);
            t[name] = 1000;
        }
        t["half_second_silence.ogg"] = 500;
        t["PuppyPoint_Sfx.wav"] = 300;
        t["Petting_Puppy_Sfx.wav"] = 300;
        return t;
    }();
    return table;
}

namespace puppykit {

inline void put16(std::ofstream& out, uint16_t v)
{
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

inline void put32(std::ofstream& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// Silent 16-bit mono PCM at 8 kHz (the simulated module reads the kind from the bytes).
inline void writeSilence(const std::string& path, uint32_t msecs)
{
    const uint32_t frames = msecs * 8;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, 8000);
    put32(out, 16000);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    std::string zeros(frames * 2, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// The audio folder, written once for the program and removed at exit.
struct AudioFolder {
    std::string path;
    AudioFolder()
    {
        char pattern[] = "/tmp/puppykit_XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? std::string(made) + "/" : std::string("/tmp/puppykit/");
        std::filesystem::create_directories(path);
        for (const auto& clip : puppyKitClips()) {
            writeSilence(path + clip.first, clip.second);
        }
    }
    ~AudioFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline const std::string& audioFolder()
{
    static AudioFolder folder;
    return folder.path;
}

inline std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace puppykit

class PuppyKit {
public:
    typedef std::vector<std::string> Log;

    // The first frame runs at firstTime.
    explicit PuppyKit(uint32_t firstTime = 2000, bool needsEffectMood = false) : puppy(makeFakePuppy())
    {
        Quendral::Kavo::CKernelKox::EnableVirtualClock(true);
        Quendral::Kavo::CKernelKox::SetVirtualTime(firstTime - FRAME);
        AudioPlayer::releaseInstance();
        Quendral::Kavo::CAudioKox::SetDefaultBackend(Quendral::Kavo::CAudioKox::kBackendSimulated);
        audio.reset(new AudioPlayer());
        audio->addAudioPath(puppykit::audioFolder());
        std::fill(std::begin(lastWav), std::end(lastWav), AudioPlayer::NO_AUDIO);

        scenes.addSceneInfo("shared");
        for (int i = 0; i < NEED_CLOCK_COUNT; ++i) {
            clocks[i] = PuppyNeedsController::NEED_RESET_TIME[i];
        }
        brain.reset(new PuppyAIController(puppy.get(), audio.get()));
        puppy->aiController = brain;
        puppy->addController(brain);
        brain->setIdleCallback();
        brain->addNeedsController(puppy.get(), clocks, scenes, boost::shared_ptr<Camera>(), needsEffectMood);
        needs = brain->needs;
        needs->bubblesDoneEvent.add(this, &PuppyKit::onDone);
        brain->idle();
        puppy->takeLog();
        std::fill(std::begin(HouseLife::first_act), std::end(HouseLife::first_act), 1);
    }

    ~PuppyKit()
    {
        needs->bubblesDoneEvent.clear();
        puppy->removeAllControllers();
        puppy->aiController.reset();
        brain.reset();
        needs.reset();
        audio.reset();
        AudioPlayer::releaseInstance();
        Quendral::Kavo::CAudioKox::SetDefaultBackend(Quendral::Kavo::CAudioKox::kBackendSdlMixer);
        Quendral::Kavo::CKernelKox::EnableVirtualClock(false);
    }

    PuppyKit(const PuppyKit&) = delete;
    PuppyKit& operator=(const PuppyKit&) = delete;

    static const uint32_t FRAME = 33;

    // One frame: the clock moves 33 ms, the sounds are dispatched, then the puppy's
    // controllers (brain, needs model) update.  Returns the frame's number.
    int frame()
    {
        Quendral::Kavo::CKernelKox::AdvanceVirtualTime(FRAME);
        audio->update();
        pollSounds();
        speakingBefore = audio->isSpeechPlaying();
        puppy->updateControllers(now());
        pollBubbles();
        for (const std::string& e : raised) {
            events.emplace_back(frameNo, e);
        }
        raised.clear();
        pollSounds();
        return frameNo++;
    }

    // Frames until (not including) frame number `n`.
    void runTo(int n)
    {
        while (frameNo < n) {
            frame();
        }
    }

    uint32_t now() const { return Quendral::Kavo::CKernelKox::GetVirtualTime(); }
    // The number the next frame gets.
    int next() const { return frameNo; }

    // Events since the last take, each as (frame number, event).
    std::vector<std::pair<int, std::string>> takeEvents()
    {
        std::vector<std::pair<int, std::string>> out;
        out.swap(events);
        return out;
    }
    // Events since the last take, frame numbers counted from `origin`.
    std::vector<std::pair<int, std::string>> takeEventsFrom(int origin)
    {
        std::vector<std::pair<int, std::string>> out = takeEvents();
        for (auto& e : out) {
            e.first -= origin;
        }
        return out;
    }
    // The sounds alone, in order.
    Log takeSounds()
    {
        Log out;
        for (const auto& e : takeEvents()) {
            if (e.second.compare(0, 4, "wav ") == 0 || e.second.compare(0, 7, "speech ") == 0) {
                out.push_back(e.second);
            }
        }
        return out;
    }

    // The bubble on screen, or -1.
    int shownBubble() const
    {
        int shown = -1;
        for (int k = 0; k < PuppyNeedsController::BUBBLE_COUNT; ++k) {
            if (needs->bubbles[k]->cullMode != CullingMode::ALWAYS) {
                shown = shown < 0 ? k : 99; // 99: more than one
            }
        }
        return shown;
    }

    // Whether a sprite shows the named picture (same texture, same rectangle).
    bool shows(const SpatialPtr& sprite, const std::string& name)
    {
        boost::shared_ptr<Geometry> a = boost::dynamic_pointer_cast<Geometry>(sprite);
        SpritePtr b = scenes.getSprite(name, PixelFormat::RGBA4444);
        if (!a || !b || a->textures[0] != b->textures[0] || !a->vertexBuffer || !b->vertexBuffer) {
            return false;
        }
        const tFixed* ta = a->vertexBuffer->getTextureCoordinates(0);
        const tFixed* tb = b->vertexBuffer->getTextureCoordinates(0);
        return ta && tb && std::equal(ta, ta + 8, tb);
    }

    ScriptedClock clock;
    SceneManager scenes{TOLVANE_BUILD_DIR "/SampleTitle/"};
    std::unique_ptr<AudioPlayer> audio;
    FakePuppyPtr puppy;
    PuppyAIControllerPtr brain;
    PuppyNeedsControllerPtr needs;
    int32_t clocks[NEED_CLOCK_COUNT];
    int doneCount = 0;
    ObjectPtr doneWith;
    // Whether speech was playing when the last frame's controllers ran.
    bool speakingBefore = false;

private:
    void onDone(const ObjectPtr object)
    {
        ++doneCount;
        doneWith = object;
        raised.push_back("done");
    }

    void pollBubbles()
    {
        // Hides first, then shows.
        for (bool showing : {false, true}) {
            for (int k = 0; k < PuppyNeedsController::BUBBLE_COUNT; ++k) {
                const bool on = needs->bubbles[k]->cullMode != CullingMode::ALWAYS;
                if (on != shown[k] && on == showing) {
                    events.emplace_back(frameNo, std::string(on ? "show " : "hide ") + std::to_string(k));
                    shown[k] = on;
                }
            }
        }
    }

    void pollSounds()
    {
        auto nameOf = [](uint32_t id) {
            Quendral::Kavo::tAudioInfo info;
            return AudioPlayer::getInstance()->GetAudioInfo(id, &info) ? puppykit::baseName(info.path)
                                                                       : std::string("?");
        };
        const uint32_t speech = audio->getSpeechId();
        if (speech != lastSpeech && speech != AudioPlayer::NO_AUDIO && audio->getSpeechIndex() == 0) {
            std::string list;
            for (const std::string& clip : audio->getSpeechList()) {
                list += (list.empty() ? "" : ", ") + clip;
            }
            events.emplace_back(frameNo, "speech " + list);
        }
        lastSpeech = speech;
        for (int c = 0; c < AudioPlayer::WAV_CHANNELS; ++c) {
            const uint32_t id = audio->getWavId(c);
            if (id != lastWav[c] && id != AudioPlayer::NO_AUDIO) {
                events.emplace_back(frameNo, "wav " + nameOf(id));
            }
            lastWav[c] = id;
        }
    }

    int frameNo = 0;
    std::vector<std::pair<int, std::string>> events;
    std::vector<std::string> raised; // events raised during the frame's update
    bool shown[PuppyNeedsController::BUBBLE_COUNT] = {};
    uint32_t lastSpeech = AudioPlayer::NO_AUDIO;
    uint32_t lastWav[AudioPlayer::WAV_CHANNELS];
};

} // namespace Tolvane

#endif
