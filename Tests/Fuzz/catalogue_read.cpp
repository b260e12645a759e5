// Reads arbitrary bytes as a catalogue file into a window of every kind, then pages
// through it, chooses every tile, tries to buy each, answers the dialog and removes
// tiles.  Checks that prices stay 0-999, coins 0-999 and store indexes dense.
// Seeds: the sample title's eight catalogue files (Tools/sampletitle).

#include "FuzzScratch.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/UI/UIManager.h>

#include <CAudioKox.h>
#include <CSystemData.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int KINDS[] = {0x402, 0x801, 0x1001, 0x600, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100, 0x40};

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// The title folder (the sample title unless a test set one) and the scratch file's
// name relative to it.
const std::string& scratchName()
{
    static std::string name;
    if (name.empty()) {
        if (CSystemData::Instance()->GetCurrentTitlePath().raw().empty()) {
            CSystemData::Instance()->SetCurrentTitlePath(TOLVANE_BUILD_DIR "/SampleTitle/");
        }
        Quendral::Kavo::CAudioKox::SetDefaultBackend(Quendral::Kavo::CAudioKox::kBackendSimulated);
        name = std::filesystem::relative(FuzzScratch::folder() + "catalogue.json", Tolvane::System::getPath()).string();
    }
    return name;
}

void exercise(int kind, Tolvane::SceneManager& scene, Tolvane::AudioPlayer& audio, Tolvane::SnorvelPlayer& player)
{
    using namespace Tolvane;
    UIManager ui;
    StoreWindowPtr window(new StoreWindow(&scene, &audio, kind, &ui));
    const std::vector<std::string> names = {"Beagle", "kibble", "", "red_ball"};
    window->addItemsFromJSONEx(scratchName(), names);
    window->updateVisibleButtons();
    ui.setActiveUIScene(window, true);

    std::vector<InventoryItemPtr> tiles;
    for (const NodePtr& node : window->itemContainer->items) {
        InventoryItemPtr item = typeCast<InventoryItem>(node);
        check(item && item->price >= 0 && item->price <= 999);
        check(item->storeIndex == static_cast<int>(tiles.size()));
        tiles.push_back(item);
    }
    check(window->numItems == static_cast<int>(tiles.size()));
    // A few tiles are enough to reach every path.
    const size_t limit = tiles.size() < 12 ? tiles.size() : 12;
    for (size_t i = 0; i < limit; ++i) {
        window->scrollRight();
        tiles[i]->onPress(1, 1);
        tiles[i]->onRelease(1, 1);
        window->onBuyPressed(UIEventArgs(1, 1, window->buyButton.get()));
        if (window->buyDialog) {
            window->buyConfirmationDialogCallback(
                DialogEventArgs(i % 3 == 0 ? DialogEventArgs::NO : DialogEventArgs::YES));
        }
        check(player.money >= 0 && player.money <= 999);
        window->getAudioString(static_cast<int>(i));
    }
    window->onPiggyBankPressed(UIEventArgs(1, 1, nullptr));
    window->refreshMoney();
    window->sparkleBuyButton(true);
    window->scrollLeft();
    if (window->removeButton) {
        window->removeButton->onRelease(1, 1);
    }
    while (window->numItems > 0) {
        window->removeItemFromStore(window->numItems / 2);
    }
    window->onExitPressed(UIEventArgs(1, 1, nullptr));
    audio.stopAllAudio();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tolvane;
    const std::string& name = scratchName();
    {
        std::ofstream out(System::getPath() + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SceneManager scene(System::getPath());

    // A profile of our own with some of everything, put back afterwards.
    boost::shared_ptr<SnorvelPlayer> previous = SnorvelPlayer::currentPlayer;
    boost::shared_ptr<SnorvelPlayer> player(new SnorvelPlayer());
    player->onNew();
    player->onReset();
    player->money = 40;
    player->badges[2] = 1;
    player->microDownloadSwitches[1] = 0;
    player->microDownloadSwitches[2] = 1;
    SnorvelPlayer::setCurrentPlayerData(player);
    {
        AudioPlayer audio;
        for (int kind : KINDS) {
            exercise(kind, scene, audio, *player);
        }
    }
    // The simulated module must not outlive the platform clock at exit.
    AudioPlayer::releaseInstance();
    SnorvelPlayer::setCurrentPlayerData(previous);
    return 0;
}
