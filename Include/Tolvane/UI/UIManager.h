#ifndef TOLVANE_UIMANAGER_H
#define TOLVANE_UIMANAGER_H

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Ray.h>
#include <Tolvane/UI/InstructionsEventArgs.h>
#include <Tolvane/UI/SpeechOutput.h>
#include <Tolvane/UI/UIBase.h>
#include <Tolvane/UI/UIContainer.h>

#include <CLayoutProbe.h>
#include <tFixed.h>

#include <cstdint>
#include <vector>

namespace Tolvane {

class BlinkController;

// Turns one game state's input into widget events:
// - touches: a press picks the widget under the ray in the active UI scene (the
//   active one with the greatest world z; on equal z the later in depth-first
//   order); moves press it again while on it and roll off while off; the release
//   reaches it only over it (or anywhere with releaseOutside);
// - hardware buttons: next / previous / select walk the highlight container;
// - instruction sequences: each item of the instruction container speaks its
//   sound and blinks meanwhile; instructionEvent reports start (0), each next
//   item (1) and the end (2).
// Main thread only.
class UIManager {
public:
    UIManager();
    ~UIManager();

    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Speaks the instructions; the audio player in a game state.
    void setAudioPlayer(SpeechOutput* player);
    // Scene that touches are picked against; the pressed widget is forgotten.
    void setActiveUIScene(NodePtr scene, bool hidePrevious);

    // touchState 0: the finger is lifted.
    void processTouch(const Ray<tFixed>& ray, int touchState);
    void doTouchPress(const Ray<tFixed>& ray);
    void doTouchMove(const Ray<tFixed>& ray);
    void doTouchRelease(const Ray<tFixed>& ray);
    UIBasePtr rayVSscene(SpatialPtr node, const Ray<tFixed>& ray, UIBasePtr best);

    // One button record's state word: at most one of next, previous, select.
    void processButton(unsigned long buttonState);
    void setActiveHighlightContainer(UIContainerPtr container);
    // No range check: an index outside the list highlights nothing.
    void setHighlight(int index);
    void highlightNext();
    void highlightPrev();
    void select();

    void setActiveInstructionContainer(UIContainerPtr container);
    void startInstructions();
    // Once per frame.
    void updateUIInstructions();
    void stopInstructions();
    void resumeInstructions();
    void attachBlinkController();
    void removeBlinkControler();

    // Drops the scene, widgets, containers and blink controller without calling
    // any widget.
    void clear();

    // What the 2D scene under `top` shows, for layout checks: every shown widget
    // (the union of its shown pictures), every shown text with the room its lines
    // take, and every other shown picture, in screen pixels.  Hidden subtrees
    // (cull mode 1) are skipped; world transforms must be current.  Rotations are
    // not applied, as in world bounds.
    void describeLayout(const Spatial& top, std::vector<tLayoutItem>& items) const;

    static constexpr uint32_t BLINK_PERIOD = 250;

    Event<void, const InstructionsEventArgs&> instructionEvent;
    UIBasePtr pressedWidget;
    UIBasePtr instructionWidget;
    NodePtr activeUIScene;
    UIContainerPtr highlightContainer;
    UIContainerPtr instructionContainer;
    boost::shared_ptr<BlinkController> blinkController;
    SpeechOutput* audioPlayer = nullptr; // not owned
    uint32_t nextMask = 2;
    uint32_t prevMask = 1;
    uint32_t selectMask = 16;
    int lastTouchState = 0;
    bool instructionsRunning = false;
    bool buttonsEnabled = true;
    bool touchEnabled = true;

private:
    void speak(const UIBasePtr& widget);
};

} // namespace Tolvane

#endif
