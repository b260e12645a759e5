/*
 * Sets up a developer screen with the badges catalogue window and a frames-per-second meter. load
 * registers the "sandbox" scene info, puts both under uiRoot, activates uiRoot and only then runs
 * the base load. The other lifecycle methods forward to SnorvelGameState unchanged.
 */
#include "Developer/PickerState.h"

#include "Developer/FPSMeter.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Scene/Node.h>

namespace Tolvane {

PickerState::PickerState() {}

PickerState::~PickerState()
{
    // Drops this state's own references, the window before the meter.
    catalogue.reset();
    meter.reset();
}

void PickerState::enter()
{
    SnorvelGameState::enter();
}

void PickerState::load()
{
    sceneManager.addSceneInfo("sandbox");

    meter.reset(new FPSMeter(true, 2.0f, getDefaultFont()));
    // The meter sits 100 units down the negative y axis from uiRoot's origin.
    meter->setPosition(Vector3<tFixed>(tFixed(0), tFixed(-100), tFixed(0)));
    uiRoot->addChild(meter);

    // The badges list; none of its events is connected.
    catalogue.reset(new StoreWindow(&sceneManager, audioPlayer, 0x100, &uiManager));
    catalogue->addItemsFromJSON("data/badges.json");
    catalogue->updateVisibleButtons();
    uiRoot->addChild(catalogue);

    // uiRoot, which now holds the window, is activated before the base load runs.
    uiManager.setActiveUIScene(uiRoot, true);
    SnorvelGameState::load();
}

void PickerState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void PickerState::begin()
{
    SnorvelGameState::begin();
}

void PickerState::exit()
{
    SnorvelGameState::exit();
}

void PickerState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    // Only bit 0x100 is tested; every other bit of the state is ignored.
    if (buttons.buttonState & 0x100) {
        popGameState();
    }
}

} // namespace Tolvane
