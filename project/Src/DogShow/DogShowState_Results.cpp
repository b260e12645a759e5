/*
 * Ends the show with the results ceremony. The constructor totals the stars of the three stages
 * and grants the prize coins. load then places the player on the podium by that total, puts the
 * two contestants in the other places in random order, and builds a hidden certificate that shows
 * the prize. update walks INTRO, THIRD_PLACE, SECOND_PLACE, FIRST_PLACE, OUTRO, SHOW_PRIZE and
 * LEAVE. Each step plays a speech list through speechStep and moves on when speechDoneCallback
 * clears speechPlaying; that callback also starts the celebration of the puppy being announced.
 * exit writes the player's saved outfit back into the profile.
 */
#include "DogShow/DogShowState_Results.h"

#include "Behaviour/PuppyAIController.h"
#include "DogShow/DogShowState.h"
#include "Progress/BadgeName.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/TrophyType.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"
#include "Shell/FixedPoint.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <KavoInputTypes.h>

#include <algorithm>
#include <iostream>

namespace Tolvane {

namespace {

typedef AudioPlayer::AudioEvent::MethodDelegate<DogShowState_Results> ResultsDelegate;

// A draw reduced unsigned, as the ceremony's tables are indexed.
unsigned draw(unsigned count)
{
    // Modulo reduction of the raw draw; count must not be 0.
    return static_cast<unsigned>(Random::next()) % count;
}

const char* const HALF_SILENCE = "half_second_silence.ogg";
const PuppyAnimSeqType IDLE = static_cast<PuppyAnimSeqType>(5);
const PuppyAnimSeqType BARK = static_cast<PuppyAnimSeqType>(20);
const PuppyAnimSeqType DANCE = static_cast<PuppyAnimSeqType>(45);
const PuppyAnimSeqType DANCE2 = static_cast<PuppyAnimSeqType>(46);
const PuppyAnimSeqType BACKFLIP = static_cast<PuppyAnimSeqType>(24);

} // namespace

// Indexed by the clamped star total 0-9. For example, 5 stars earn 15 dollars; fewer than 3 earn
// nothing, and addNumberToSpeechList has clips only for the non-zero amounts.
const int DogShowState_Results::PRIZE_DOLLARS[10] = {0, 0, 0, 10, 12, 15, 18, 20, 22, 25};
const Vector3<tFixed> DogShowState_Results::PUPPY_POSITION[3] = {at(-38, 69, 14), at(0, 69, 24), at(38, 69, 14)};
// Indexed by nameClip as podium entry + 1: index 0 is the player's puppy (-1), and 1-8 are file
// entries 0-7.
const char* const DogShowState_Results::PUPPY_NAMES[9] = {
    "WV2_DNA0007.ogg", "WV2_DNA0008.ogg", "WV2_DNA0009.ogg", "WV2_DNA0010.ogg", "WV2_DNA0011.ogg",
    "WV2_DNA0012.ogg", "WV2_DNA0013.ogg", "WV2_DNA0014.ogg", "WV2_DNA0015.ogg"};
const char* const DogShowState_Results::FONT_NUM[10] = {
    "shared/ds_00.png", "shared/ds_01.png", "shared/ds_02.png", "shared/ds_03.png", "shared/ds_04.png",
    "shared/ds_05.png", "shared/ds_06.png", "shared/ds_07.png", "shared/ds_08.png", "shared/ds_09.png"};
// drawOutfit draws from this table and the next two with counts of 30, 20 and 12, so each count
// must match its table's size.
const char* const DogShowState_Results::ALL_SHIRTS[30] = {
    "shirts/shirt_orange.png",        "shirts/shirt_cowboy.png",     "shirts/shirt_pirate.png",
    "shirts/shirt_baseball.png",      "shirts/shirt_jeanjacket.png", "shirts/shirt_red3.png",
    "shirts/shirt_yellow.png",        "shirts/shirt_green.png",      "shirts/shirt_blue.png",
    "shirts/shirt_purple.png",        "shirts/shirt_pink.png",       "shirts/shirt_white.png",
    "shirts/shirt_black.png",         "shirts/shirt_brown.png",      "shirts/shirt_sailor.png",
    "shirts/shirt_leatherjacket.png", "shirts/shirt_cardigan.png",   "shirts/shirt_royal.png",
    "shirts/shirt_dressshirt.png",    "shirts/shirt_polo.png",       "shirts/shirt_rugby.png",
    "shirts/shirt_pajama.png",        "shirts/shirt_jersey.png",     "shirts/shirt_hawaiian.png",
    "shirts/shirt_blazer.png",        "shirts/shirt_glitterblouse.png", "shirts/shirt_militaryjacket.png",
    "shirts/shirt_sweater.png",       "shirts/shirt_tanktop.png",    "shirts/shirt_rock.png"};
const char* const DogShowState_Results::ALL_HATS[20] = {
    "varrow/hats/sailor hat.VR2",   "varrow/hats/cowboy hat.VR2",      "varrow/hats/pirate scarf.VR2",
    "varrow/hats/baseball cap.VR2", "varrow/hats/tiara.VR2",           "varrow/hats/nurses cap.VR2",
    "varrow/hats/insect antenna.VR2", "varrow/hats/cub reporter hat.VR2", "varrow/hats/bowler hat.VR2",
    "varrow/hats/top hat.VR2",      "varrow/hats/beanie.VR2",          "varrow/hats/sun hat.VR2",
    "varrow/hats/fedora.VR2",       "varrow/hats/beret.VR2",           "varrow/hats/toupee.VR2",
    "varrow/hats/wig.VR2",          "varrow/hats/chefs hat.VR2",       "varrow/hats/crown.VR2",
    "varrow/hats/flower hat.VR2",   "varrow/hats/bunny_ears.VR2"};
const char* const DogShowState_Results::ALL_GLASSES[12] = {
    "varrow/glasses/oval_glasses.VR2",      "varrow/glasses/round_glasses.VR2",
    "varrow/glasses/square_glasses.VR2",    "varrow/glasses/pink_glasses.VR2",
    "varrow/glasses/red_glasses.VR2",       "varrow/glasses/huge_glasses.VR2",
    "varrow/glasses/rectangle_glasses.VR2", "varrow/glasses/yellow_glasses.VR2",
    "varrow/glasses/blue_glasses.VR2",      "varrow/glasses/eyepatch_glasses.VR2",
    "varrow/glasses/goggles_glasses.VR2",   "varrow/glasses/heart_glasses.VR2"};
// Indexed by place, 0 for first.
const char* const DogShowState_Results::TROPHY_SPRITES[3] = {
    "housepopups/trophy_1st.png", "housepopups/trophy_2nd.png", "housepopups/trophy_3rd.png"};
const char* const DogShowState_Results::MUSIC = "wv2_mus_DogShow.ogg";

// ---- construction: the prize ----

DogShowState_Results::DogShowState_Results(DogShowState& show)
    : dogShow(show), currentState(INTRO), subStep(0), stateTime(0), currentTime(0), speechPlaying(false),
      podium{-1, -1, -1}, playerPodiumPosition(PODIUM_FIRST), starTotal(0), prizeMoney(0), mathBonus(0)
{
    // Sums the stars of the three stages kept in the sequencer.
    for (int stage = 0; stage < DogShowState::STAGE_COUNT; ++stage) {
        starTotal += show.stageResults[stage];
    }
    // The results are kept within 0-3 each; the table index is held all the same.
    starTotal = std::min(std::max(starTotal, 0), 9);
    prizeMoney = PRIZE_DOLLARS[starTotal];
    // The bonus is paid only for 3 stars in stage 2; updateShowPrize makes the same test before
    // speaking it.
    mathBonus = show.stageResults[2] > 2 ? MATH_BONUS : 0;
    const int32_t total = prizeMoney + mathBonus;
    if (player != nullptr) {
        // Coins are granted when the stage is built, before load, so leaving the ceremony early
        // keeps them.
        player->addCoins(total);
    }
}

DogShowState_Results::~DogShowState_Results()
{
    prizeUnitsDigit.reset();
    prizeTensDigit.reset();
    certificate.reset();
    puppies.clear();
}

int DogShowState_Results::calcPlayersFinish() const
{
    // Example: 7 or more stars give 0 (first), 3 or fewer give 2 (third), and 4-6 give 1. These
    // are the same thresholds load uses.
    if (starTotal > 6) {
        return 0;
    }
    if (starTotal < 4) {
        return 2;
    }
    return 1;
}

// ---- lifecycle ----

void DogShowState_Results::enter()
{
    SnorvelGameState::enter();
}

void DogShowState_Results::load()
{
    sceneManager.addSceneInfo("dog_show");
    sceneManager.addSceneInfo("housepopups");
    sceneRoot->addChild(varrow_helper::loadStaticScene("varrow/dogshow/arena_environment.VR2"));

    // Place and trophy.
    int place;
    // For integers, starTotal <= 3 matches calcPlayersFinish's starTotal < 4.
    if (starTotal > 6) {
        playerPodiumPosition = PODIUM_FIRST;
        place = 0;
    } else if (starTotal <= 3) {
        playerPodiumPosition = PODIUM_THIRD;
        place = 2;
    } else {
        playerPodiumPosition = PODIUM_SECOND;
        place = 1;
    }
    if (player != nullptr) {
        player->incrementTrophiesEarned(static_cast<TrophyType::Type>(place));
    }
    std::cout << "Player Finish: " << place << std::endl;

    // Podium: the two contestants on the other places, in random order.
    const int r = static_cast<int>(draw(2));
    podium[playerPodiumPosition] = -1;
    podium[(playerPodiumPosition + 1) % 3] = dogShow.getNPCPuppyID(r);
    podium[(playerPodiumPosition + 2) % 3] = dogShow.getNPCPuppyID(1 - r);

    puppies.clear();
    for (int i = 0; i < 3; ++i) {
        PuppyPtr puppy;
        // -1 is the player's puppy, shown in the outfit chosen at dress-up; contestants get a
        // random outfit instead.
        if (podium[i] == -1) {
            if (player != nullptr) {
                puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, dogShow.activeSlot(), false, false,
                                               nullptr);
            }
            if (puppy) {
                if (puppy->aiController) {
                    puppy->aiController->dogShow();
                }
                dogShow.loadDressupClothes(puppy, sceneManager);
            }
        } else {
            puppy.reset(
                new Puppy(audioPlayer, sceneManager, camera, dogShow.getNPCPuppyData(podium[i]), false, nullptr));
            dressRandomly(puppy);
        }
        // Positions keep their index even without a puppy.
        puppies.push_back(puppy);
        if (!puppy) {
            continue;
        }
        puppy->setPosition(PUPPY_POSITION[i].x, PUPPY_POSITION[i].y, PUPPY_POSITION[i].z);
        puppy->setRotation(Quaternion<tFixed>::identity());
        puppy->setEyeMood(PuppyEyeEmotions::NORMAL);
        // Registers every sequence the ceremony uses: IDLE to rest in, and the three celebrations
        // speechDoneCallback pushes.
        for (PuppyAnimSeqType sequence : {IDLE, BARK, DANCE, DANCE2, BACKFLIP}) {
            puppy->addAnimationSequence(sequence);
        }
        puppy->pushAnimationSequence(IDLE, 0, tFixed(0), 0.0f);
        sceneRoot->addChild(puppy);
    }

    // The certificate, hidden until the prize step.
    certificate.reset(new Node());
    // ALWAYS keeps the certificate hidden until updateShowPrize switches it to NEVER.
    certificate->cullMode = CullingMode::ALWAYS;
    uiRoot->addChild(certificate);
    if (SpritePtr paper = sceneManager.getSprite("dog_show/certificate.png", PixelFormat::RGBA4444)) {
        certificate->addChild(paper);
    }
    if (SpritePtr trophy = sceneManager.getSprite(TROPHY_SPRITES[place], PixelFormat::RGBA4444)) {
        trophy->setPosition(at(132, 43, 0));
        certificate->addChild(trophy);
    }
    // The certificate shows the prize money plus the math bonus, while prizeSpeech speaks only the
    // prize money.
    setPrizeValue(prizeMoney + mathBonus);

    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        // A fixed camera pose facing the podium; the up vector is kept from the camera's current
        // one.
        eye = Vector3<tFixed>(raw(0x20CCCu), raw(0xFFAF3AE0u), raw(0x2B0000u));
        target = Vector3<tFixed>(raw(0x20CCCu), raw(0xAA1C29u), raw(0x3A122Du));
        camera->setLookAt(eye, target, up);
    }
    uiManager.setActiveUIScene(uiRoot, true);
    SnorvelGameState::load();
}

void DogShowState_Results::dressRandomly(const PuppyPtr& puppy)
{
    std::string glasses, hat, shirt;
    // The outfit is drawn before the null check, so a missing puppy still uses up its draws.
    drawOutfit(glasses, hat, shirt);
    if (!puppy) {
        return;
    }
    if (!glasses.empty()) {
        puppy->setGlasses(glasses);
    }
    if (!hat.empty()) {
        puppy->setHat(hat);
    }
    if (!shirt.empty()) {
        puppy->setShirt(sceneManager.getTexture(shirt));
    }
}

void DogShowState_Results::drawOutfit(std::string& glasses, std::string& hat, std::string& shirt)
{
    glasses.clear();
    hat.clear();
    shirt.clear();
    unsigned threshold;
    // Glasses come with 33 draws out of 100 (0-32). Each slot left bare raises the next slot's
    // threshold by 33. With glasses, the hat chance is 33 in 100, and the shirt chance is 33 with
    // a hat or 66 without. With no glasses, the hat chance is 66, and the shirt chance is 66 with
    // a hat or 99 without.
    if (draw(100) <= 32) {
        glasses = ALL_GLASSES[draw(12)];
        threshold = 33;
    } else {
        threshold = 66;
    }
    if (draw(100) < threshold) {
        hat = ALL_HATS[draw(20)];
    } else {
        threshold += 33;
    }
    if (draw(100) < threshold) {
        shirt = ALL_SHIRTS[draw(30)];
    }
}

void DogShowState_Results::setPrizeValue(const int& amount)
{
    // Takes the old digits off the certificate first, so a second call does not stack sprites.
    for (SpritePtr* digit : {&prizeTensDigit, &prizeUnitsDigit}) {
        if (*digit && certificate) {
            certificate->removeChild(*digit);
        }
        digit->reset();
    }
    // A negative amount turns into a large unsigned value, and like any value of 100 or more it
    // shows no digits. Example: 25 shows a "2" at x 193 and a "5" at x 207.
    const unsigned value = static_cast<unsigned>(amount);
    if (value <= 9) {
        prizeUnitsDigit = sceneManager.getSprite(FONT_NUM[value], PixelFormat::RGBA4444);
        if (prizeUnitsDigit) {
            prizeUnitsDigit->setPosition(at(198, 44, 1));
        }
    } else if (value <= 99) {
        prizeTensDigit = sceneManager.getSprite(FONT_NUM[value / 10], PixelFormat::RGBA4444);
        prizeUnitsDigit = sceneManager.getSprite(FONT_NUM[value % 10], PixelFormat::RGBA4444);
        if (prizeTensDigit) {
            prizeTensDigit->setPosition(at(193, 44, 1));
        }
        if (prizeUnitsDigit) {
            prizeUnitsDigit->setPosition(at(207, 44, 1));
        }
    }
    if (certificate) {
        for (const SpritePtr& digit : {prizeTensDigit, prizeUnitsDigit}) {
            if (digit) {
                certificate->addChild(digit);
            }
        }
    }
}

void DogShowState_Results::begin()
{
    if (audioPlayer != nullptr) {
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(MUSIC, true);
    }
    if (player != nullptr) {
        // Runs after the constructor has added the coins. The two badges unlock once moneyEarned
        // passes 499 and 999; each one unlocked opens an achievement window.
        const BadgeName::Type rich[2] = {static_cast<BadgeName::Type>(19), static_cast<BadgeName::Type>(20)};
        const int32_t limits[2] = {499, 999};
        for (int k = 0; k < 2; ++k) {
            if (!player->hasBadge(rich[k]) && player->moneyEarned > limits[k]) {
                player->unlockBadge(rich[k]);
                showAchievementWindow(player->getBadgeName(rich[k]), false);
            }
        }
        const BadgeName::Type perfect = static_cast<BadgeName::Type>(36);
        // This badge is checked after the money badges, so one they unlocked can count toward
        // hasAllBadges.
        if (!player->hasBadge(perfect) && player->hasAllBadges()) {
            player->unlockBadge(perfect);
            showAchievementWindow(player->getBadgeName(perfect), false);
        }
    }
    SnorvelGameState::begin();
}

void DogShowState_Results::exit()
{
    // Puts the player's pre-show outfit back into the profile, however the stage is left.
    dogShow.restoreOriginalClothes();
    SnorvelGameState::exit();
}

void DogShowState_Results::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (buttons.buttonState & 0x100) {
        // Setting quitShow makes the sequencer end the show after this pop.
        dogShow.quitShow = true;
        popGameState();
    }
}

// ---- the ceremony ----

void DogShowState_Results::update(unsigned int now)
{
    currentTime = now;
    switch (currentState) {
    case INTRO:
        updateIntro();
        break;
    case THIRD_PLACE:
        update3rdPlace();
        break;
    case SECOND_PLACE:
        update2ndPlace();
        break;
    case FIRST_PLACE:
        update1stPlace();
        break;
    case OUTRO:
        updateOutro();
        break;
    case SHOW_PRIZE:
        updateShowPrize();
        break;
    case LEAVE:
        popGameState();
        break;
    default:
        break;
    }
    SnorvelGameState::update(now);
}

void DogShowState_Results::setStep(int32_t step)
{
    // Each step starts at sub-step 0 with its own start time.
    currentState = step;
    stateTime = currentTime;
    subStep = 0;
}

void DogShowState_Results::speechStep(const std::vector<std::string>& list, int32_t successor)
{
    // Sub-step 0 starts the list once, and sub-step 1 waits for the callback. An empty list, or no
    // audio player, moves to the successor on the next update.
    if (subStep == 0) {
        if (!list.empty()) {
            speechPlaying = true;
            if (audioPlayer != nullptr) {
                audioPlayer->playSpeechList(list,
                                            new ResultsDelegate(this, &DogShowState_Results::speechDoneCallback));
            } else {
                speechPlaying = false;
            }
        }
        stateTime = currentTime;
        subStep = 1;
    } else if (subStep == 1 && !speechPlaying) {
        setStep(successor);
    }
}

std::string DogShowState_Results::nameClip(int32_t podiumEntry)
{
    // Example: the player's -1 gives clip 0, and entry 7 gives clip 8. Entry 8 or higher gives an
    // empty name, which placeSpeech leaves out.
    const int32_t index = podiumEntry + 1;
    return index >= 0 && index < 9 ? PUPPY_NAMES[index] : std::string();
}

std::vector<std::string> DogShowState_Results::placeSpeech(int32_t step) const
{
    static const char* const LEADS[3] = {"WV2_DNA0004.ogg", "WV2_DNA0005.ogg", "WV2_DNA0006.ogg"};
    static const int32_t POSITIONS[3] = {PODIUM_THIRD, PODIUM_SECOND, PODIUM_FIRST};
    // The step enum must keep THIRD_PLACE, SECOND_PLACE and FIRST_PLACE consecutive and in that
    // order, because k below is an offset into both tables.
    if (step < THIRD_PLACE || step > FIRST_PLACE) {
        return {};
    }
    const int k = step - THIRD_PLACE;
    std::vector<std::string> list = {LEADS[k], HALF_SILENCE};
    const std::string name = nameClip(podium[POSITIONS[k]]);
    if (!name.empty()) {
        list.push_back(name);
    }
    // First place gets big applause; the other two places get light applause.
    list.push_back(step == FIRST_PLACE ? "Big_Applause_Sfx.ogg" : "Light_Applause_Sfx.ogg");
    return list;
}

std::vector<std::string> DogShowState_Results::prizeSpeech() const
{
    std::vector<std::string> list;
    const char* closing;
    // The opening and closing clips depend on the player's place; the prize amount is spoken
    // between them.
    if (playerPodiumPosition == PODIUM_FIRST) {
        list.push_back("WV2_DNA0174.ogg");
        closing = "WV2_DNA0175.ogg";
    } else {
        list.push_back("WV2_DNA0171.ogg");
        closing = playerPodiumPosition == PODIUM_THIRD ? "WV2_DNA0172.ogg" : "WV2_DNA0173.ogg";
    }
    // Only prizeMoney is spoken here; a prize of 0 adds no clip.
    addNumberToSpeechList(prizeMoney, list);
    list.push_back(closing);
    return list;
}

std::vector<std::string> DogShowState_Results::bonusSpeech()
{
    return {HALF_SILENCE, "WV2_DNA0176.ogg", "WV2_DNA0055.ogg", "WV2_DNA0177.ogg"};
}

void DogShowState_Results::addNumberToSpeechList(int amount, std::vector<std::string>& list)
{
    // Each amount in PRIZE_DOLLARS above 0 has a case; 22 and 25 are each spoken as two clips.
    switch (amount) {
    case 10:
        list.push_back("WV2_DNA0055.ogg");
        break;
    case 12:
        list.push_back("WV2_DNA0057.ogg");
        break;
    case 15:
        list.push_back("WV2_DNA0060.ogg");
        break;
    case 18:
        list.push_back("WV2_DNA0063.ogg");
        break;
    case 20:
        list.push_back("WV2_DNA0065.ogg");
        break;
    case 22:
        list.push_back("WV2_DNA0065.ogg");
        list.push_back("WV2_DNA0047.ogg");
        break;
    case 25:
        list.push_back("WV2_DNA0065.ogg");
        list.push_back("WV2_DNA0050.ogg");
        break;
    default:
        break;
    }
}

void DogShowState_Results::updateIntro()
{
    speechStep({"WV2_DNA0003.ogg", HALF_SILENCE}, THIRD_PLACE);
}

void DogShowState_Results::update3rdPlace()
{
    speechStep(placeSpeech(THIRD_PLACE), SECOND_PLACE);
}

void DogShowState_Results::update2ndPlace()
{
    speechStep(placeSpeech(SECOND_PLACE), FIRST_PLACE);
}

void DogShowState_Results::update1stPlace()
{
    speechStep(placeSpeech(FIRST_PLACE), OUTRO);
}

void DogShowState_Results::updateOutro()
{
    speechStep(prizeSpeech(), SHOW_PRIZE);
}

void DogShowState_Results::updateShowPrize()
{
    // Sub-step 0 reveals the certificate and speaks the bonus only when one was paid. Sub-step 1
    // waits for the speech to finish, and sub-step 2 holds the certificate on screen.
    if (subStep == 0) {
        if (certificate) {
            certificate->cullMode = CullingMode::NEVER;
        }
        if (dogShow.stageResults[2] > 2) {
            speechPlaying = true;
            if (audioPlayer != nullptr) {
                audioPlayer->playSpeechList(bonusSpeech(),
                                            new ResultsDelegate(this, &DogShowState_Results::speechDoneCallback));
            } else {
                speechPlaying = false;
            }
        }
        stateTime = currentTime;
        subStep = 1;
    } else if (subStep == 1) {
        if (!speechPlaying) {
            subStep = 2;
            stateTime = currentTime;
        }
    } else if (subStep == 2) {
        // Strictly greater, so the certificate shows for just over PRIZE_SHOW_MS before the stage
        // leaves.
        if (currentTime - stateTime > PRIZE_SHOW_MS) {
            setStep(LEAVE);
        }
    }
}

void DogShowState_Results::speechDoneCallback(const AudioEventArgs& args)
{
    // The celebration starts only in the three place steps, on an event with index 0 that is not
    // STOPPED. It goes to the puppy at that podium position: 4 dances for third or second, one
    // backflip for first.
    if (args.index == 0 && args.kind != AudioEventArgs::STOPPED) {
        struct Celebration {
            int position;
            PuppyAnimSeqType sequence;
            int loops;
        };
        const Celebration* celebration = nullptr;
        static const Celebration THIRD = {PODIUM_THIRD, DANCE, 4};
        static const Celebration SECOND = {PODIUM_SECOND, DANCE2, 4};
        static const Celebration FIRST = {PODIUM_FIRST, BACKFLIP, 1};
        if (currentState == THIRD_PLACE) {
            celebration = &THIRD;
        } else if (currentState == SECOND_PLACE) {
            celebration = &SECOND;
        } else if (currentState == FIRST_PLACE) {
            celebration = &FIRST;
        }
        // The bounds and null check covers podium slots that were left without a puppy.
        if (celebration != nullptr && celebration->position < static_cast<int>(puppies.size()) &&
            puppies[celebration->position]) {
            puppies[celebration->position]->pushAnimationSequence(celebration->sequence, celebration->loops,
                                                                  tFixed(0), 0.0f);
        }
    }
    // As with the parade, only COMPLETED lets speechStep move on.
    if (args.kind == AudioEventArgs::COMPLETED) {
        speechPlaying = false;
    }
}

} // namespace Tolvane
