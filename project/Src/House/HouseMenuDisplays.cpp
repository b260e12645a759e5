// The piggy bank and the fridge: a pop-up with the amount in digit pictures while a
// sentence of clips says it.

#include "House/HouseMenu.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolvane {

namespace {

// Shows the player's coins or puppy points as a pop-up of digit sprites and speaks the same amount
// as a list of clips. piggyBankCallback and fridgeCallback clamp the value with displayable, call
// setNumberText for the pictures and spokenAmount for the clips, then hand the list to
// playSpeechList; their audio callbacks hide the pop-up and digits when playback ends. The piggy
// bank also adds a one-time explanation and a low-coin line, and the fridge queues a tutorial line
// after its amount while the house tutorial is not done. hundredsDigit, tensDigit and onesDigit
// are shared with the button code, which hides them on close.
typedef AudioPlayer::AudioEvent::MethodDelegate<HouseMenu> HouseDelegate;

// Digit images by digit value, loaded from house/.
const char* const numberFiles[10] = {"ds_00.png", "ds_01.png", "ds_02.png", "ds_03.png", "ds_04.png",
                                     "ds_05.png", "ds_06.png", "ds_07.png", "ds_08.png", "ds_09.png"};

// By digit count - 1: the hundreds, tens and ones positions.
const float piggyLocation[3][3][3] = {{{0, 205, 1}, {0, 205, 1}, {196, 205, 1}},
                                      {{0, 205, 1}, {190, 205, 1}, {202, 205, 1}},
                                      {{184, 205, 1}, {196, 205, 1}, {208, 205, 1}}};
// Same layout for the fridge: k 0 uses only the ones slot, k 1 the tens and ones, k 2 all three.
// Example: 47 on the fridge puts the tens at x 170 and the ones at 182.
const float fridgeLocation[3][3][3] = {{{0, 210, 1}, {0, 210, 1}, {176, 210, 1}},
                                       {{0, 210, 1}, {170, 210, 1}, {182, 210, 1}},
                                       {{164, 210, 1}, {176, 210, 1}, {188, 210, 1}}};

const char* const COINS_POPUP = "house/money_pop_up.png";
const char* const POINTS_POPUP = "house/point_popup.png";
const char* const YOU_HAVE = "WV2_BN0032.ogg";
const char* const AND = "WV2_BN0025.ogg";
const char* const COIN = "WV2_BN0044.ogg";
const char* const COINS = "WV2_BN0042.ogg";
const char* const POINTS = "WV2_BN0505.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const PIGGY_EXPLAINED = "WV2_BN1537.ogg";
const char* const FEW_COINS = "WV2_BN1346.ogg";
const char* const TUTORIAL_FRIDGE_LINE = "WV2_BN1499.ogg";

Vector3<tFixed> fixedOf(const float p[3])
{
    return Vector3<tFixed>(tFixed(p[0]), tFixed(p[1]), tFixed(p[2]));
}

// Saves hold 0..999; a value from elsewhere is brought into that range.
int displayable(int32_t value)
{
    // Example: -5 shows as 0 and 1200 as 999.
    return std::max<int32_t>(0, std::min<int32_t>(999, value));
}

} // namespace

// Indexed by spokenAmount: 0 to 20 directly, 20 + (tens - 2) for the tens from twenty, and 28 +
// (hundreds - 1) for the hundreds.
const char* const HouseMenu::numberSpeech[37] = {
    "WV2_BN0302.ogg",    "Q7BN_OT_01_2.ogg",  "Q7BN_OT_02_2.ogg",  "Q7BN_OT_03_2.ogg",  "Q7BN_OT_04_2.ogg",
    "Q7BN_OT_05_2.ogg",  "Q7BN_OT_06_2.ogg",  "Q7BN_OT_07_2.ogg",  "Q7BN_OT_08_2.ogg",  "Q7BN_OT_09_2.ogg",
    "Q7BN_OT_10_2.ogg",  "Q7BN_OT_11_2.ogg",  "Q7BN_OT_12_2.ogg",  "Q7BN_OT_13_2.ogg",  "Q7BN_OT_14_2.ogg",
    "Q7BN_OT_15_2.ogg",  "Q7BN_OT_16_2.ogg",  "Q7BN_OT_17_2.ogg",  "Q7BN_OT_18_2.ogg",  "Q7BN_OT_19_2.ogg",
    "Q7BN_OT_20_2.ogg",  "Q7BN_OT_30_2.ogg",  "Q7BN_OT_40_2.ogg",  "Q7BN_OT_50_2.ogg",  "Q7BN_OT_60_2.ogg",
    "Q7BN_OT_70_2.ogg",  "Q7BN_OT_80_2.ogg",  "Q7BN_OT_90_2.ogg",  "Q7BN_OT_100_2.ogg", "Q7BN_OT_200_2.ogg",
    "Q7BN_OT_300_2.ogg", "Q7BN_OT_400_2.ogg", "Q7BN_OT_500_2.ogg", "Q7BN_OT_600_2.ogg", "Q7BN_OT_700_2.ogg",
    "Q7BN_OT_800_2.ogg", "Q7BN_OT_900_2.ogg"};

void HouseMenu::InitCoins()
{
    coinsWindow.reset();
    // The pop-up is hidden until the piggy bank is pressed; a missing sprite leaves coinsWindow
    // empty and skips the rest.
    coinsWindow = sceneManager.getSprite(COINS_POPUP, PixelFormat::RGBA4444);
    if (!coinsWindow) {
        return;
    }
    setShown(coinsWindow, false);
    uiRoot->addChild(coinsWindow);
    coinsWindow->movePosition(Vector3<tFixed>(tFixed(103), tFixed(178), tFixed(0)));
}

void HouseMenu::InitPuppyPoints()
{
    pointsWindow.reset();
    // Unlike the coins pop-up, this one keeps its default position.
    pointsWindow = sceneManager.getSprite(POINTS_POPUP, PixelFormat::RGBA4444);
    if (!pointsWindow) {
        return;
    }
    setShown(pointsWindow, false);
    uiRoot->addChild(pointsWindow);
}

void HouseMenu::setNumberText(int value, bool fridge)
{
    value = displayable(value);
    // Old digits are taken off uiRoot first, so each call re-adds only the sprites it places.
    for (const SpritePtr& digit : {hundredsDigit, tensDigit, onesDigit}) {
        if (digit) {
            uiRoot->removeChild(digit);
        }
    }
    // k counts digits beyond the first: 305 gives k 2, 47 gives 1, 6 gives 0.
    int k = 0;
    if (value >= 100) {
        hundredsDigit.reset();
        hundredsDigit = sceneManager.getSprite(std::string("house/") + numberFiles[value / 100], PixelFormat::RGBA4444);
        setShown(hundredsDigit, true);
        k = 1;
    }
    if (value >= 10) {
        tensDigit.reset();
        tensDigit = sceneManager.getSprite(std::string("house/") + numberFiles[(value / 10) % 10], PixelFormat::RGBA4444);
        setShown(tensDigit, true);
        ++k;
    }
    onesDigit.reset();
    onesDigit = sceneManager.getSprite(std::string("house/") + numberFiles[value % 10], PixelFormat::RGBA4444);
    setShown(onesDigit, true);

    // row is the placement for this digit count, read by slot: hundreds, tens, ones.
    const float(*row)[3] = fridge ? fridgeLocation[k] : piggyLocation[k];
    const SpritePtr digits[3] = {hundredsDigit, tensDigit, onesDigit};
    for (int i = 0; i < 3; ++i) {
        if (digits[i]) {
            digits[i]->setPosition(fixedOf(row[i]));
            uiRoot->addChild(digits[i]);
        }
    }
}

// Example 345: hundreds clip numberSpeech[30], AND, tens numberSpeech[22], then numberSpeech[5].
// 200 gives only numberSpeech[29]; 0 gives numberSpeech[0].
std::vector<std::string> HouseMenu::spokenAmount(int n)
{
    n = displayable(n);
    std::vector<std::string> clips;
    if (n >= 100) {
        clips.push_back(numberSpeech[28 + (n - 100) / 100]);
        // AND is added only when something follows the hundreds.
        if (n % 100 != 0) {
            clips.push_back(AND);
        }
    }
    const int r = n % 100;
    if (r < 20) {
        // A zero remainder is silent unless the whole amount is 0.
        if (r != 0 || n == 0) {
            clips.push_back(numberSpeech[r]);
        }
    } else {
        clips.push_back(numberSpeech[20 + (r - 20) / 10]);
        if (n % 10 != 0) {
            clips.push_back(numberSpeech[n % 10]);
        }
    }
    return clips;
}

void HouseMenu::piggyBankCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // Only mode 7 with no box open opens the piggy bank; the hint sparkle is hidden even when the
    // press is refused.
    if (mode != 7 || anyBoxOpen() || player == nullptr) {
        refuse();
        return;
    }
    audioPlayer->playSfx(BaseAudio::SELECT);
    // The amount shown and spoken is clamped (a save may hold any value).
    const int coins = displayable(player->money);
    setShown(coinsWindow, true);
    setNumberText(coins, false);

    std::vector<std::string> list(1, YOU_HAVE);
    const std::vector<std::string> amount = spokenAmount(coins);
    list.insert(list.end(), amount.begin(), amount.end());
    // The singular clip is used only for exactly one coin.
    list.push_back(coins == 1 ? COIN : COINS);
    uint8_t& explained = player->tutorialsDone[Tutorials::PIGGY_BANK];
    // The explanation plays once per save; the few-coins line plays then and whenever the amount
    // is 4 or less.
    if (explained == 0) {
        list.push_back(HALF_SILENCE);
        list.push_back(PIGGY_EXPLAINED);
    }
    if (explained == 0 || coins <= 4) {
        list.push_back(HALF_SILENCE);
        list.push_back(FEW_COINS);
    }
    audioPlayer->playSpeechList(list, new HouseDelegate(this, &HouseMenu::piggyBankAudioCallback));
    // Marked after the list is queued, so this press still hears the explanation.
    explained = 1;
}

void HouseMenu::piggyBankAudioCallback(const AudioEventArgs& args)
{
    // Only a completed list hides the pop-up; a stopped one leaves it to the close key.
    if (args.kind != AudioEventArgs::COMPLETED || !sceneReady()) {
        return;
    }
    setShown(coinsWindow, false);
    setShown(hundredsDigit, false);
    setShown(tensDigit, false);
    setShown(onesDigit, false);
}

void HouseMenu::fridgeCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // The tutorial may open the fridge only at step 18, and not while its line is ending.
    const bool accepted = mode == 7 || (mode == 0 && tutorialStep == 18 && !tutorialLineEnding());
    if (!accepted || anyBoxOpen() || player == nullptr) {
        refuse();
        return;
    }
    audioPlayer->playSfx(BaseAudio::SELECT);
    const int points = displayable(player->puppyPoints);
    std::vector<std::string> list(1, YOU_HAVE);
    const std::vector<std::string> amount = spokenAmount(points);
    list.insert(list.end(), amount.begin(), amount.end());
    list.push_back(POINTS);
    audioPlayer->playSpeechList(list, new HouseDelegate(this, &HouseMenu::fridgeAudioCallback));
    setShown(pointsWindow, true);
    // Clamped as spoken (the raw value could index past the digit table).
    setNumberText(points, true);
    if (player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] == 0) {
        setShown(hintSparkle, false);
    }
}

void HouseMenu::fridgeAudioCallback(const AudioEventArgs& args)
{
    // Unlike the piggy bank, a stopped list also hides the pop-up and moves on.
    if ((args.kind != AudioEventArgs::COMPLETED && args.kind != AudioEventArgs::STOPPED) || !sceneReady()) {
        return;
    }
    setShown(pointsWindow, false);
    setShown(hundredsDigit, false);
    setShown(tensDigit, false);
    setShown(onesDigit, false);
    // While the house tutorial is unfinished, the silence clip and the next tutorial line follow,
    // reported to introAudioCallback.
    if (player != nullptr && player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] == 0) {
        std::vector<std::string> list = {HALF_SILENCE, TUTORIAL_FRIDGE_LINE};
        audioPlayer->playSpeechList(list, new HouseDelegate(this, &HouseMenu::introAudioCallback));
    }
}

} // namespace Tolvane
