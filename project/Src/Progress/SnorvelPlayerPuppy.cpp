// The player's puppy of a save slot.

#include "Progress/SnorvelPlayer.h"

#include "Behaviour/PuppyAIController.h"
#include "Progress/FixedText.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Scene/SceneManager.h>

namespace Tolvane {

boost::shared_ptr<Puppy> SnorvelPlayer::getPlayerPuppy(AudioPlayer* audio, SceneManager& scenes,
                                                       boost::shared_ptr<Camera> camera, int slot, bool dressed,
                                                       bool houseMode, std::vector<PuppyAnimSeqType>* idles)
{
    // A bad slot asserts and returns an empty pointer instead of a puppy.
    if (slot < 0 || slot >= SLOTS) {
        Debug::assertion(false, "getPlayerPuppy: slot out of range");
        return boost::shared_ptr<Puppy>();
    }
    boost::shared_ptr<Puppy> puppy(new Puppy(audio, scenes, camera, houseMode, idles));

    const std::string body = FixedText::get(puppyBodies[slot]);
    const std::string ears = FixedText::get(puppyEars[slot]);
    const std::string tail = FixedText::get(puppyTails[slot]);
    // An empty field leaves the Puppy's own default part; body, ears and tail are set by file
    // name, while skin, eyes and shirt are fetched as textures through the scene manager.
    if (!body.empty()) {
        puppy->setBody(body);
    }
    if (!ears.empty()) {
        puppy->setEars(ears);
    }
    if (!tail.empty()) {
        puppy->setTail(tail);
    }

    const std::string puppyName = FixedText::get(puppyNames[slot]);
    if (!puppyName.empty()) {
        puppy->name = puppyName;
    }

    const std::string skin = FixedText::get(puppySkins[slot]);
    if (!skin.empty()) {
        puppy->setSkinTexture(scenes.getTexture(skin));
    }
    const std::string eyes = FixedText::get(puppyEyes[slot]);
    if (!eyes.empty()) {
        puppy->setEyesTexture(scenes.getTexture(eyes));
    }

    // Idles are set up after the looks and before any clothing is put on.
    puppy->initIdlesList();

    // Clothing is applied only when dressed is true, so an undressed puppy shows the slot's looks
    // without hat, glasses or shirt.
    if (dressed) {
        const std::string hat = FixedText::get(puppyHats[slot]);
        if (!hat.empty()) {
            puppy->setHat(hat);
        }
        const std::string glasses = FixedText::get(puppyGlasses[slot]);
        if (!glasses.empty()) {
            puppy->setGlasses(glasses);
        }
        const std::string shirt = FixedText::get(puppyShirts[slot]);
        if (!shirt.empty()) {
            puppy->setShirt(scenes.getTexture(shirt));
        }
    }

    // setPuppySize stores only 0-2, the values cast here.
    puppy->setSize(static_cast<Puppy::PuppySize>(puppySizes[slot]));

    // The needs controller is given needClocks[slot], so this puppy's needs run on the clock of
    // its own save slot.
    puppy->aiController->addNeedsController(puppy.get(), needClocks[slot], scenes, camera, houseMode);
    return puppy;
}

} // namespace Tolvane
