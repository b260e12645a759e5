// StoreWindow: buying, the spoken price, the coin count and the piggy bank.

#include "Windows/StoreWindow.h"

#include "Progress/SnorvelPlayer.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/UI/UIManager.h>

#include <algorithm>

namespace Tolvane {

namespace {

const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const LIMIT_SOUND = "h_KROM_LimitSfx_6.ogg";
const char* const WRONG_SOUND = "h_KROM_WrongAnswerSfx_6.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const CASH_REGISTER = "Cash_Register_Sfx.ogg";
// Highest price appendPriceSpeech can say; at 999 its numberSpeech index reaches 36, the last
// entry.
const int MAX_COINS = 999;
// Category of food entries: buying one never marks its tile owned, so the same bag can be bought
// again.
const int FOOD_CATEGORY = 5;

} // namespace

// Index layout the code relies on: 0 to 19 for those values, 20 to 27 for the tens 20 to 90, 28 to
// 36 for the hundreds 100 to 900. Example, 245: index 29, the joining clip (45 is not 0), index
// 22, then index 5. For 100 only index 28 is added, for 13 only index 13, for 0 only index 0.
void StoreWindow::appendPriceSpeech(int p, std::vector<std::string>& list)
{
    if (p < 0 || p > MAX_COINS) {
        return;
    }
    if (p > 99) {
        list.push_back(numberSpeech[28 + (p - 100) / 100]);
        if (p % 100 > 0) {
            list.push_back("WV2_BN0025.ogg");
        }
    }
    const int c = p % 100;
    if (c > 19) {
        list.push_back(numberSpeech[20 + (c - 20) / 10]);
        // p % 10 equals c % 10 here, so a round ten such as 240 ends on the tens clip.
        if (p % 10 != 0) {
            list.push_back(numberSpeech[p % 10]);
        }
    } else if (c >= 1) {
        list.push_back(numberSpeech[c]);
    } else if (p == 0) {
        list.push_back(numberSpeech[0]);
    }
}

void StoreWindow::onBuyPressed(const UIEventArgs&)
{
    InventoryItem* item = getSelectedItem();
    // A missing or always-culled buy button means the choice can't be bought; the sounds tell the
    // case apart: nothing chosen, already owned, still locked, or else the last clip list.
    if (!buyButton || buyButton->cullMode == CullingMode::ALWAYS) {
        if (item == nullptr) {
            audioPlayer->playSfx(std::string(LIMIT_SOUND));
        } else if (item->owned) {
            audioPlayer->playSfx(std::string(LIMIT_SOUND));
            audioPlayer->playSpeech("WV2_BN1858.ogg");
        } else if (!item->unlocked) {
            audioPlayer->playSfx(std::string(LIMIT_SOUND));
            audioPlayer->playSpeech("WV2_BN0364.ogg");
        } else {
            audioPlayer->playSpeechList({WRONG_SOUND, "WV2_BN0451.ogg", HALF_SILENCE, "WV2_BN1358.ogg"});
        }
        return;
    }
    // Outside the shops the press reports the choice at once, even when it is null; no coins
    // change.
    if (!isShop()) {
        audioPlayer->playSfx(std::string(SELECT_SOUND));
        itemBoughtEvent(item);
        return;
    }
    if (item == nullptr) {
        // An enabled button with nothing chosen: nothing to ask about.
        audioPlayer->playSfx(std::string(LIMIT_SOUND));
        return;
    }
    // Clip order: select sound, the tile's callout, a pause, a lead clip, the spoken price, then a
    // closing clip.
    std::vector<std::string> list = {SELECT_SOUND, item->itemCallout, HALF_SILENCE, "WV2_BN0453.ogg"};
    appendPriceSpeech(item->price, list);
    list.push_back("WV2_BN0454.ogg");
    audioPlayer->playSpeechList(list);
    // The answer arrives in buyConfirmationDialogCallback; nothing is charged here.
    buyDialog->setAsActive(*uiManager, false);
}

// On YES in a shop the coins are checked again, then the price is taken and ownership recorded.
// Non-food tiles are marked sold. Food stays selectable, and the buttons turn off only when the
// same price can't be paid again: with 30 coins and price 12, the first buy leaves 18 and keeps
// them on, the second leaves 6 and turns them off. Any result other than YES or NO plays an empty
// list. Every path hands the active UI scene back to this window.
void StoreWindow::buyConfirmationDialogCallback(const DialogEventArgs& args)
{
    std::vector<std::string> list;
    if (args.result == DialogEventArgs::YES) {
        InventoryItem* item = getSelectedItem();
        if (isShop() && (item == nullptr || playerData == nullptr || coins() < item->price)) {
            // Too few coins (or nothing chosen): nothing is charged.
            audioPlayer->stopSpeech();
            audioPlayer->playSfx(std::string(LIMIT_SOUND));
            uiManager->setActiveUIScene(getSharedPointer(), false);
            return;
        }
        list = {CASH_REGISTER, HALF_SILENCE, "WV2_BN0455.ogg"};
        if (isShop()) {
            playerData->addCoins(-item->price);
            playerData->setOwnsItem(item->category, item->itemId, true);
            if (item->category != FOOD_CATEGORY) {
                item->owned = true;
            }
            if ((storeType & STORE_FOOD) == 0) {
                setItemStateToSold(item->storeIndex);
            } else if (coins() < item->price) {
                // The next bag is out of reach.
                enableBuyButtons(false);
                itemContainer->deselectAll();
            }
        }
        itemBoughtEvent(item);
    } else if (args.result == DialogEventArgs::NO) {
        list = {SELECT_SOUND, "WV2_BN0008.ogg"};
    }
    audioPlayer->playSpeechList(list);
    uiManager->setActiveUIScene(getSharedPointer(), false);
}

// The tile stays listed but loses its price text; only the first tile with that index changes.
void StoreWindow::setItemStateToSold(int storeIndex)
{
    itemContainer->deselectAll();
    if (isShop()) {
        enableBuyButtons(false);
    }
    for (const NodePtr& node : itemContainer->items) {
        InventoryItem* item = typeCast<InventoryItem>(node.get());
        if (item != nullptr && item->storeIndex == storeIndex) {
            item->removePrice();
            break;
        }
    }
}

void StoreWindow::refreshMoney()
{
    // Without the font there is no moneyText, so this does nothing.
    if (moneyText) {
        moneyText->setText(std::to_string(coins()));
    }
}

// Stops the buy-button sparkle, then speaks a lead clip and the count, one clip for exactly 1 coin
// and another otherwise, plus a pause and one more clip at 4 coins or fewer.
void StoreWindow::onPiggyBankPressed(const UIEventArgs&)
{
    sparkleBuyButton(false);
    const int n = coins();
    std::vector<std::string> list = {"WV2_BN0032.ogg"};
    SnorvelGameState::fillNumberAudioList(n, list);
    list.push_back(n == 1 ? "WV2_BN0044.ogg" : "WV2_BN0042.ogg");
    if (n <= 4) {
        list.push_back(HALF_SILENCE);
        list.push_back("WV2_BN1346.ogg");
    }
    audioPlayer->playSpeechList(list);
}

} // namespace Tolvane
