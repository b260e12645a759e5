/*
 * Tests the UI manager's spoken instructions: each widget in the active container plays its
 * instruction sound while its highlight blinks, then the sequence moves on. The fixture builds
 * three buttons A, B and C with sounds of 600, 400 and 500 ms, gives the manager an AudioPlayer on
 * the simulated audio module, and records every instruction event type. Each frame() advances the
 * virtual clock and then runs the player, the instruction step and the screen refresh in that
 * order, so a finished sound is seen in the same frame. The tests cover the full run, stop and
 * restart, items that cannot speak, and resume.
 */
#include "../UI/UITestKit.h"
#include "TitleFolder.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/BlinkController.h>

#include <CAudioKox.h>
#include <CKernelKox.h>

#include <gtest/gtest.h>

#include <map>

using namespace UITest;
using namespace Quendral::Kavo;

namespace {

// Three widgets with highlight images and sounds of 600, 400 and 500 ms, spoken
// through a simulated audio module on the virtual clock.
class Instructions : public ::testing::Test {
protected:
    // The virtual clock and the default backend are set before the player is made, so the player
    // is built on the simulated module and its sounds end only as the clock advances.
    void SetUp() override
    {
        useTitleFolder(titleFolder());
        ASSERT_EQ(System::getPath(), titleFolder());
        CKernelKox::EnableVirtualClock(true);
        CKernelKox::SetVirtualTime(1000);
        AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
        player.reset(new AudioPlayer());
        screen.manager.setAudioPlayer(player.get());
        screen.manager.instructionEvent.add(this, &Instructions::onInstruction);

        container.reset(new UIContainer(3));
        const std::pair<const char*, uint32_t> sounds[] = {{"one.wav", 600}, {"two.wav", 400}, {"three.wav", 500}};
        for (int i = 0; i < 3; ++i) {
            writeWav(titleFolder() + "audio/" + sounds[i].first, sounds[i].second);
            // Buttons named A, B and C, placed at x 50, 100 and 150.
            ButtonPtr b = screen.button(std::string(1, static_cast<char>('A' + i)), 50 * (i + 1), 50);
            b->instructionSound = sounds[i].first;
            screen.root->addChild(b);
            widgets.push_back(b);
            container->addUI(b);
        }
        screen.manager.setActiveInstructionContainer(container);
        // Screen time starts at the same 1000 as the virtual clock, and frame() moves both by the
        // same amount.
        now = 1000;
        screen.refresh(now);
    }
    void TearDown() override
    {
        // The manager is cleared while the player it was given still exists; only then is the
        // player freed.
        screen.manager.clear();
        player.reset();
        AudioPlayer::releaseInstance();
        CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
        CKernelKox::EnableVirtualClock(false);
    }
    void onInstruction(const InstructionsEventArgs& e) { events.push_back(e.type); }

    // One frame of a game state: sound events, instructions, scene update.
    void frame(uint32_t ms = 50)
    {
        CKernelKox::AdvanceVirtualTime(ms);
        now += ms;
        // Player first, so an instruction sound that ended during this step is already reported
        // when the instruction update runs.
        player->update();
        screen.manager.updateUIInstructions();
        screen.refresh(now);
    }

    Screen screen;
    std::unique_ptr<AudioPlayer> player;
    UIContainerPtr container;
    std::vector<ButtonPtr> widgets;
    std::vector<int> events;
    uint32_t now = 0;
};

} // namespace

TEST_F(Instructions, EachItemSpeaksAndBlinksInTurn)
{
    UIManager& m = screen.manager;
    m.startInstructions();
    EXPECT_TRUE(m.instructionsRunning);
    // Start reports event 0 at once and speaks the first item without waiting for a frame.
    EXPECT_EQ(events, (std::vector<int>{0}));
    EXPECT_EQ(player->getCurrentSpeechFile(), "one.wav");
    EXPECT_EQ(m.instructionWidget, widgets[0]);

    // Watch which item speaks and how its highlight blinks, frame by frame.
    std::vector<std::string> spoken{player->getCurrentSpeechFile()};
    // Toggles are counted only while that widget is the one speaking; a change on any other widget
    // must be it being hidden.
    std::map<int, int> toggles; // widget -> changes of its highlight's cull mode
    std::vector<CullingMode::Type> last;
    for (const ButtonPtr& w : widgets) {
        last.push_back(w->highlightGeo->cullMode);
    }
    // 60 frames of 50 ms give 3000 ms, twice the 1500 ms of speech in all.
    for (int i = 0; i < 60 && m.instructionsRunning; ++i) {
        frame();
        const std::string file = player->getCurrentSpeechFile();
        if (!file.empty() && file != spoken.back()) {
            spoken.push_back(file);
        }
        for (int k = 0; k < 3; ++k) {
            if (widgets[k]->highlightGeo->cullMode != last[k]) {
                last[k] = widgets[k]->highlightGeo->cullMode;
                if (m.instructionWidget == widgets[k]) {
                    ++toggles[k];
                } else {
                    // Only the item that speaks blinks; the one before is left hidden.
                    EXPECT_EQ(last[k], CullingMode::ALWAYS) << "frame " << i;
                }
            }
        }
    }
    EXPECT_FALSE(m.instructionsRunning);
    // Start 0, then 1 for A to B and again for B to C, and 2 at the end.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(spoken, (std::vector<std::string>{"one.wav", "two.wav", "three.wav"}));
    // A 250 ms blink over 400-600 ms of speech toggles at least once per item.
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(toggles[k], 1) << "widget " << k;
        EXPECT_EQ(widgets[k]->highlightGeo->cullMode, CullingMode::ALWAYS) << "widget " << k;
        // At the end no blink controller is left on any highlight.
        EXPECT_EQ(widgets[k]->highlightGeo->getControllerQuantity(), 0);
    }
    EXPECT_FALSE(player->isSpeechPlaying());

    // Nothing more happens once it has ended.
    frame();
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(Instructions, StopRestartAndItemsWithoutHighlight)
{
    UIManager& m = screen.manager;
    m.stopInstructions(); // nothing runs: still stops speech and reports the end
    // Stopping when nothing runs still records the end event 2.
    EXPECT_EQ(events, (std::vector<int>{2}));

    // An item without a highlight image blinks as a whole and ends shown.
    ButtonPtr plain = screen.button("P", 200, 200, 0, 40, 20, false);
    plain->instructionSound = "two.wav";
    screen.root->addChild(plain);
    UIContainerPtr single(new UIContainer(1));
    single->addUI(plain);
    m.setActiveInstructionContainer(single);
    m.startInstructions();
    ASSERT_TRUE(m.blinkController);
    EXPECT_EQ(m.blinkController->interval, UIManager::BLINK_PERIOD);
    EXPECT_EQ(plain->getControllerQuantity(), 1);
    bool hidden = false;
    for (int i = 0; i < 6; ++i) {
        frame();
        hidden = hidden || plain->cullMode == CullingMode::ALWAYS;
    }
    EXPECT_TRUE(hidden);

    // Restarting while running starts again from the first item.
    boost::shared_ptr<BlinkController> blink = m.blinkController;
    m.startInstructions();
    EXPECT_EQ(m.blinkController, blink); // made once
    // A restart adds another 0 and no end event in between.
    EXPECT_EQ(events, (std::vector<int>{2, 0, 0}));
    m.stopInstructions();
    // Stop leaves the plain widget shown and takes its controller off.
    EXPECT_EQ(plain->cullMode, CullingMode::NEVER);
    EXPECT_EQ(plain->getControllerQuantity(), 0);
    EXPECT_FALSE(player->isSpeechPlaying());
    EXPECT_EQ(events.back(), 2);

    // clear drops the containers: updating then does nothing.
    m.startInstructions();
    // clear drops the blink controller but leaves instructionsRunning set; the 2000 ms frame after
    // it adds no event.
    m.clear();
    EXPECT_FALSE(m.blinkController);
    EXPECT_TRUE(m.instructionsRunning);
    frame(2000);
    EXPECT_EQ(events, (std::vector<int>{2, 0, 0, 2, 0}));
}

TEST_F(Instructions, EntriesThatAreNotWidgetsAreSkippedAndNoPlayerMeansNoSequence)
{
    UIManager& m = screen.manager;
    UIContainerPtr mixed(new UIContainer(3));
    mixed->addUI(widgets[0]);
    // A bare Node, not a widget, placed between two widgets.
    mixed->addUI(NodePtr(new Node()));
    mixed->addUI(widgets[2]);
    m.setActiveInstructionContainer(mixed);
    m.startInstructions();
    std::vector<std::string> spoken;
    for (int i = 0; i < 60 && m.instructionsRunning; ++i) {
        // Read before each frame so the first file, already playing after start, is caught.
        const std::string file = player->getCurrentSpeechFile();
        if (!file.empty() && (spoken.empty() || spoken.back() != file)) {
            spoken.push_back(file);
        }
        frame();
    }
    // Same event list as with three widgets, though only two files are spoken.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(spoken, (std::vector<std::string>{"one.wav", "three.wav"}));

    // A sound that cannot be played does not hold the sequence up.
    widgets[1]->instructionSound = "missing.wav";
    m.setActiveInstructionContainer(container);
    events.clear();
    m.startInstructions();
    for (int i = 0; i < 60 && m.instructionsRunning; ++i) {
        frame();
    }
    // The missing sound still leaves the full event list, so the sequence steps past it.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 1, 2}));

    // A manager that was given no audio player: start does not run, and an update does not create
    // a blink controller.
    UIManager silent;
    silent.setActiveInstructionContainer(container);
    silent.startInstructions();
    EXPECT_FALSE(silent.instructionsRunning);
    silent.updateUIInstructions();
    EXPECT_FALSE(silent.blinkController);
}

TEST_F(Instructions, ResumeSpeaksTheCurrentItemAgainAndCarriesOn)
{
    UIManager& m = screen.manager;
    m.startInstructions();
    // Frames until B has become the speaking item.
    while (m.instructionWidget != widgets[1]) {
        frame();
    }
    m.stopInstructions();
    EXPECT_FALSE(player->isSpeechPlaying());
    m.resumeInstructions();
    EXPECT_TRUE(m.instructionsRunning);
    EXPECT_EQ(player->getCurrentSpeechFile(), "two.wav");
    for (int i = 0; i < 60 && m.instructionsRunning; ++i) {
        frame();
    }
    // Start 0, 1 for A to B, 2 for the stop; resume adds no event of its own, then 1 for B to C
    // and 2 at the end.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2, 1, 2}));
}
