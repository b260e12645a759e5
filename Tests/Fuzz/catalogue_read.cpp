// Reads arbitrary bytes as a catalogue file into a store window, then pages through
// it, chooses every tile, tries to buy each, answers the dialog and removes tiles.
// Checks that prices stay 0-999, coins 0-999 and store indexes dense.
// Seeds: the sample title's eight catalogue files (Tools/sampletitle).
//
// While fuzzing, an input runs in the one window kind its bytes pick (a checksum, so
// the seeds stay plain catalogue files and every kind is reached across inputs); the
// replay, which never calls LLVMFuzzerInitialize, runs every input in every kind.
// Each kind starts from the same player, audio player and draws either way, so an
// input found while fuzzing fails the same way in the replay.
//
// What does not depend on the input is made once: the windows (frames, buy dialogs,
// fonts, sparkle), the title's images and the simulated audio module, which reads
// each sound file's length once; the platform parses the input once for all windows.
// Before each input every window is put back as it was built and given the input's
// own scene manager, player, audio player and UI manager, so an input runs the same
// way whatever ran before it.

#include "FuzzDraws.h"
#include "FuzzScratch.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Foundation/Transform.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/UI/UIManager.h>

#include <CAudioKox.h>
#include <CKernelKox.h>
#include <CSystemData.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const int KINDS[] = {0x402, 0x801, 0x1001, 0x600, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100, 0x40};
const size_t KIND_COUNT = sizeof(KINDS) / sizeof(KINDS[0]);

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
        // A clock that stands still: no sound ends part-way through an input.
        Quendral::Kavo::CKernelKox::EnableVirtualClock(true);
        name = std::filesystem::relative(FuzzScratch::folder() + "catalogue.json", Tolvane::System::getPath()).string();
    }
    return name;
}

typedef std::vector<std::pair<std::string, Tolvane::TexturePtr>> Images;

// Every image of the title, decoded once and converted as the windows show them.
// Each input gets a scene manager of its own (the scenes its file names must not
// outlive it), which finds these in its cache instead of decoding the sheets again.
const Images& titleImages()
{
    static const Images* images = [] {
        Images* all = new Images();
        const std::filesystem::path folder = Tolvane::System::getPath() + "images/";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".png") {
                continue;
            }
            Tolvane::TexturePtr texture = Tolvane::Texture::fromFile(entry.path().string());
            if (texture) {
                texture->convertTo(Tolvane::PixelFormat::RGBA4444);
                all->emplace_back(entry.path().lexically_relative(folder).string(), texture);
            }
        }
        return all;
    }();
    return *images;
}

// The profile every input starts from: some of everything.
boost::shared_ptr<Tolvane::SnorvelPlayer> newPlayer()
{
    boost::shared_ptr<Tolvane::SnorvelPlayer> player(new Tolvane::SnorvelPlayer());
    player->onNew();
    player->onReset();
    player->money = 40;
    player->badges[2] = 1;
    player->microDownloadSwitches[1] = 0;
    player->microDownloadSwitches[2] = 1;
    return player;
}

// A window built once, with what an input changes of its nodes as it was built.
struct BuiltWindow {
    Tolvane::StoreWindowPtr window;
    std::vector<std::pair<Tolvane::Spatial*, Tolvane::CullingMode::Type>> shown;
    std::vector<std::pair<Tolvane::Spatial*, Tolvane::Transform>> placed;
};

void record(Tolvane::Spatial* node, BuiltWindow& built)
{
    built.shown.emplace_back(node, node->cullMode);
    built.placed.emplace_back(node, node->localTransform);
    if (Tolvane::Node* parent = Tolvane::typeCast<Tolvane::Node>(node)) {
        for (const Tolvane::SpatialPtr& child : parent->children) {
            if (child) {
                record(child.get(), built);
            }
        }
    }
}

// One window of every kind, built from a scene manager of their own that no input
// reaches.  Never freed: nothing is torn down while the process exits.
std::vector<BuiltWindow>& builtWindows()
{
    static Tolvane::SceneManager* scene = new Tolvane::SceneManager(Tolvane::System::getPath());
    static std::vector<BuiltWindow>* windows = [] {
        using namespace Tolvane;
        boost::shared_ptr<SnorvelPlayer> previous = SnorvelPlayer::currentPlayer;
        SnorvelPlayer::setCurrentPlayerData(newPlayer());
        auto* all = new std::vector<BuiltWindow>(KIND_COUNT);
        for (size_t k = 0; k < KIND_COUNT; ++k) {
            BuiltWindow& built = (*all)[k];
            built.window.reset(new StoreWindow(scene, nullptr, KINDS[k], nullptr));
            record(built.window.get(), built);
        }
        SnorvelPlayer::setCurrentPlayerData(previous);
        return all;
    }();
    return *windows;
}

// Puts the window back as it was built and gives it this input's services.  (The
// coin text is only ever written: each write draws it anew.)
void prepare(BuiltWindow& built, Tolvane::SceneManager& scene, Tolvane::AudioPlayer& audio, Tolvane::UIManager& ui,
             Tolvane::SnorvelPlayer& player)
{
    for (const auto& node : built.shown) {
        node.first->cullMode = node.second;
    }
    for (const auto& node : built.placed) {
        node.first->localTransform = node.second;
    }
    Tolvane::StoreWindow& window = *built.window;
    window.sceneManager = &scene;
    window.audioPlayer = &audio;
    window.uiManager = &ui;
    window.playerData = &player;
    window.itemContainer->items.clear();
    window.numItems = 0;
    window.firstVisibleColumn = 0;
    window.itemsClicked = 0;
    window.resetNumClicksForFlavorSpeech();
}

void exercise(const Tolvane::StoreWindowPtr& window, Tolvane::UIManager& ui, Tolvane::SnorvelPlayer& player)
{
    using namespace Tolvane;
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
}

// Set by libFuzzer before fuzzing: one kind per input.
bool oneKindPerInput = false;

// The kind an input runs in while fuzzing.
size_t kindOf(const uint8_t* data, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        sum = sum * 31u + data[i];
    }
    return sum % KIND_COUNT;
}

// One window with a fresh player, audio player and draws.
void runKind(BuiltWindow& built, Tolvane::SceneManager& scene, const uint8_t* data, size_t size)
{
    using namespace Tolvane;
    seedDrawsFromInput(data, size);
    boost::shared_ptr<SnorvelPlayer> previous = SnorvelPlayer::currentPlayer;
    boost::shared_ptr<SnorvelPlayer> player = newPlayer();
    SnorvelPlayer::setCurrentPlayerData(player);
    {
        AudioPlayer audio;
        UIManager ui;
        prepare(built, scene, audio, ui, *player);
        exercise(built.window, ui, *player);
        // The tiles stay in the item node after being taken out of the store.
        built.window->itemNode->removeAllChildren();
        audio.stopAllAudio();
    }
    SnorvelPlayer::setCurrentPlayerData(previous);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oneKindPerInput = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tolvane;
    const FuzzScratch::ForgetInputFiles forget;
    const std::string& name = scratchName();
    {
        std::ofstream out(System::getPath() + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static bool ready = [] {
        titleImages();
        builtWindows();
        // One audio module for every input (nothing plays in it between inputs), let go
        // at exit before anything set up ahead of it is torn down.
        AudioPlayer::getInstance();
        std::atexit(AudioPlayer::releaseInstance);
        return true;
    }();
    (void)ready;
    std::vector<BuiltWindow>& windows = builtWindows();

    // The scenes a window loads for itself come first, as when it is built.
    SceneManager scene(System::getPath());
    for (const auto& image : titleImages()) {
        scene.addManagedTexture(image.first, image.second);
    }
    scene.addSceneInfo("store_menu");
    scene.addSceneInfo("anim2d");

    if (oneKindPerInput) {
        runKind(windows[kindOf(data, size)], scene, data, size);
    } else {
        for (BuiltWindow& built : windows) {
            runKind(built, scene, data, size);
        }
    }
    MissingAssets::clear(); // names from the data would pile up
    return 0;
}
