/*
 * Runs the treat-sharing visit. loadData builds the give_item follow-up with the friend as giver
 * and loads the intro audio map. start plays the friend's intro line and one offer line; when that
 * list completes, update drives the follow-up, and its end raises finished.
 */
#include "Visits/SocialSharing.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/DeformingMesh.h>

#include <CJSonFile.h>

namespace Tolvane {

namespace {

const char* const OFFERS[3] = {"WV2_BN0617.ogg", "WV2_BN0618.ogg", "WV2_BN0619.ogg"};

} // namespace

SocialSharing::SocialSharing()
{
    kind = SHARING;
}

SocialSharing::~SocialSharing()
{
    // The guard is disarmed before the follow-up is deleted, so a late intro callback calls
    // nothing.
    guard.disarm();
    delete followUp;
}

void SocialSharing::loadData(const Zuq::Value&)
{
    friendPuppy->addAnimation("happy");
    friendPuppy->pushAnimation("happy", 0, tFixed(0), 1.0f);
    // The friend gives, the player's puppy receives.
    followUp = SocialMoodFollowUp::create("give_item", friendPuppy, playerPuppy);
    if (followUp != nullptr) {
        followUp->setManagers(audioPlayer, sceneManager);
        // The treat is put in the scene and registered under "item" before init runs.
        DeformingMeshPtr treat(new DeformingMesh(std::string("varrow/treat.VR2"), std::string()));
        if (sceneRoot) {
            sceneRoot->addChild(treat);
        }
        followUp->addItem(treat, "item");
        followUp->init(Zuq::Value::Parse("0"));
    }
    Zuq::CJSonFile file(System::getPath() + "data/puppy_intro_audio_map.json", 0);
    if (file.Load()) {
        introAudioMap.load(file.GetRoot());
    }
}

void SocialSharing::start()
{
    const std::vector<std::string> list = {introAudioMap.getKeyValue(friendPuppy ? friendPuppy->name : std::string()),
                                           OFFERS[((Random::next() % 3) + 3) % 3]};
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(list, guard.bind(this, &SocialSharing::introAudioCallback));
    }
}

void SocialSharing::introAudioCallback(const AudioEventArgs& args)
{
    // Only a completed list (kind 2) starts the follow-up; other kinds are ignored.
    if (args.kind == 2) {
        followUpRunning = true;
    }
}

void SocialSharing::update(unsigned now)
{
    if (!followUpRunning) {
        return;
    }
    // With no follow-up the visit finishes as soon as the intro ends; the flag is cleared first,
    // so finished is raised once.
    if (followUp == nullptr || followUp->update(now)) {
        followUpRunning = false;
        finished(VOID());
    }
}

void SocialSharing::exit() {}

} // namespace Tolvane
