#ifndef SNORVEL_TESTS_CATALOGUEHOST_H
#define SNORVEL_TESTS_CATALOGUEHOST_H

// A game state that owns one catalogue window the way the shops and the house do:
// built and listed in load(), added to the UI root, shown as the active UI scene.
// Tests read the window's sounds through sfx() and speech().

#include "Shell/SnorvelGameState.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/UI/UIManager.h>

#include <CAudioKox.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class CatalogueHost : public Tolvane::SnorvelGameState {
public:
    CatalogueHost(int flags, std::string file, std::vector<std::string> names = {})
        : flags(flags), file(std::move(file)), names(std::move(names))
    {
    }

    void load() override
    {
        using namespace Tolvane;
        window.reset(new StoreWindow(&sceneManager, audioPlayer, flags, &uiManager));
        if (!file.empty()) {
            lastIndex = window->addItemsFromJSONEx(file, names);
        }
        window->updateVisibleButtons();
        uiRoot->addChild(window);
        uiManager.setActiveUIScene(window, true);
        SnorvelGameState::load();
    }

    void exit() override
    {
        window.reset();
        SnorvelGameState::exit();
    }

    // The sound effect that plays, "" for none.
    std::string sfx()
    {
        Quendral::Kavo::tAudioInfo info;
        if (audioPlayer->getSfxId() == Tolvane::AudioPlayer::NO_AUDIO ||
            !Tolvane::AudioPlayer::getInstance()->GetAudioInfo(audioPlayer->getSfxId(), &info)) {
            return "";
        }
        return info.path.substr(info.path.rfind('/') + 1);
    }
    std::vector<std::string> speech() { return audioPlayer->getSpeechList(); }
    void quiet()
    {
        audioPlayer->stopSpeech();
        audioPlayer->stopSfx();
    }

    int flags;
    std::string file;
    std::vector<std::string> names;
    int lastIndex = -100;
    Tolvane::StoreWindowPtr window;
};

// Writes a catalogue file into `folder` and returns its name relative to the title
// folder, as owners pass "data/food.json".
inline std::string writeCatalogue(const std::string& folder, const std::string& name, const std::string& json)
{
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::ofstream(path, std::ios::binary) << json;
    return std::filesystem::relative(path, Tolvane::System::getPath()).string();
}

#endif
