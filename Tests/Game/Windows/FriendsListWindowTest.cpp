// The friends list on a host state run headless on the virtual clock: rows read back
// from the scene, scrolling, the button words and the once-per-profile introduction.

#include "GameRun.h"
#include "HousePopUpHost.h"
#include "SpriteMatch.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/UI/UIManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// Friendship per friend, in the order of npcFilenames. The expected rows show one paw per ten
// points and a question-mark picture at zero: 30 gives 3 paws, 100 gives 10, and 0 gives "?".
const int FRIENDSHIP[10] = {0, 30, 100, 10, 0, 50, 70, 20, 90, 60};

// One row as the scene shows it, reduced to what the tests compare.
struct Row {
    std::string picture; // "?" for the question mark
    int paws;
    std::string name;
};

// Each test gets a fresh headless run with the host state pushed, and the friends window is
// reached through the host.
class FriendsListTest : public ::testing::Test {
protected:
    // The friendship values are written before the host is pushed and its first frame runs. The
    // layout test reads rows back without ever opening the window, so the values must already be
    // in place.
    void SetUp() override
    {
        for (int i = 0; i < 10; ++i) {
            run.player().friendship[i] = FRIENDSHIP[i];
        }
        // The host creates its pop-ups in load(), so friends exists only after the frame that
        // follows the push.
        host = run.push(new HousePopUpHost());
        run.frame();
        window = host->friends.get();
    }

    // Rebuilds row r from the scene graph. The picture is matched by texture and coordinates, the
    // paws by visibility, and the name by the label's text.
    Row row(int r)
    {
        const FriendsListWindow::FriendsListItem& item = window->friendsItems[static_cast<size_t>(r)];
        Row result;
        // The question mark goes first, so spriteName reports it before any friend's portrait.
        std::vector<std::string> names = {"housepopups/question_mark.png"};
        for (const char* friendName : FriendsListWindow::npcFilenames) {
            names.push_back(std::string("housepopups/") + friendName + ".png");
        }
        // A portrait node holds exactly one picture.
        EXPECT_EQ(item.portrait->getQuantity(), 1);
        SpatialPtr picture = item.portrait->getChild(0);
        std::string name = spriteName(picture, host->sceneManager, names);
        if (name == names[0]) {
            // The question mark sits (11, 9) away from where its sheet places it.
            SpritePtr plain = host->sceneManager.getSprite(names[0], PixelFormat::RGBA4444);
            // The offset is measured against a fresh sprite of the same name, since the sheet's
            // own placement is not zero.
            Vector3<tFixed> moved = picture->localTransform.translation - plain->localTransform.translation;
            EXPECT_EQ(moved, Vector3<tFixed>(tFixed(11), tFixed(9), tFixed(0)));
            result.picture = "?";
        } else if (!name.empty()) {
            // Strips the 12-character "housepopups/" prefix and the 4-character ".png" suffix. For
            // example, "housepopups/Ginger.png" has 22 characters and becomes substr(12, 6), which
            // is "Ginger".
            result.picture = name.substr(12, name.size() - 16);
        }
        result.paws = 0;
        // Meter children 1 to 10 are the paws; child 0 is not counted. A paw is shown unless
        // culled ALWAYS, and a null child counts as hidden.
        for (int k = 1; k <= 10; ++k) {
            SpatialPtr paw = item.meter->getChild(k);
            if (paw && paw->cullMode != CullingMode::ALWAYS) {
                // This catches a gap. If paw 3 shows while paw 2 is hidden, the count is 1 when k
                // is 3.
                EXPECT_EQ(result.paws, k - 1) << "paws fill from the first";
                ++result.paws;
            }
        }
        result.name = item.nameText->text;
        return result;
    }

    void expectRows(const std::vector<Row>& rows, const std::string& label)
    {
        // Three rows are visible at once, and the list has 10 friends.
        for (int r = 0; r < 3; ++r) {
            Row seen = row(r);
            EXPECT_EQ(seen.picture, rows[static_cast<size_t>(r)].picture) << label << " row " << r;
            EXPECT_EQ(seen.paws, rows[static_cast<size_t>(r)].paws) << label << " row " << r;
            EXPECT_EQ(seen.name, rows[static_cast<size_t>(r)].name) << label << " row " << r;
        }
    }

    // A row counts as highlighted only when its highlight geometry is forced visible with NEVER.
    bool highlighted(int r)
    {
        SpatialPtr hi = window->friendsItems[static_cast<size_t>(r)].button->highlightGeo;
        return hi && hi->cullMode == CullingMode::NEVER;
    }

    std::string speech() { return host->audioPlayer->getCurrentSpeechFile(); }

    // Opens past the introduction.
    void openQuietly()
    {
        window->open();
        host->audioPlayer->stopSpeech();
        host->audioPlayer->stopSfx();
    }

    // draw is switched off, so frames advance on the virtual clock without rendering. run is
    // declared before host and window, so it is built first.
    GameRun run{[] {
        GameRun::Options options;
        options.draw = false;
        return options;
    }()};
    HousePopUpHost* host = nullptr;
    FriendsListWindow* window = nullptr;
};

TEST_F(FriendsListTest, BuildsTheLayoutHiddenUnderItsOwnScene)
{
    // The window reports the type name of a plain node.
    EXPECT_STREQ(window->getType().getName(), "Tolvane.Node");
    ASSERT_EQ(window->getQuantity(), 1);
    NodePtr scene = window->uiScene;
    EXPECT_EQ(window->getChild(0), scene);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->cullMode, CullingMode::ALWAYS);
    // The host made its own scene active again after building.
    EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene);
    EXPECT_EQ(scene->cullMode, CullingMode::ALWAYS);

    // There are 19 children in order: base, title, slider bar, two arrows, four nodes for each of
    // three rows, the exit button at 17 and the slider at 18.
    ASSERT_EQ(scene->getQuantity(), 19);
    EXPECT_TRUE(showsSprite(scene->getChild(0), host->sceneManager, "housepopups/friends_base.png"));
    EXPECT_TRUE(showsSprite(scene->getChild(1), host->sceneManager, "housepopups/friends_title.png"));
    EXPECT_TRUE(showsSprite(scene->getChild(2), host->sceneManager, "housepopups/slider_bar.png"));
    // Tags: arrows 0 and 1, rows 2-4.
    const int tags[] = {0, 1};
    for (int i = 0; i < 2; ++i) {
        UIBasePtr arrow = typeCast<UIBase>(scene->getChild(3 + i));
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->userData, tags[i]);
    }
    const int rowPositions[3][2] = {{80, 145}, {85, 85}, {90, 25}};
    const int meterPositions[3][2] = {{150, 140}, {150, 80}, {150, 20}};
    const int textPositions[3][2] = {{215, 185}, {215, 125}, {215, 65}};
    ASSERT_EQ(window->friendsItems.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        const FriendsListWindow::FriendsListItem& item = window->friendsItems[static_cast<size_t>(r)];
        // Each row's button, portrait, meter and label sit together at 5 + 4r through 8 + 4r.
        EXPECT_EQ(scene->getChild(5 + 4 * r), item.button);
        EXPECT_EQ(scene->getChild(6 + 4 * r), item.portrait);
        EXPECT_EQ(scene->getChild(7 + 4 * r), item.meter);
        EXPECT_EQ(scene->getChild(8 + 4 * r), item.nameText);
        EXPECT_EQ(item.button->userData, 2 + r);
        auto at = [](const int p[2]) { return Vector3<tFixed>(tFixed(p[0]), tFixed(p[1]), tFixed(0)); };
        EXPECT_EQ(item.button->localTransform.translation, at(rowPositions[r]));
        EXPECT_EQ(item.portrait->localTransform.translation, at(rowPositions[r]));
        EXPECT_EQ(item.meter->localTransform.translation, at(meterPositions[r]));
        EXPECT_EQ(item.nameText->localTransform.translation, at(textPositions[r]));
        EXPECT_TRUE(showsSprite(item.button->releasedGeo, host->sceneManager, "housepopups/friend_box.png"));
        EXPECT_TRUE(showsSprite(item.button->pressedGeo, host->sceneManager, "housepopups/friend_box.png"));
        EXPECT_TRUE(showsSprite(item.button->highlightGeo, host->sceneManager, "housepopups/friend_box_hi.png"));
        EXPECT_EQ(item.nameText->width, 150);
        EXPECT_EQ(item.nameText->height, 40);
        EXPECT_EQ(item.nameText->horizontalAlignment, 1);
        EXPECT_EQ(item.nameText->verticalAlignment, 1);
        EXPECT_EQ(item.nameText->color, ColorRGBA<unsigned char>(240, 240, 240, 255));
        ASSERT_TRUE(item.nameText->font);
        EXPECT_EQ(item.nameText->font->spaceWidth, 4);
        EXPECT_EQ(item.nameText->font, window->friendsItems[0].nameText->font) << "one font for all rows";
        // Before any input, the highlight is on row 0.
        EXPECT_EQ(highlighted(r), r == 0);
    }
    EXPECT_EQ(scene->getChild(18), window->slider);
    EXPECT_EQ(window->slider->type, Slider::VERTICAL);
    EXPECT_EQ(window->slider->minimum, 39);
    EXPECT_EQ(window->slider->maximum, 150);
    // A ratio of 1 means the list is at the top, with topIndex 0.
    EXPECT_FLOAT_EQ(window->slider->getRatio(), 1.0f);
    EXPECT_EQ(window->slider->localTransform.translation, Vector3<tFixed>(tFixed(289), tFixed(150), tFixed(0)));
}

TEST_F(FriendsListTest, RowsShowPortraitsPawsAndNamesAndTheKnobFollowsTheArrows)
{
    expectRows({{"?", 0, "CUPCAKE"}, {"Ginger", 3, "GINGER"}, {"Zoe", 10, "ZOE"}}, "top 0");
    EXPECT_FLOAT_EQ(window->slider->getRatio(), 1.0f);

    openQuietly();
    UIBasePtr bottomArrow = typeCast<UIBase>(window->uiScene->getChild(4));
    // Each press and release of the bottom arrow scrolls one row.
    for (int i = 0; i < 3; ++i) {
        bottomArrow->onPress(290, 10);
        bottomArrow->onRelease(290, 10);
    }
    EXPECT_EQ(window->topIndex, 3);
    expectRows({{"Sadie", 1, "SADIE"}, {"?", 0, "MONA"}, {"Max", 5, "MAX"}}, "top 3");
    // The ratio falls as the top index rises, 1 - top/7: top 3 gives 4/7, and top 7, the last full
    // page, gives 0.
    EXPECT_NEAR(window->slider->getRatio(), 4.0f / 7.0f, 1e-2f);

    for (int i = 0; i < 4; ++i) {
        window->ScrollDown();
    }
    EXPECT_EQ(window->topIndex, 7);
    expectRows({{"Lucky", 2, "LUCKY"}, {"Sam", 9, "SAM"}, {"Buddy", 6, "BUDDY"}}, "top 7");
    EXPECT_NEAR(window->slider->getRatio(), 0.0f, 1e-2f);

    // At the end a request still clicks, and nothing moves.
    host->audioPlayer->stopSfx();
    // At topIndex 7 the last three friends fill the page, so the scroll is refused but the select
    // sound still plays.
    window->ScrollDown();
    EXPECT_EQ(host->sfx(), "h_SX_SelectSfx_6.ogg");
    EXPECT_EQ(window->topIndex, 7);
    for (int i = 0; i < 8; ++i) {
        window->ScrollUp();
    }
    EXPECT_EQ(window->topIndex, 0);
    EXPECT_FLOAT_EQ(window->slider->getRatio(), 1.0f);
}

TEST_F(FriendsListTest, DraggingTheKnobPicksTheTopFriendSilently)
{
    openQuietly();
    struct Case {
        float ratio;
        int top;
    };
    // The last two cases sit on either side of 0.125. A ratio of 0.124 still selects 7, and 0.126
    // selects 6.
    const Case cases[] = {{1.0f, 0}, {0.0f, 7}, {0.5f, 3}, {0.9f, 0}, {0.124f, 7}, {0.126f, 6}};
    for (const Case& c : cases) {
        window->slider->setRatio(c.ratio);
        // The slider is moved first and the callback is then called directly, as a drag would do.
        // The knob must not be snapped to the chosen row.
        window->SliderMovedCallback(c.ratio);
        EXPECT_EQ(window->topIndex, c.top) << c.ratio;
        EXPECT_NEAR(window->slider->getRatio(), c.ratio, 1e-3f) << "the knob stays where it was left";
        EXPECT_EQ(row(0).name, FriendsListWindow::npcNamesToDisplay[c.top]);
    }
    // Choosing rows by dragging makes no sound and no speech.
    EXPECT_EQ(host->sfx(), "");
    EXPECT_EQ(speech(), "");
}

TEST_F(FriendsListTest, TouchingARowHighlightsItAndSpeaksTheName)
{
    openQuietly();
    // Row 0 is Cupcake, not yet a friend: the name is spoken all the same.
    ButtonPtr second = window->friendsItems[1].button;
    second->onPress(150, 100);
    second->onRelease(150, 100);
    // Touching a row moves the highlight to it, plays the select sound and speaks that friend's
    // name.
    EXPECT_EQ(window->highlightIndex, 1);
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(0));
    EXPECT_EQ(speech(), "WV2_BN0035.ogg");
    EXPECT_EQ(host->sfx(), "h_SX_SelectSfx_6.ogg");

    window->friendsItems[0].button->onPress(150, 160);
    window->friendsItems[0].button->onRelease(150, 160);
    EXPECT_EQ(speech(), "WV2_BN0033.ogg");

    // A widget with a tag of no meaning does nothing.
    ButtonPtr stray(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    stray->userData = 9;
    host->audioPlayer->stopSpeech();
    window->ButtonReleasedCallback(UIEventArgs(0, 0, stray.get()));
    EXPECT_EQ(speech(), "");
    EXPECT_EQ(window->highlightIndex, 0);
}

TEST_F(FriendsListTest, ButtonWords)
{
    openQuietly();
    // Highlight moves down without a sound, then scrolls at the bottom row.
    host->processButtonEvent(buttonWord(0x2));
    host->processButtonEvent(buttonWord(0x2));
    EXPECT_EQ(window->highlightIndex, 2);
    EXPECT_EQ(window->topIndex, 0);
    EXPECT_EQ(host->sfx(), "");
    EXPECT_EQ(speech(), "");
    host->processButtonEvent(buttonWord(0x2));
    EXPECT_EQ(window->highlightIndex, 2);
    EXPECT_EQ(window->topIndex, 1);
    EXPECT_EQ(host->sfx(), "h_SX_SelectSfx_6.ogg");

    // Up: the highlight climbs, then the top row scrolls up and keeps it.
    host->processButtonEvent(buttonWord(0x1));
    host->processButtonEvent(buttonWord(0x1));
    EXPECT_EQ(window->highlightIndex, 0);
    host->processButtonEvent(buttonWord(0x1));
    EXPECT_EQ(window->topIndex, 0);
    EXPECT_EQ(window->highlightIndex, 0);
    EXPECT_TRUE(highlighted(0));

    // Select speaks the highlighted friend; select with hint only that.
    host->processButtonEvent(buttonWord(0x210));
    EXPECT_EQ(speech(), "WV2_BN0033.ogg");
    host->processButtonEvent(buttonWord(0x200));
    EXPECT_EQ(speech(), "WV2_BN0334.ogg");
    host->processButtonEvent(buttonWord(0x200));
    EXPECT_EQ(speech(), "WV2_BN0334.ogg") << "the hint speaks every time";

    // Select with back: the name starts and is cut off at once, and the window closes.
    host->processButtonEvent(buttonWord(0x110));
    EXPECT_FALSE(host->audioPlayer->isSpeechPlaying());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene);
    EXPECT_EQ(host->ownScene->cullMode, CullingMode::NEVER);
    EXPECT_EQ(window->uiScene->cullMode, CullingMode::ALWAYS);
    // Closing clears the stored previous scene, so a second close has nothing left to restore.
    EXPECT_FALSE(window->previousUIScene);

    // Hidden: every word is ignored.
    host->audioPlayer->stopSfx();
    // The words go straight to the window, not through the host. This shows the hidden window
    // itself rejects every bit, including all of them together in 0x3FF.
    for (uint32_t word : {0x1u, 0x2u, 0x10u, 0x200u, 0x100u, 0x20u, 0x3FFu}) {
        window->processButtonEvent(buttonWord(word));
    }
    EXPECT_EQ(window->topIndex, 0);
    EXPECT_EQ(window->highlightIndex, 0);
    EXPECT_EQ(speech(), "");
    EXPECT_EQ(host->sfx(), "");
    EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene);

    // 0x20 alone closes too.
    openQuietly();
    host->processButtonEvent(buttonWord(0x20));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FriendsListTest, ExitLetsSpeechFinishAndRestoresTheOwnersScene)
{
    openQuietly();
    // Opening makes the window's scene active, hides the host's scene and remembers the host's
    // scene for restoring.
    EXPECT_EQ(host->uiManager.activeUIScene, window->uiScene);
    EXPECT_EQ(host->ownScene->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(window->previousUIScene, host->ownScene);

    // This speaks friend 0's name, the same file that touching Cupcake plays.
    window->PlayAudioCallout(0);
    ButtonPtr exit = typeCast<Button>(window->uiScene->getChild(17));
    ASSERT_TRUE(exit);
    exit->onPress(40, 220);
    // Unlike select with back, the exit button leaves the speech running.
    exit->onRelease(40, 220);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(speech(), "WV2_BN0033.ogg");
    EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene);

    // Nothing is reset by opening again.
    window->ScrollDown();
    openQuietly();
    EXPECT_EQ(window->topIndex, 1);
}

TEST_F(FriendsListTest, DestroyingAShownWindowClosesItFirst)
{
    openQuietly();
    // Dropping both the scene graph's reference and the host's reference destroys the window while
    // it is shown. Its teardown must still give the host's scene back.
    host->uiRoot->removeChild(host->friends);
    host->friends.reset();
    EXPECT_EQ(host->uiManager.activeUIScene, host->ownScene);
    EXPECT_EQ(host->ownScene->cullMode, CullingMode::NEVER);
}

TEST(FriendsListIntroduction, OncePerProfileAndSavedWithThePlayerData)
{
    GameRun::Options options;
    options.draw = false;
    GameRun run(options);
    SnorvelPlayer& player = run.player();
    player.save();
    std::vector<uint8_t> fresh = run.playerData().read("data.bin");
    // This guards the index used for the flag. A freshly saved profile has it cleared.
    ASSERT_GT(fresh.size(), 3769u);
    ASSERT_EQ(fresh[3769], 0);

    HousePopUpHost* host = run.push(new HousePopUpHost());
    run.frame();
    host->friends->open();
    // The first open queues two introduction lines, each followed by a half-second silence, and
    // marks entry 8 of tutorialsDone.
    EXPECT_EQ(host->audioPlayer->getSpeechList(),
              std::vector<std::string>(
                  {"WV2_BN1543.ogg", "half_second_silence.ogg", "WV2_BN1544.ogg", "half_second_silence.ogg"}));
    EXPECT_EQ(player.tutorialsDone[8], 1);
    host->friends->close();
    host->audioPlayer->stopSpeech();
    // The flag is already set, so a second open says nothing.
    host->friends->open();
    EXPECT_EQ(host->audioPlayer->getCurrentSpeechFile(), "");
    host->friends->close();

    // Popping the only state ends the run. The test expects the player data saved by then to carry
    // the flag.
    host->popGameState();
    run.frame();
    ASSERT_TRUE(run.ended());
    std::vector<uint8_t> saved = run.playerData().read("data.bin");
    ASSERT_EQ(saved.size(), fresh.size());
    EXPECT_EQ(saved[3769], 1);
    saved[3769] = 0;
    // With byte 3769 put back to 0, the whole file must match the fresh save.
    EXPECT_TRUE(saved == fresh) << "only the friends list's flag changed";
}

} // namespace
