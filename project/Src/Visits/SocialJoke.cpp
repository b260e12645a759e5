/*
 * Runs a joke visit as a chain of audio callbacks: start plays the intro list, and each completed
 * sound starts the next clip or effect. The question-mark button holds the chain between the joke
 * and the punch line until it is touched. Effects played as silent wavs pace the steps while the
 * matching animation shows. Every delegate is bound through guard, which the destructor disarms
 * before members are released. The static firstActivation, shared by all instances, lets only the
 * first joke blink the mark and speak the prompt.
 */
#include "Visits/SocialJoke.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BlinkController.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/UIManager.h>

#include <CJSonFile.h>

namespace Tolvane {

namespace {

// Every pushAnimation in this file uses this one blend value.
const tFixed BLEND = tFixed::fromRaw(0x3333);
// These sequence types are used only to look up the audio file that paces each step.
const PuppyAnimSeqType CURIOUS = static_cast<PuppyAnimSeqType>(2);
const PuppyAnimSeqType BARK = static_cast<PuppyAnimSeqType>(20);
const PuppyAnimSeqType GIGGLE = static_cast<PuppyAnimSeqType>(29);

// r modulo 3 in 0-2 whatever the sign of r.
int mod(int r, int n)
{
    // For r = -4 and n = 3, -4 % 3 is -1, plus 3 is 2, and 2 % 3 is 2, so the table index never
    // goes negative.
    return ((r % n) + n) % n;
}

// Clip names from data: relative and free of "..", or none.
std::string safeClip(const std::string& name)
{
    // When the result is empty, loadData skips adding and pushing npc_ani.
    if (!varrow_helper::isSafeDataName(name)) {
        return std::string();
    }
    return name;
}

} // namespace

// This is static, so it persists across joke instances for the whole run.
uint8_t SocialJoke::firstActivation = 1;
const char* const SocialJoke::laugh_anims[3] = {"giggle", "laugh1", "laugh2"};
const char* const SocialJoke::GREETINGS[3] = {"WV2_BN0614.ogg", "WV2_BN0615.ogg", "WV2_BN0616.ogg"};
const char* const SocialJoke::PROMPT = "WV2_BN0686.ogg";

SocialJoke::SocialJoke()
{
    kind = JOKE;
}

SocialJoke::~SocialJoke()
{
    // guard is disarmed first, before the clips and button that its bound callbacks use are
    // released.
    guard.disarm();
    punchClip.clear();
    jokeClip.clear();
    questionMark.reset();
}

AudioPlayer::AudioDelegate* SocialJoke::audio(void (SocialJoke::*callback)(const AudioEventArgs&))
{
    // Every audio callback goes through this, so all of them are tied to guard.
    return guard.bind(this, callback);
}

bool SocialJoke::completed(const AudioEventArgs& args)
{
    // Only COMPLETED moves the chain on; promptAudioCallback is the one handler that also takes
    // STOPPED.
    return args.kind == AudioEventArgs::COMPLETED;
}

void SocialJoke::playSilentWav(const std::string& name, void (SocialJoke::*callback)(const AudioEventArgs&))
{
    // The static wavVolume is 0 for this one playWav call only and is then set to 80, whatever
    // value it held before.
    AudioPlayer::wavVolume = 0;
    audioPlayer->playWav(name, false, audio(callback));
    AudioPlayer::wavVolume = 80;
}

void SocialJoke::loadData(const Zuq::Value& data)
{
    jokeClip = data["joke"].asString();
    punchClip = data["punch"].asString();

    SpritePtr cloud = sceneManager->getSprite("social/thought_cloud_2.png", PixelFormat::RGBA4444);
    SpritePtr mark = sceneManager->getSprite("social/question_mark.png", PixelFormat::RGBA4444);
    NodePtr picture(new Node());
    // A missing sprite is replaced by an empty Node, so the picture always has two children in the
    // same order.
    picture->addChild(cloud ? SpatialPtr(cloud) : SpatialPtr(new Node()));
    picture->addChild(mark ? SpatialPtr(mark) : SpatialPtr(new Node()));
    // Picked as a screen rectangle.
    picture->worldBound.reset(new BoundingRectangle());
    picture->boundCurrent = false;

    // The button gets the picture as its look and empty spatials for its other two slots.
    questionMark.reset(new Button(picture, SpatialPtr(), SpatialPtr()));
    // The release handler is bound through guard like the audio callbacks.
    questionMark->releaseEvent += guard.bind(this, &SocialJoke::questionMarkCallback);
    questionMark->setPosition(Vector3<tFixed>(tFixed(100), tFixed(160), tFixed(0)));
    uiRoot->addChild(questionMark);
    // The mark starts with cullMode ALWAYS and inactive; jokeAudioCallback2 or promptAudioCallback
    // turns it on later.
    questionMark->cullMode = CullingMode::ALWAYS;
    questionMark->active = false;

    const std::string npcAni = safeClip(data["npc_ani"].asString());
    // Every clip the callbacks later push by name is added here to the puppy that pushes it.
    for (const char* clip : {"bark", "giggle", "laugh1", "laugh2"}) {
        friendPuppy->addAnimation(clip);
    }
    if (!npcAni.empty()) {
        friendPuppy->addAnimation(npcAni);
        friendPuppy->pushAnimation(npcAni, 0, BLEND, 1.0f);
    }
    for (const char* clip : {"giggle", "laugh1", "laugh2", "bark", "curious"}) {
        playerPuppy->addAnimation(clip);
    }

    Zuq::CJSonFile file(System::getPath() + "data/puppy_intro_audio_map.json", 0);
    // If the file fails to load, introAudioMap is left as it was and start looks up names in it
    // anyway.
    if (file.Load()) {
        introAudioMap.load(file.GetRoot());
    }

    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        // Only up is kept from the current camera; eye and target are replaced with fixed values.
        eye = Vector3<tFixed>(tFixed::fromRaw(-324403), tFixed::fromRaw(-6109921), tFixed::fromRaw(2621440));
        target = Vector3<tFixed>(tFixed::fromRaw(3277), tFixed::fromRaw(11148329), tFixed::fromRaw(2298413));
        camera->setLookAt(eye, target, up);
    }
    uiManager->setActiveUIScene(uiRoot, false);
}

void SocialJoke::start()
{
    std::vector<std::string> list;
    // With no friend puppy, the lookup uses an empty name.
    list.push_back(introAudioMap.getKeyValue(friendPuppy ? friendPuppy->name : std::string()));
    // The greeting is picked at random from three, with mod keeping the index in 0-2.
    list.push_back(GREETINGS[mod(Random::next(), 3)]);
    list.push_back("half_second_silence.ogg");
    audioPlayer->playSpeechList(list, audio(&SocialJoke::introAudioCallback));
}

// Nothing runs per frame here; the visit moves on only through audio events and the touch.
void SocialJoke::update(unsigned now)
{
    (void)now;
}

void SocialJoke::introAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        audioPlayer->playSpeech("Joke_Stinger2.ogg", audio(&SocialJoke::stingerAudioCallback));
    }
}

void SocialJoke::stingerAudioCallback(const AudioEventArgs& args)
{
    if (!completed(args)) {
        return;
    }
    // The friend's bark sound plays silent and its completion starts the joke, while the bark clip
    // plays on screen.
    playSilentWav(friendPuppy->getAnimationAudioFile(BARK), &SocialJoke::jokeAudioCallback);
    friendPuppy->pushAnimation("bark", 0, BLEND, 1.0f);
}

void SocialJoke::jokeAudioCallback(const AudioEventArgs& args)
{
    if (!completed(args)) {
        return;
    }
    // The bark clip is popped before the joke clip starts.
    friendPuppy->popAnimation();
    audioPlayer->playSpeech(jokeClip, audio(&SocialJoke::jokeAudioCallback2));
}

void SocialJoke::jokeAudioCallback2(const AudioEventArgs& args)
{
    // After exit questionMark is null, so a late completion does nothing.
    if (!completed(args) || !questionMark) {
        return;
    }
    // On the first joke of the run, the mark blinks every 250 and the prompt plays, and
    // promptAudioCallback then stops the blink and activates the mark. On later jokes, the mark is
    // shown and activated at once.
    if (firstActivation) {
        BlinkControllerPtr blink(new BlinkController(250));
        blink->stopMode = BlinkController::STOP_SHOWN;
        questionMark->addController(blink);
        blink->play();
        const std::vector<std::string> list = {"half_second_silence.ogg", PROMPT, "half_second_silence.ogg"};
        audioPlayer->playSpeechList(list, audio(&SocialJoke::promptAudioCallback));
        firstActivation = 0;
    } else {
        questionMark->cullMode = CullingMode::NEVER;
        questionMark->active = true;
    }
}

void SocialJoke::promptAudioCallback(const AudioEventArgs& args)
{
    // STOPPED is accepted as well, so a prompt that is cut short still activates the mark.
    if ((args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) || !questionMark) {
        return;
    }
    questionMark->stopAllControllers();
    questionMark->removeAllControllers();
    questionMark->active = true;
}

void SocialJoke::questionMarkCallback(const UIEventArgs& args)
{
    (void)args;
    audioPlayer->playSfx(std::string("h_SX_SelectSfx_6.ogg"));
    playSilentWav(playerPuppy->getAnimationAudioFile(CURIOUS), &SocialJoke::playerBarkCallback);
    if (questionMark) {
        // Setting cullMode to ALWAYS hides the mark again, and it also stops processButtonEvent
        // from replaying the prompt.
        questionMark->cullMode = CullingMode::ALWAYS;
    }
    playerPuppy->pushAnimation("curious", 0, BLEND, 1.0f);
}

void SocialJoke::playerBarkCallback(const AudioEventArgs& args)
{
    if (!completed(args)) {
        return;
    }
    friendPuppy->pushAnimation("bark", 0, BLEND, 1.0f);
    // The friend's silent bark paces the step that leads into the punch line.
    playSilentWav(friendPuppy->getAnimationAudioFile(BARK), &SocialJoke::punchLineAudioCallback2);
}

void SocialJoke::punchLineAudioCallback2(const AudioEventArgs& args)
{
    if (!completed(args)) {
        return;
    }
    audioPlayer->playSpeech(punchClip, audio(&SocialJoke::punchLineAudioCallback));
    friendPuppy->popAnimation();
}

int SocialJoke::playerLaughIndex(int r1, int r2)
{
    // With a = r1 mod 3 and b = r2 mod 2, the result is (a+1) or (a+2) mod 3 and never a, so it
    // always differs from friendLaughIndex. For example, r1 = 5 and r2 = 4 give a = 2, b = 0, and
    // index 0 ("giggle") against the friend's 2 ("laugh2").
    return (mod(r1, 3) + mod(r2, 2) + 1) % 3;
}

int SocialJoke::friendLaughIndex(int r1)
{
    return mod(r1, 3);
}

void SocialJoke::punchLineAudioCallback(const AudioEventArgs& args)
{
    // Both numbers are drawn before the completed check, so even an ignored event uses up two
    // random draws.
    const int r1 = Random::next();
    const int r2 = Random::next();
    if (!completed(args)) {
        return;
    }
    // This pops the player's curious clip before the laugh is pushed.
    playerPuppy->popAnimation();
    playerPuppy->pushAnimation(laugh_anims[playerLaughIndex(r1, r2)], 1, BLEND, 1.0f);
    friendPuppy->pushAnimation(laugh_anims[friendLaughIndex(r1)], 1, BLEND, 1.0f);
    // The giggle sequence's sound times the laugh, whichever laugh clips were drawn.
    playSilentWav(playerPuppy->getAnimationAudioFile(GIGGLE), &SocialJoke::laughAudioCallback);
}

void SocialJoke::laughAudioCallback(const AudioEventArgs& args)
{
    if (completed(args)) {
        // Leaving happens only after the laugh completes; this class never raises finished.
        leave();
    }
}

void SocialJoke::processButtonEvent(const Quendral::Kavo::tButtonData2& button)
{
    // Bit 0x200 replays the prompt only while the mark's cullMode is NEVER.
    if ((button.buttonState & 0x200) && questionMark && questionMark->cullMode == CullingMode::NEVER) {
        audioPlayer->playSpeech(PROMPT);
    }
}

void SocialJoke::exit()
{
    // Dropping the button makes the callbacks that check questionMark do nothing from here on.
    questionMark.reset();
}

} // namespace Tolvane
