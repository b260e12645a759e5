/*
 * Routes input to widgets in the active UI scene. Touch rays pick a widget by hit test and follow
 * it until release, and hardware buttons move a highlight through a UIContainer. An instruction
 * UIContainer is stepped through while an audio player speaks each widget's sound and a blink
 * controller marks the widget. pressedWidget lives from a press until the release, a scene change
 * or clear. updateUIInstructions must be called repeatedly for a running sequence to advance.
 */
#include <Tolvane/UI/UIManager.h>

#include <Tolvane/Scene/BlinkController.h>

#include <limits>

namespace Tolvane {

UIManager::UIManager() = default;

UIManager::~UIManager()
{
    clear();
}

void UIManager::setAudioPlayer(SpeechOutput* player)
{
    audioPlayer = player;
}

void UIManager::setActiveUIScene(NodePtr scene, bool hidePrevious)
{
    // With hidePrevious false, the old scene keeps its cull mode and can stay on screen. Dropping
    // pressedWidget means a touch in progress on the old scene gets no release.
    if (hidePrevious && activeUIScene) {
        activeUIScene->cullMode = CullingMode::ALWAYS;
    }
    activeUIScene = scene;
    if (activeUIScene) {
        activeUIScene->cullMode = CullingMode::NEVER;
    }
    pressedWidget.reset();
}

// ---- touches ----

void UIManager::processTouch(const Ray<tFixed>& ray, int touchState)
{
    if (!touchEnabled) {
        return;
    }
    // The state is read against the previous call's: zero is a release, nonzero after nonzero is a
    // move, and nonzero after zero is a press. For example, states 1, 1, 0 give press, move,
    // release. While touch is disabled, lastTouchState is not updated.
    if (touchState == 0) {
        doTouchRelease(ray);
    } else if (lastTouchState != 0) {
        doTouchMove(ray);
    } else {
        doTouchPress(ray);
    }
    lastTouchState = touchState;
}

void UIManager::doTouchPress(const Ray<tFixed>& ray)
{
    if (!activeUIScene) {
        return;
    }
    // The search starts with no widget, so any active widget that is hit can win.
    pressedWidget = rayVSscene(activeUIScene, ray, UIBasePtr());
    if (pressedWidget) {
        UIBasePtr widget = pressedWidget; // alive while its handlers run
        widget->onPress(ray.screenX, ray.screenY);
    }
}

void UIManager::doTouchMove(const Ray<tFixed>& ray)
{
    if (!pressedWidget) {
        return;
    }
    UIBasePtr widget = pressedWidget;
    // While the finger stays on the widget, each move repeats onPress. Leaving its bound calls
    // onRolloff, and coming back calls onPress again. A widget with no bound always rolls off.
    if (widget->worldBound && widget->worldBound->isIntersecting(ray)) {
        widget->onPress(ray.screenX, ray.screenY);
    } else {
        widget->onRolloff(ray.screenX, ray.screenY);
    }
}

void UIManager::doTouchRelease(const Ray<tFixed>& ray)
{
    if (!pressedWidget) {
        return;
    }
    UIBasePtr widget = pressedWidget;
    // releaseOutside lets a widget take the release even when the finger ends off it; otherwise
    // the ray must still hit its bound. The pressed widget is dropped either way.
    if (widget->releaseOutside || (widget->worldBound && widget->worldBound->isIntersecting(ray))) {
        widget->onRelease(ray.screenX, ray.screenY);
    }
    pressedWidget.reset();
}

static int32_t worldZ(const UIBasePtr& widget)
{
    // A null widget ranks below any depth, so the first active hit always replaces it.
    return widget ? widget->worldTransform.translation.z.raw() : std::numeric_limits<int32_t>::min();
}

// A depth-first search that returns the hit widget with the largest raw world z, or best when none
// beats it. A node is entered only when its bound is hit or marked alwaysHit. A hit widget ends
// the descent, so widgets inside widgets are never tested, and children culled ALWAYS are skipped.
// At equal z the widget visited later wins, because the test uses >=. Spatials that are not Nodes
// are ignored.
UIBasePtr UIManager::rayVSscene(SpatialPtr node, const Ray<tFixed>& ray, UIBasePtr best)
{
    if (!node || !node->getType().isDerived(Node::RuntimeType)) {
        return best;
    }
    const BoundingVolumePtr& bound = node->worldBound;
    if (!bound || !(bound->alwaysHit || bound->isIntersecting(ray))) {
        return best;
    }
    if (node->getType().isDerived(UIBase::RuntimeType)) {
        UIBasePtr widget = boost::static_pointer_cast<UIBase>(node);
        if (widget->isActive() && widget->worldTransform.translation.z.raw() >= worldZ(best)) {
            return widget;
        }
        return best;
    }
    const Node& parent = static_cast<const Node&>(*node);
    const int slots = parent.getQuantity();
    for (int i = 0; i < slots; ++i) {
        SpatialPtr child = parent.getChild(i);
        if (child && child->cullMode != CullingMode::ALWAYS) {
            best = rayVSscene(child, ray, best);
        }
    }
    return best;
}

// ---- hardware buttons ----

void UIManager::processButton(unsigned long buttonState)
{
    if (!buttonsEnabled) {
        return;
    }
    // The masks are tested in the order next, previous, select, so a state with several bits set
    // performs only the first match, and a state with none does nothing.
    if ((buttonState & nextMask) != 0) {
        highlightNext();
    } else if ((buttonState & prevMask) != 0) {
        highlightPrev();
    } else if ((buttonState & selectMask) != 0) {
        select();
    }
}

void UIManager::setActiveHighlightContainer(UIContainerPtr container)
{
    if (highlightContainer) {
        if (UIBasePtr current = highlightContainer->getCurrent()) {
            current->onUnHighlight();
        }
    }
    highlightContainer = container;
    if (highlightContainer) {
        // The new container starts with nothing highlighted, so the first highlightNext lands on
        // entry 0 and the first highlightPrev on the last entry.
        highlightContainer->currentIndex = -1;
    }
}

void UIManager::setHighlight(int index)
{
    if (!highlightContainer) {
        return;
    }
    // The container is read through a local pointer, so the unhighlight and the highlight act on
    // the same container even if a handler changes highlightContainer.
    UIContainerPtr container = highlightContainer;
    if (UIBasePtr current = container->getCurrent()) {
        current->onUnHighlight();
    }
    // An index outside the list leaves no entry highlighted.
    container->currentIndex = index;
    if (UIBasePtr current = container->getCurrent()) {
        current->onHighlight();
    }
}

void UIManager::highlightNext()
{
    if (!highlightContainer) {
        return;
    }
    UIContainerPtr container = highlightContainer;
    if (UIBasePtr current = container->getCurrent()) {
        current->onUnHighlight();
    }
    container->iterateNext();
    if (UIBasePtr current = container->getCurrent()) {
        current->onHighlight();
    }
}

void UIManager::highlightPrev()
{
    if (!highlightContainer) {
        return;
    }
    UIContainerPtr container = highlightContainer;
    if (UIBasePtr current = container->getCurrent()) {
        current->onUnHighlight();
    }
    container->iteratePrevious();
    if (UIBasePtr current = container->getCurrent()) {
        current->onHighlight();
    }
}

void UIManager::select()
{
    if (!highlightContainer) {
        return;
    }
    if (UIBasePtr current = highlightContainer->getCurrent()) {
        current->onSelect();
    }
}

// ---- instruction sequences ----

void UIManager::setActiveInstructionContainer(UIContainerPtr container)
{
    instructionContainer = container;
}

void UIManager::speak(const UIBasePtr& widget)
{
    if (widget && audioPlayer != nullptr) {
        audioPlayer->speak(widget->instructionSound);
    }
}

void UIManager::startInstructions()
{
    // Nothing to speak through without an audio player.
    if (!instructionContainer || audioPlayer == nullptr) {
        return;
    }
    // The blink controller is created on first use and then reused for every widget. Restarting a
    // running sequence first detaches it from the widget it was on.
    if (!blinkController) {
        blinkController.reset(new BlinkController(BLINK_PERIOD));
    }
    if (instructionsRunning) {
        removeBlinkControler();
    } else {
        instructionsRunning = true;
    }
    // The sequence always begins at entry 0, whatever the cursor held.
    instructionContainer->currentIndex = 0;
    instructionWidget = instructionContainer->getCurrent();
    // A first entry that is not a widget speaks nothing; the next frame moves on.
    speak(instructionWidget);
    attachBlinkController();
    instructionEvent(InstructionsEventArgs(InstructionsEventArgs::STARTED));
}

void UIManager::updateUIInstructions()
{
    // Advances one entry each time the audio player is silent. iterateNext wraps to 0 after the
    // last entry, and that wrap marks the end, so a one-entry sequence finishes on the first
    // silent call.
    if (!instructionsRunning || !instructionContainer || audioPlayer == nullptr || audioPlayer->isSpeaking()) {
        return;
    }
    UIContainerPtr container = instructionContainer;
    container->iterateNext();
    if (container->currentIndex != 0) {
        // The blink is detached before instructionWidget changes, because removal looks for it on
        // that widget.
        removeBlinkControler();
        instructionWidget = container->getCurrent();
        if (instructionWidget) {
            speak(instructionWidget);
            attachBlinkController();
        }
        instructionEvent(InstructionsEventArgs(InstructionsEventArgs::NEXT));
    } else {
        instructionsRunning = false;
        audioPlayer->stopSpeaking();
        removeBlinkControler();
        instructionEvent(InstructionsEventArgs(InstructionsEventArgs::FINISHED));
    }
}

void UIManager::stopInstructions()
{
    // instructionWidget and the cursor are kept, so resumeInstructions speaks the same entry
    // again.
    instructionsRunning = false;
    if (audioPlayer != nullptr) {
        audioPlayer->stopSpeaking();
    }
    removeBlinkControler();
    instructionEvent(InstructionsEventArgs(InstructionsEventArgs::FINISHED));
}

void UIManager::resumeInstructions()
{
    instructionsRunning = true;
    if (instructionWidget) {
        speak(instructionWidget);
        if (blinkController) {
            blinkController->restart();
        }
    }
}

void UIManager::attachBlinkController()
{
    if (!instructionWidget || !blinkController) {
        return;
    }
    // The blink goes on the widget's highlight picture when it has one and stops hidden. Otherwise
    // it goes on the whole widget and stops shown.
    if (instructionWidget->highlightGeo) {
        blinkController->stopMode = BlinkController::STOP_HIDDEN;
        instructionWidget->highlightGeo->addController(blinkController);
    } else {
        blinkController->stopMode = BlinkController::STOP_SHOWN;
        instructionWidget->addController(blinkController);
    }
    blinkController->restart();
}

void UIManager::removeBlinkControler()
{
    if (!instructionWidget || !blinkController) {
        return;
    }
    blinkController->stop();
    // This makes the same highlightGeo test as attachBlinkController, so it removes the controller
    // from the same target.
    if (instructionWidget->highlightGeo) {
        instructionWidget->highlightGeo->removeController(blinkController);
    } else {
        instructionWidget->removeController(blinkController);
    }
}

void UIManager::clear()
{
    // This also runs from the destructor; audioPlayer is not reset here.
    activeUIScene.reset();
    pressedWidget.reset();
    instructionWidget.reset();
    highlightContainer.reset();
    instructionContainer.reset();
    blinkController.reset();
}

} // namespace Tolvane
