/*
 * Shows the friends in a scrolling window of rows; each row has a button, a portrait holder, a paw
 * meter and a name, filled from the friend at topIndex plus the row. load builds the popup hidden,
 * and LoadMenu wires the arrows, rows, exit button and slider to callbacks. open swaps in the
 * window's UI scene, and close restores the one open saved. Arrows, the slider and the up and down
 * buttons move topIndex or highlightIndex and refresh the rows. A row press or select plays that
 * friend's callout.
 */
#include "Windows/FriendsListWindow.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/UIManager.h>

#include <algorithm>
#include <string>

namespace Tolvane {

// These three tables are indexed by friend, in the same order as playerData->friendship.
const char* const FriendsListWindow::npcFilenames[FRIEND_COUNT] = {
    "Cupcake", "Ginger", "Zoe", "Sadie", "Mona", "Max", "Charlie", "Lucky", "Sam", "Buddy",
};

const char* const FriendsListWindow::npcNamesToDisplay[FRIEND_COUNT] = {
    "CUPCAKE", "GINGER", "ZOE", "SADIE", "MONA", "MAX", "CHARLIE", "LUCKY", "SAM", "BUDDY",
};

const char* const FriendsListWindow::FriendsCalloutAudioFilenames[FRIEND_COUNT] = {
    "WV2_BN0033.ogg", "WV2_BN0035.ogg", "WV2_BN0335.ogg", "WV2_BN0336.ogg", "WV2_BN0337.ogg",
    "WV2_BN0338.ogg", "WV2_BN0339.ogg", "WV2_BN0340.ogg", "WV2_BN0341.ogg", "WV2_BN0342.ogg",
};

namespace {

typedef UIBase::UIEvent::MethodDelegate<FriendsListWindow> UICallback;
typedef Event<void, float>::MethodDelegate<FriendsListWindow> SliderCallback;

const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const HINT_SPEECH = "WV2_BN0334.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const INTRO_SPEECH[2] = {"WV2_BN1543.ogg", "WV2_BN1544.ogg"};
const char* const FONT_FILE = "fonts/QebCurry.ttf";

const uint32_t SELECT_BIT = 0x10;
const uint32_t HINT_BIT = 0x200;
const uint32_t UP_BIT = 0x1;
const uint32_t DOWN_BIT = 0x2;
// Either bit 0x20 or bit 0x100 closes the window.
const uint32_t CLOSE_BITS = 0x120;

const float SLIDER_STEP = 0.14285715f; // one seventh

Vector3<tFixed> at(int x, int y)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0));
}

// Per row: the button and portrait holder, the paw meter, the name text.
const int ROW_BUTTON[3][2] = {{80, 145}, {85, 85}, {90, 25}};
// Row 0 has the largest y, and each following row sits 60 lower, in all three tables.
const int ROW_METER[3][2] = {{150, 140}, {150, 80}, {150, 20}};
const int ROW_TEXT[3][2] = {{215, 185}, {215, 125}, {215, 65}};

// A plain node with a BoundingRectangle as its world bound, used for the window scene and the
// portrait holders.
NodePtr newRectangleNode()
{
    NodePtr node(new Node());
    node->worldBound.reset(new BoundingRectangle());
    return node;
}

} // namespace

// playerData is read once here; if it is null, the meters stay empty, every row shows a question
// mark and the tutorial flag is never set.
FriendsListWindow::FriendsListWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer, UIManager& uiManager)
    : sceneManager(sceneManager), audioPlayer(audioPlayer), uiManager(uiManager),
      playerData(SnorvelPlayer::getCurrentPlayerData()), topIndex(0), highlightIndex(0)
{
}

FriendsListWindow::~FriendsListWindow()
{
    // Closing on destruction hands the UI manager back the scene saved by open.
    if (isVisible()) {
        close();
    }
}

void FriendsListWindow::load()
{
    sceneManager.addSceneInfo("housepopups");
    LoadMenu();
}

void FriendsListWindow::LoadMenu()
{
    // Children are added in order: background pictures, arrows, then per row the button, portrait,
    // meter and name, then exit and slider.
    uiScene = newRectangleNode();

    for (const char* name :
         {"housepopups/friends_base.png", "housepopups/friends_title.png", "housepopups/slider_bar.png"}) {
        uiScene->addChild(sceneManager.getSprite(name, PixelFormat::RGBA4444));
    }

    ButtonPtr topArrow = Button::create(sceneManager, "housepopups/arrow_top", false);
    topArrow->releaseEvent += new UICallback(this, &FriendsListWindow::ButtonReleasedCallback);
    // userData codes read by ButtonReleasedCallback: 0 for the top arrow, 1 for the bottom arrow,
    // and 2 plus the row for each row box.
    topArrow->userData = 0;
    ButtonPtr bottomArrow = Button::create(sceneManager, "housepopups/arrow_bottom", false);
    bottomArrow->releaseEvent += new UICallback(this, &FriendsListWindow::ButtonReleasedCallback);
    bottomArrow->userData = 1;
    uiScene->addChild(topArrow);
    uiScene->addChild(bottomArrow);

    FontPtr font = Font::fromFile(System::getPath() + FONT_FILE, 20);
    // Only a loaded font gets its space width set to 4.
    if (font) {
        font->spaceWidth = 4;
    }

    friendsItems.clear();
    for (int r = 0; r < VISIBLE_ROWS; ++r) {
        FriendsListItem item;
        item.button.reset(new Button(sceneManager.getSprite("housepopups/friend_box.png", PixelFormat::RGBA4444),
                                     sceneManager.getSprite("housepopups/friend_box.png", PixelFormat::RGBA4444),
                                     sceneManager.getSprite("housepopups/friend_box_hi.png", PixelFormat::RGBA4444)));
        item.button->releaseEvent += new UICallback(this, &FriendsListWindow::ButtonReleasedCallback);
        item.button->movePosition(at(ROW_BUTTON[r][0], ROW_BUTTON[r][1]));
        item.button->userData = 2 + r;
        uiScene->addChild(item.button);

        item.portrait = newRectangleNode();
        item.portrait->movePosition(at(ROW_BUTTON[r][0], ROW_BUTTON[r][1]));
        uiScene->addChild(item.portrait);

        item.meter =
            ProgressBar::create(sceneManager, "housepopups/paw_meter.png", "housepopups/paw_meter_", ".png", 10);
        item.meter->movePosition(at(ROW_METER[r][0], ROW_METER[r][1]));
        uiScene->addChild(item.meter);

        item.nameText.reset(new Text(font, 150, 40, ColorRGBA<unsigned char>(240, 240, 240, 255)));
        item.nameText->horizontalAlignment = 1;
        item.nameText->verticalAlignment = 1;
        // Row r first shows friend r; UpdateFriendsItems at the end rewrites it for topIndex.
        item.nameText->setText(npcNamesToDisplay[r]);
        item.nameText->setPosition(at(ROW_TEXT[r][0], ROW_TEXT[r][1]));
        uiScene->addChild(item.nameText);

        friendsItems.push_back(item);
    }

    ButtonPtr exitButton = Button::create(sceneManager, "housepopups/exit", false);
    exitButton->releaseEvent += new UICallback(this, &FriendsListWindow::ClosePopupCallback);
    uiScene->addChild(exitButton);

    SpritePtr knob = sceneManager.getSprite("housepopups/slider.png", PixelFormat::RGBA4444);
    SpritePtr knobPressed = sceneManager.getSprite("housepopups/slider.png", PixelFormat::RGBA4444);
    slider.reset(new Slider(knob, knobPressed));
    slider->setType(Slider::VERTICAL);
    slider->movePosition(at(289, 0));
    slider->setMinMax(39, 150);
    // Ratio 1.0 matches topIndex 0: SliderMovedCallback turns 1.0 into step 8, clamps it to
    // MAX_TOP_INDEX, and MAX_TOP_INDEX minus that is 0.
    slider->setRatio(1.0f);
    slider->moveEvent += new SliderCallback(this, &FriendsListWindow::SliderMovedCallback);
    uiScene->addChild(slider);

    // The scene is made active and the window is then hidden at once; open makes the scene active
    // again when shown.
    uiManager.setActiveUIScene(uiScene, true);
    addChild(uiScene);
    cullMode = CullingMode::ALWAYS;
    UpdateHighlight();
    UpdateFriendsItems();
}

void FriendsListWindow::open()
{
    // The scene that was active before opening is kept so close can restore it.
    previousUIScene = uiManager.activeUIScene;
    uiManager.setActiveUIScene(uiScene, true);
    cullMode = CullingMode::NEVER;
    // The tutorial flag is set before the intro plays, so the intro plays only on the first
    // opening for this player data.
    if (playerData != nullptr && playerData->tutorialsDone[Tutorials::FRIENDS_LIST] == 0) {
        playerData->tutorialsDone[Tutorials::FRIENDS_LIST] = 1;
        PlayIntroAudio();
    }
}

void FriendsListWindow::close()
{
    cullMode = CullingMode::ALWAYS;
    // Restored, then dropped, so the window keeps no reference to the previous scene.
    uiManager.setActiveUIScene(previousUIScene, true);
    previousUIScene.reset();
}

bool FriendsListWindow::isVisible() const
{
    // Visible means culling NEVER, which only open sets.
    return cullMode == CullingMode::NEVER;
}

void FriendsListWindow::update(unsigned int) {}

void FriendsListWindow::UpdateFriendsItems()
{
    for (int r = 0; r < static_cast<int>(friendsItems.size()); ++r) {
        const FriendsListItem& item = friendsItems[static_cast<size_t>(r)];
        const int i = topIndex + r;
        item.nameText->setText(npcNamesToDisplay[i]);

        // Friendship is read as a percent: 40 fills the meter to 0.4, and 0 or less shows the
        // question mark instead of the portrait.
        const int value = playerData != nullptr ? playerData->friendship[i] : 0;
        item.meter->SetPercentage(static_cast<float>(value) / 100.0f);

        SpritePtr picture;
        if (value <= 0) {
            picture = sceneManager.getSprite("housepopups/question_mark.png", PixelFormat::RGBA4444);
            if (picture) {
                // Only the question mark is offset, by (11, 9) inside the holder.
                picture->movePosition(at(11, 9));
            }
        } else {
            picture =
                sceneManager.getSprite(std::string("housepopups/") + npcFilenames[i] + ".png", PixelFormat::RGBA4444);
        }
        // The holder is emptied first, so one picture stays after repeated refreshes.
        item.portrait->removeAllChildren();
        item.portrait->addChild(picture);
    }
}

void FriendsListWindow::UpdateHighlight()
{
    for (int r = 0; r < static_cast<int>(friendsItems.size()); ++r) {
        if (r == highlightIndex) {
            friendsItems[static_cast<size_t>(r)].button->onHighlight();
        } else {
            friendsItems[static_cast<size_t>(r)].button->onUnHighlight();
        }
    }
}

void FriendsListWindow::scrollBy(int step)
{
    audioPlayer.playSfx(std::string(SELECT_SOUND));
    // Clamped to 0..MAX_TOP_INDEX, so an arrow at either end still plays the click but shows the
    // same rows.
    topIndex = std::min(std::max(topIndex + step, 0), MAX_TOP_INDEX);
    // The slider follows: at topIndex 0 the ratio is MAX_TOP_INDEX sevenths, and at MAX_TOP_INDEX
    // it is 0.
    slider->setRatio(static_cast<float>(MAX_TOP_INDEX - topIndex) * SLIDER_STEP);
    UpdateFriendsItems();
}

void FriendsListWindow::ScrollUp()
{
    scrollBy(-1);
}

void FriendsListWindow::ScrollDown()
{
    scrollBy(1);
}

void FriendsListWindow::SliderMovedCallback(float ratio)
{
    // The ratio is inverted into topIndex: 0.5 gives step 4, so topIndex is MAX_TOP_INDEX - 4 when
    // that is not negative. No click plays here.
    const int step = std::min(std::max(static_cast<int>(ratio * 8.0f), 0), MAX_TOP_INDEX);
    topIndex = MAX_TOP_INDEX - step;
    UpdateFriendsItems();
}

void FriendsListWindow::PlayAudioCallout(int row)
{
    audioPlayer.playSfx(std::string(SELECT_SOUND));
    // The callout belongs to the friend shown in the row, not to the row position.
    audioPlayer.playSpeech(FriendsCalloutAudioFilenames[topIndex + row]);
}

void FriendsListWindow::ButtonReleasedCallback(const UIEventArgs& args)
{
    if (args.sender == nullptr) {
        return;
    }
    switch (args.sender->userData) {
    case 0:
        ScrollUp();
        break;
    case 1:
        ScrollDown();
        break;
    case 2:
    case 3:
    case 4:
        // Codes 2 to 4 map to rows 0 to 2; the pressed row becomes the highlight and plays its
        // callout.
        highlightIndex = static_cast<int>(args.sender->userData) - 2;
        PlayAudioCallout(highlightIndex);
        UpdateHighlight();
        break;
    default:
        break;
    }
}

void FriendsListWindow::ClosePopupCallback(const UIEventArgs&)
{
    close();
}

void FriendsListWindow::PlayIntroAudio()
{
    audioPlayer.playSpeechList({INTRO_SPEECH[0], HALF_SILENCE, INTRO_SPEECH[1], HALF_SILENCE});
}

void FriendsListWindow::processButtonEvent(const Quendral::Kavo::tButtonData2& data)
{
    // Input is ignored while the window is hidden.
    if (cullMode == CullingMode::ALWAYS) {
        return;
    }
    const uint32_t mask = data.buttonState;
    // Only the first matching bit acts, in the order select, hint, up, down.
    if (mask & SELECT_BIT) {
        PlayAudioCallout(highlightIndex);
    } else if (mask & HINT_BIT) {
        audioPlayer.playSpeech(HINT_SPEECH);
    } else if (mask & UP_BIT) {
        // Up on the top row scrolls the list instead of moving the highlight; down on the last row
        // does the same downward.
        if (highlightIndex == 0) {
            ScrollUp();
        } else {
            --highlightIndex;
            UpdateHighlight();
        }
    } else if (mask & DOWN_BIT) {
        if (highlightIndex == VISIBLE_ROWS - 1) {
            ScrollDown();
        } else {
            ++highlightIndex;
            UpdateHighlight();
        }
    }
    // Checked apart from the chain, so a press with a close bit closes after any other action it
    // caused; speech is stopped first.
    if (mask & CLOSE_BITS) {
        audioPlayer.stopSpeech();
        close();
    }
}

void FriendsListWindow::KeyboardButtonReleaseCallback(const UIEventArgs&) {}

void FriendsListWindow::InstructionsCallback(const InstructionsEventArgs&) {}

} // namespace Tolvane
