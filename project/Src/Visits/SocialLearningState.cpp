/*
 * Hosts a sidewalk visit. The constructor reads the activity JSON, load builds the scene and
 * creates a SocialMood or SocialJoke from its "social" object, begin walks the player's puppy in,
 * and the arrival plays an introduction. Only after that does update drive the activity. When the
 * activity raises finished, the callback adds 10 friendship for the friend, flags a pending joke
 * at 30, 60 or 100, awards the closing badges and pops the state. introducing and closed make the
 * start and the reward happen once each.
 */
#include "Visits/SocialLearningState.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Progress/BadgeName.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"
#include "Visits/BaseSocial.h"
#include "Visits/SocialJoke.h"
#include "Visits/SocialMood.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <CJSonFile.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Tolvane {

namespace {

tFixed raw(int32_t value)
{
    return tFixed::fromRaw(value);
}

bool fileExists(const std::string& path)
{
    struct stat info;
    // Only regular files count, so a directory with that name does not select the _uk file.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int mod(int r, int n)
{
    // For r = -7 and n = 5, -7 % 5 is -2, plus 5 is 3, and 3 % 5 is 3, so the index always stays
    // inside the line tables.
    return ((r % n) + n) % n;
}

// The badges a mood visit's closing tests, in this order.
const BadgeName::Type CLOSING_BADGES[12] = {
    BadgeName::TAIL_WAGGER,       BadgeName::BELOVED_BEAGLE, BadgeName::POPULAR_POOCH,
    BadgeName::WELL_LIKED,        BadgeName::PUPPY_DARLING,  BadgeName::PUPPY_IDOL,
    BadgeName::KEY_TO_THE_CITY,   BadgeName::PUPPY_HELPER,   BadgeName::KING_OF_COMPASSION,
    BadgeName::DOGGIE_DOLLAR_DOG, BadgeName::RICH_POOCH,     BadgeName::PERFECT_SNORVEL};

} // namespace

const char* const SocialLearningState::FIRST_MEETING[3] = {"WV2_BN0566.ogg", "WV2_BN0568.ogg", "WV2_BN0570.ogg"};
const char* const SocialLearningState::KNOWN_FRIEND[5] = {"WV2_BN0572.ogg", "WV2_BN0573.ogg", "WV2_BN0574.ogg",
                                                          "WV2_BN0575.ogg", "WV2_BN0576.ogg"};
const char* const SocialLearningState::AMBIENCE = "Park_Amb_loop_Sfx.wav";
const char* const SocialLearningState::INCORRECT_TYPE = "incorrect social type: ";

std::string SocialLearningState::chooseActivityFile(const std::string& name, int region)
{
    const std::string uk = System::getPath() + name + "_uk.json";
    // The _uk file is used only if it exists and the region is EN_GB or EN_AU; every other region
    // reads name.json even when the _uk file is there.
    if (fileExists(uk) && (region == Player::REGION_EN_GB || region == Player::REGION_EN_AU)) {
        return uk;
    }
    return System::getPath() + name + ".json";
}

SocialLearningState::SocialLearningState(std::string const& name, int scene, std::string const& friendName)
    : friendName(friendName), socialActivity(nullptr), activityFile(name), sceneNumber(scene), introducing(true),
      closed(false)
{
    reenterOnUncover = false;
    // The name may come from data: only a relative name without ".." is read.
    if (varrow_helper::isSafeDataName(name)) {
        // With no player, region 0 is passed.
        Zuq::CJSonFile file(chooseActivityFile(name, player ? player->region : 0), 0);
        file.Load();
        activityJson = file.GetRoot();
    }
}

SocialLearningState::~SocialLearningState()
{
    guard.disarm();
    // exit already deletes and nulls this pointer, so this line covers states that are destroyed
    // without exit.
    delete socialActivity;
    socialActivity = nullptr;
}

void SocialLearningState::enter()
{
    SnorvelGameState::enter();
}

void SocialLearningState::load()
{
    sceneManager.addSceneInfo("social");
    // The scene number fills in the file name: scene 3 loads varrow/sidewalk03.VR2.
    sceneRoot->addChild(varrow_helper::loadStaticScene("varrow/sidewalk0" + std::to_string(sceneNumber) + ".VR2"));

    Zuq::CJSonFile names(System::getPath() + "data/puppy_name_audio_map.json", 0);
    if (names.Load()) {
        nameAudioMap.load(names.GetRoot());
    }
    Zuq::CJSonFile looks(System::getPath() + "data/npc_puppies_map.json", 0);
    if (looks.Load()) {
        npcPuppies.load(looks.GetRoot());
    }

    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        // Only up is kept from the current camera; eye and target are replaced with fixed values.
        camera->setLookAt(Vector3<tFixed>(raw(-783155), raw(-6961889), raw(3604480)),
                          Vector3<tFixed>(raw(134348), raw(11148329), raw(1970733)), up);
    }
    if (light1) {
        light1->position = Light::Position{raw(-45875), raw(-58982), raw(58970), raw(0)};
    }
    if (light2) {
        light2->position = Light::Position{raw(65536), raw(-235913), raw(229360), raw(0)};
    }

    // The activity is created after sceneRoot and npcPuppies are ready, because
    // createSocialActivity uses both.
    socialActivity = createSocialActivity(activityJson["social"]);
    if (socialActivity) {
        // finished is bound through guard, like the other callbacks.
        socialActivity->finished += guard.bind(this, &SocialLearningState::socialActivityFinishedCallback);
    }
    SnorvelGameState::load();
}

BaseSocial* SocialLearningState::createSocialActivity(const Zuq::Value& social)
{
    const std::string type = social["type"].asString();
    BaseSocial* activity = nullptr;
    if (type == "mood") {
        const std::string level =
            player && player->selLevel == 4 ? std::string("4.1") : social["logging_level"].asString();
        activity = new SocialMood(level, social["logging_question_id"].asString(), activityFile);
    } else if (type == "joke") {
        activity = new SocialJoke();
    } else {
        // An unknown type prints a message and returns null, and begin then pops the state.
        std::fprintf(stderr, "%s%s\n", INCORRECT_TYPE, type.c_str());
        return nullptr;
    }

    // Every shared pointer is set before loadPuppies and loadData, since SocialJoke::loadData uses
    // the scene manager, UI root, UI manager, camera and friend puppy.
    activity->sceneRoot = sceneRoot;
    activity->uiRoot = uiRoot;
    activity->sceneManager = &sceneManager;
    activity->uiManager = &uiManager;
    activity->audioPlayer = audioPlayer;
    activity->camera = camera;
    // leaveHook captures this, so the state must outlive the activity; exit and the destructor
    // delete the activity to keep it that way.
    activity->leaveHook = [this]() { popGameState(); };

    // The puppy name comes from the constructor's friendName, then from npc_puppy, and a random
    // NPC look is used when both are empty.
    const std::string name = friendName.empty() ? social["npc_puppy"].asString() : friendName;
    PuppyData look = name.empty() ? npcPuppies.getRandomPuppyData() : npcPuppies.getPuppyData(name);
    look.dropUnsafeNames();
    activity->loadPuppies(look);

    for (const PuppyPtr& puppy : {activity->playerPuppy, activity->friendPuppy}) {
        // Puppies without a path, or missing puppies, are skipped.
        if (puppy && puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
    }
    activity->loadData(social["data"]);
    if (activity->dataError) {
        // Unplayable content: leave as for an unknown type.
        activity->exit();
        // exit runs before delete so the activity can release what loadData attached, such as a
        // joke's question-mark button.
        delete activity;
        return nullptr;
    }
    return activity;
}

void SocialLearningState::begin()
{
    if (!socialActivity) {
        // Nothing to visit: leave before the walk-in.
        SnorvelGameState::begin();
        popGameState();
        return;
    }
    // The park ambience wav plays looped.
    audioPlayer->playWav(AMBIENCE, true);

    // This expects the activity to have a player puppy with an AI controller, since both are
    // dereferenced without checks.
    Puppy& puppy = *socialActivity->playerPuppy;
    PuppyAIController& brain = *puppy.aiController;
    brain.idleDelay = 10000;
    brain.addMoveController(&puppy, puppy.bezierPath, nullptr);
    puppy.addAnimationSequence(ANIM_RUN);
    brain.visitFriend();
    brain.setPath({Vector3<tFixed>(tFixed(-30), tFixed(20), tFixed(0))}, true, false);
    // Without a mover, no arrival ever fires, so introducing stays true and update never drives
    // the activity.
    if (brain.mover) {
        brain.mover->setSpeed(tFixed(50));
        brain.mover->setLookAt(Vector3<tFixed>(tFixed(0), tFixed(-20), tFixed(0)));
        brain.mover->arrivalEvent +=
            guard.bind<void, const ObjectPtr, SocialLearningState>(this, &SocialLearningState::playerArrivalCallback);
    }
    SnorvelGameState::begin();
}

void SocialLearningState::playerArrivalCallback(const ObjectPtr node)
{
    (void)node;
    // introducing turns false once the activity starts, so a second arrival does nothing.
    if (!socialActivity || !introducing) {
        return;
    }
    // This pops the run animation before the introduction.
    socialActivity->playerPuppy->popAnimation();
    introduceNPC();
}

void SocialLearningState::introduceNPC()
{
    const std::string name = socialActivity->friendPuppy ? socialActivity->friendPuppy->name : std::string();
    const int friendIndex = SnorvelPlayer::getNPCEnumFromName(name);
    // A name outside the ten has no slot: greeted as a first meeting.
    const bool known = friendIndex >= 0 && friendIndex < 10 && player && player->friendship[friendIndex] != 0;
    std::vector<std::string> list;
    // A first meeting plays one of three lines and then the name. A known friend with a joke
    // starts the joke at once with no line here, because SocialJoke::start plays its own intro.
    // Any other known friend gets one of five lines, the name and a half second of silence.
    if (!known) {
        list.push_back(FIRST_MEETING[mod(Random::next(), 3)]);
        list.push_back(nameAudioMap.getKeyValue(name));
    } else if (socialActivity->kind == BaseSocial::JOKE) {
        // introducing is cleared before start, so update starts driving the joke from the next
        // frame.
        introducing = false;
        socialActivity->start();
        return;
    } else {
        list.push_back(KNOWN_FRIEND[mod(Random::next(), 5)]);
        list.push_back(nameAudioMap.getKeyValue(name));
        list.push_back("half_second_silence.ogg");
    }
    audioPlayer->playSpeechList(list, guard.bind(this, &SocialLearningState::introAudioCallback));
}

void SocialLearningState::introAudioCallback(const AudioEventArgs& args)
{
    // STOPPED is accepted as well, so an introduction that is cut short still starts the activity.
    if (args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) {
        return;
    }
    if (introducing && socialActivity) {
        introducing = false;
        socialActivity->start();
    }
}

void SocialLearningState::update(unsigned int now)
{
    // The activity is updated only after the introduction has handed over.
    if (!introducing && socialActivity) {
        socialActivity->update(now);
    }
    SnorvelGameState::update(now);
}

void SocialLearningState::processButtonEvent(const Quendral::Kavo::tButtonData2& button)
{
    if (socialActivity) {
        socialActivity->processButtonEvent(button);
    }
    // Bit 0x100 pops the state whatever the activity is doing, after the activity has seen the
    // button.
    if (button.buttonState & 0x100) {
        popGameState();
    }
}

void SocialLearningState::socialActivityFinishedCallback(VOID)
{
    // closed stops a second finished from rewarding twice; with no player, nothing is awarded and
    // the state is not popped here.
    if (closed || !player) {
        return;
    }
    closed = true;
    const std::string name =
        socialActivity && socialActivity->friendPuppy ? socialActivity->friendPuppy->name : std::string();
    const int friendIndex = SnorvelPlayer::getNPCEnumFromName(name);
    // A name outside the ten raises nothing and sets no flag.
    if (friendIndex >= 0 && friendIndex < 10) {
        int32_t& value = player->friendship[friendIndex];
        // The value is capped at 100, so 95 becomes 100 and flags a joke. Values stepping by 10
        // from a multiple of 10 land exactly on 30, 60 and 100.
        value = std::min(value + 10, 100);
        if (value == 30 || value == 60 || value == 100) {
            player->jokePending[friendIndex] = 1;
        }
    }

    int friends = 0;
    int bestFriends = 0;
    // friends counts every nonzero slot, and bestFriends counts slots that have reached 100.
    for (int32_t value : player->friendship) {
        friends += value != 0 ? 1 : 0;
        bestFriends += value > 99 ? 1 : 0;
    }
    // The streak and earnings are read once, before any badge is unlocked.
    const int32_t streak = player->socialFirstTryStreak;
    const int32_t earned = player->moneyEarned;
    for (BadgeName::Type badge : CLOSING_BADGES) {
        // Badges already held are skipped, so each one unlocks at most once.
        if (player->hasBadge(badge)) {
            continue;
        }
        bool earnedNow = false;
        switch (badge) {
        case BadgeName::TAIL_WAGGER:
            // The counts are tested with ==. Only this friend's value changes here, so friends
            // rises by at most one per visit, although a value capped at 100 adds one to
            // bestFriends only once.
            earnedNow = friends == 1;
            break;
        case BadgeName::BELOVED_BEAGLE:
            earnedNow = friends == 5;
            break;
        case BadgeName::POPULAR_POOCH:
            earnedNow = friends == 10;
            break;
        case BadgeName::WELL_LIKED:
            earnedNow = bestFriends == 1;
            break;
        case BadgeName::PUPPY_DARLING:
            earnedNow = bestFriends == 5;
            break;
        case BadgeName::PUPPY_IDOL:
            earnedNow = bestFriends == 10;
            break;
        case BadgeName::KEY_TO_THE_CITY:
            // This needs both DOUBLE_THE_FUN and PUPPY_IDOL, and PUPPY_IDOL is tested earlier in
            // the same pass.
            earnedNow = player->hasBadge(BadgeName::DOUBLE_THE_FUN) && player->hasBadge(BadgeName::PUPPY_IDOL);
            break;
        case BadgeName::PUPPY_HELPER:
            earnedNow = streak > 4;
            break;
        case BadgeName::KING_OF_COMPASSION:
            earnedNow = streak > 9;
            break;
        case BadgeName::DOGGIE_DOLLAR_DOG:
            earnedNow = earned >= 500;
            break;
        case BadgeName::RICH_POOCH:
            earnedNow = earned >= 1000;
            break;
        case BadgeName::PERFECT_SNORVEL:
            earnedNow = player->hasAllBadges();
            break;
        default:
            break;
        }
        if (earnedNow) {
            player->unlockBadge(badge);
            // Each badge unlocked in this pass opens its own achievement window.
            showAchievementWindow(player->getBadgeName(badge), false);
        }
    }
    popGameState();
}

void SocialLearningState::exit()
{
    // guard is disarmed first so that no bound callback runs while the activity is being torn
    // down.
    guard.disarm();
    if (socialActivity) {
        if (player) {
            // The first-visit tutorial is marked done only when an activity existed.
            player->tutorialsDone[Tutorials::FIRST_FRIEND_VISIT] = 1;
        }
        socialActivity->exit();
        delete socialActivity;
        socialActivity = nullptr;
    }
    SnorvelGameState::exit();
}

} // namespace Tolvane
