/*
 * A base class for friendship reward scenes. The owner sets the managers, nodes and puppies, and
 * init builds the hidden paw meter from the player's saved friendship. The helpers start sounds
 * whose completion raises step through a delegate bound by guard. This lets updateCoinPrize, and
 * subclass update methods, run as step machines: an even step starts something and calls wait() to
 * reach the odd step, and the completion moves it to the next even step.
 */
#include "Visits/SocialFriendshipSequence.h"

#include "Progress/SnorvelPlayer.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/SceneManager.h>

#include <CJSonFile.h>

namespace Tolvane {

const char* const SocialFriendshipSequence::PAW_SOUND = "FriendshipPointAward_Sfx.wav";
const char* const SocialFriendshipSequence::NAME_AUDIO_MAP = "data/puppy_name_audio_map.json";
const char* const SocialFriendshipSequence::COIN_PICTURE = "social/coin.png";
const char* const SocialFriendshipSequence::IDOL_PICTURE = "social/puppy_idol.png";

namespace {
const uint8_t WAV_VOLUME = 80;
} // namespace

SocialFriendshipSequence::SocialFriendshipSequence() : step(0), audioPlayer(nullptr), sceneManager(nullptr) {}

SocialFriendshipSequence::~SocialFriendshipSequence()
{
    // Disarms first, so sound completions that arrive during or after destruction call nothing.
    guard.disarm();
}

void SocialFriendshipSequence::setManagers(AudioPlayer* audio, SceneManager* scenes)
{
    audioPlayer = audio;
    sceneManager = scenes;
}

void SocialFriendshipSequence::setNodes(NodePtr ui, NodePtr scene)
{
    uiRoot = ui;
    sceneRoot = scene;
}

void SocialFriendshipSequence::setPuppies(PuppyPtr player, PuppyPtr friendPup)
{
    playerPuppy = player;
    friendPuppy = friendPup;
}

int SocialFriendshipSequence::friendIndex() const
{
    return SnorvelPlayer::getNPCEnumFromName(friendPuppy ? friendPuppy->name : std::string());
}

void SocialFriendshipSequence::init()
{
    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    const int index = friendIndex();
    // A friend outside the ten has no value: an empty meter.
    int32_t paws = 0;
    // Only indices 0-9 read a friendship value; for example, 47 gives 4 paws, and values of 100 or
    // more are clamped to 10 by the meter.
    if (player != nullptr && index >= 0 && index < 10) {
        paws = player->friendship[index] / 10;
    }
    meter.reset(new SocialFriendshipMeter(*sceneManager, paws));
    meter->cullMode = CullingMode::ALWAYS;
    if (uiRoot) {
        uiRoot->addChild(meter);
    }
}

void SocialFriendshipSequence::tickUpFriendShipMeter()
{
    if (audioPlayer != nullptr) {
        // The paw sound's completion, not the paw itself, moves the step on.
        audioPlayer->playWav(PAW_SOUND, false, guard.bind(this, &SocialFriendshipSequence::pawMeterAudioCallback));
    }
    // On a full meter no paw changes, but the sound still plays and still moves the step on.
    meter->addPaw();
}

void SocialFriendshipSequence::pawMeterAudioCallback(const AudioEventArgs& args)
{
    // Only completion counts, so other sound events leave step unchanged.
    if (args.kind == AudioEventArgs::COMPLETED) {
        ++step;
    }
}

void SocialFriendshipSequence::audioCallback(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::COMPLETED) {
        ++step;
    }
}

void SocialFriendshipSequence::addCoins(int n)
{
    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    // With no current player the coins are dropped without any notice.
    if (player == nullptr) {
        return;
    }
    player->addCoins(n);
}

void SocialFriendshipSequence::showMeter()
{
    meter->cullMode = CullingMode::NEVER;
}

void SocialFriendshipSequence::speech(const std::string& clip)
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeech(clip, guard.bind(this, &SocialFriendshipSequence::audioCallback));
    }
}

void SocialFriendshipSequence::speechList(const std::vector<std::string>& clips)
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(clips, guard.bind(this, &SocialFriendshipSequence::audioCallback));
    }
}

void SocialFriendshipSequence::silentBarkTimer(const PuppyPtr& asker)
{
    // The static volume is 0 only around this playWav call. Afterwards it is set to WAV_VOLUME,
    // whatever it held before.
    AudioPlayer::wavVolume = 0;
    // With no asker the file name is empty.
    const std::string bark = asker ? asker->getAnimationAudioFile(static_cast<PuppyAnimSeqType>(20)) : std::string();
    if (audioPlayer != nullptr) {
        audioPlayer->playWav(bark, false, guard.bind(this, &SocialFriendshipSequence::audioCallback));
    }
    AudioPlayer::wavVolume = WAV_VOLUME;
}

void SocialFriendshipSequence::loadNameAudioMap()
{
    Zuq::CJSonFile file(System::getPath() + NAME_AUDIO_MAP, 0);
    file.Load();
    nameAudioMap.load(file.GetRoot());
}

std::string SocialFriendshipSequence::nameClip()
{
    return nameAudioMap.getKeyValue(friendPuppy ? friendPuppy->name : std::string());
}

void SocialFriendshipSequence::makePicture(const std::string& sprite, int x, int y)
{
    picture = sceneManager->getSprite(sprite, PixelFormat::RGBA4444);
    picture->movePosition(Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0)));
    // Hidden until showPicture, which payCoins calls.
    picture->cullMode = CullingMode::ALWAYS;
    if (uiRoot) {
        uiRoot->addChild(picture);
    }
}

void SocialFriendshipSequence::showPicture()
{
    if (picture) {
        picture->cullMode = CullingMode::NEVER;
    }
}

void SocialFriendshipSequence::payCoins(int amount)
{
    showPicture();
    // The list is the coins effect, then the number clips for amount, then the closing clip; its
    // completion comes through audioCallback.
    std::vector<std::string> clips = {"Coins_Found_Sfx.ogg"};
    SnorvelGameState::fillNumberAudioList(amount, clips);
    clips.push_back("WV2_BN0866.ogg");
    speechList(clips);
    // The coins are added as soon as the speech starts, not when it ends.
    addCoins(amount);
}

void SocialFriendshipSequence::pushSequence(const PuppyPtr& puppy, PuppyAnimSeqType sequence)
{
    if (puppy) {
        puppy->pushAnimationSequence(sequence, -1, tFixed::fromRaw(-0x10000), 0.0f);
    }
}

// Must run before updateCoinPrize, since that method only pushes the sequences added here and
// shows the picture made here.
void SocialFriendshipSequence::initCoinPrize(bool backflips)
{
    playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(64));
    if (backflips) {
        playerPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(24));
        friendPuppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(24));
    }
    makePicture(COIN_PICTURE, 10, 150);
}

bool SocialFriendshipSequence::updateCoinPrize(const char* first, const char* second, int coins, bool backflips)
{
    switch (step) {
    case 0:
        showMeter();
        speech("one_second_silence.ogg");
        wait();
        return false;
    case 2:
        wait();
        tickUpFriendShipMeter();
        return false;
    case 4:
        if (backflips) {
            pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(24));
            pushSequence(friendPuppy, static_cast<PuppyAnimSeqType>(24));
        }
        speechList({first, "half_second_silence.ogg", second, "Drum_Roll_Sfx.ogg", "TaDa_Sfx.ogg"});
        wait();
        return false;
    case 6:
        payCoins(coins);
        wait();
        return false;
    case 8:
        pushSequence(playerPuppy, static_cast<PuppyAnimSeqType>(64));
        silentBarkTimer(playerPuppy);
        wait();
        return false;
    case 10:
        speechList({"one_second_silence.ogg"});
        wait();
        return false;
    default:
        // Odd steps 1-11 land here, and finished returns false for them because step is below 12.
        return finished(12);
    }
}

} // namespace Tolvane
