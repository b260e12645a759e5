#ifndef SNORVEL_COLLECTIBLESCASEWINDOW_H
#define SNORVEL_COLLECTIBLESCASEWINDOW_H

#include "Dig/CollectibleCatalogue.h"

#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/InstructionsEventArgs.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class SceneManager;
class SnorvelPlayer;
class UIManager;

// The house's collectibles case: the forty collectibles three at a time (a found
// one as its picture, the others as a question mark), two arrows that scroll by
// one, and a spoken count per category when a slot is touched.  The owner
// constructs and loads it on its loading thread, adds it to its UI root, opens it
// from its case spot, passes button events while it is shown and closes it when
// leaving.  Closing marks the case seen in the player data (in memory).
//
// The counts are taken once, at construction; the pictures read the live found
// flags at load and on each scroll.  Open: cull mode 2; closed: cull mode 1.
class CollectiblesCaseWindow : public Node {
public:
    static const char* const (&COLLECTIBLE_IMAGES)[CollectibleCatalogue::COLLECTIBLE_COUNT];
    static const int32_t (&imageTypes)[CollectibleCatalogue::COLLECTIBLE_COUNT];

    static constexpr int SLOT_COUNT = 3;
    // The last first index: collectibles 37, 38, 39.
    static constexpr int LAST_FIRST_INDEX = CollectibleCatalogue::COLLECTIBLE_COUNT - SLOT_COUNT;
    static const char* const PICTURE_NAME;
    static const char* const QUESTION_MARK;

    CollectiblesCaseWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer, UIManager& uiManager);
    // Closes an open case first.
    ~CollectiblesCaseWindow() override;

    CollectiblesCaseWindow(const CollectiblesCaseWindow&) = delete;
    CollectiblesCaseWindow& operator=(const CollectiblesCaseWindow&) = delete;

    // Registers "housepopups" and builds the case, closed.
    void load();
    void LoadMenu();
    void open();
    void close();
    bool isVisible() const;
    void update(unsigned int now);
    // While open: 0x200 intro, 0x120 stop speech and close, 0x10 limit sound, each
    // tested on its own in that order.
    void processButtonEvent(const Quendral::Kavo::tButtonData2& data);

    void PlayIntroAudio();
    std::string GetCollectibleImage(int id) const;
    void UpdateImages();
    void UpdateArrows();

    void LeftArrowButtonReleasedCallback(const UIEventArgs& args);
    void RightArrowButtonReleasedCallback(const UIEventArgs& args);
    void ButtonPressedCallback(const UIEventArgs& args);
    void ButtonRolloffCallback(const UIEventArgs& args);
    void ButtonReleasedCallback(const UIEventArgs& args);
    void ClosePopupCallback(const UIEventArgs& args);
    void InstructionsCallback(const InstructionsEventArgs& args);

    void PlayAudioForButton(int slot);
    void PlayDinosaurBonesAudio();
    void PlayJewelAudio();
    void PlayStuffedAnimalsAudio();
    bool HasEarnedAnyCollectibles() const;
    // Adds the player's counts to the six counts (without clearing them first).
    void QueryNumberOfCollectiblesFound();

    // The slot picture ("trophy_sprite") of slot 0-2, or null.
    SpatialPtr slotPicture(int slot) const;

    SceneManager& sceneManager;
    AudioPlayer& audioPlayer;
    UIManager& uiManager;
    SnorvelPlayer* player;
    NodePtr previousScene;
    NodePtr caseRoot;
    bool slotPressed[SLOT_COUNT];
    int firstIndex;
    int bonesFound;
    int gemsFound;
    int stuffedFound;
    int bonesTotal;
    int gemsTotal;
    int stuffedTotal;
    ButtonPtr slots[SLOT_COUNT];
    std::vector<ButtonPtr> arrows;

private:
    // The clips of one category's count: the all-found clip alone, or "you have
    // found" n, found-one/several, pause, "you still need" m, missing-one/several.
    void playCountAudio(int found, int total, const char* const clips[5]);
    // The slot (0-2) a sender stores, or -1 for any other widget.
    int slotOf(const UIEventArgs& args) const;
};

typedef boost::shared_ptr<CollectiblesCaseWindow> CollectiblesCaseWindowPtr;

} // namespace Tolvane

#endif
