// The town map's arrows, moves, camera glide and the lines spoken on arrival.
#include "Town/MainMap.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Tolvane {

namespace {

typedef UIBase::UIEvent::MethodDelegate<MainMap> UICallback;

// Converts to 16.16 fixed point by scaling by 65536 and truncating toward zero, e.g. 1.5 gives raw
// 98304 and -0.00001 gives 0.
tFixed truncated(float value)
{
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

float eased(tFixed from, tFixed to, float t)
{
    return MainMap::EaseInOutFunction(from.toFloat(), to.toFloat(), t);
}

} // namespace

void MainMap::InitArrows()
{
    // NAMES and HANDLERS share the index d, which refreshArrows and move also use as the spot_nav
    // column, so the order left, up, right, down must match the LEFT/UP/RIGHT/DOWN constants.
    typedef void (MainMap::*Handler)(const UIEventArgs&);
    static const char* const NAMES[4] = {"left", "up", "right", "down"};
    static const Handler HANDLERS[4] = {&MainMap::arrowLCallback, &MainMap::arrowUCallback, &MainMap::arrowRCallback,
                                        &MainMap::arrowDCallback};
    arrows.clear();
    for (int d = 0; d < 4; ++d) {
        const std::string prefix = std::string("map/arrow_") + NAMES[d];
        // Each arrow stands where its sprites' entries place it.
        SpritePtr released = sceneManager.getSprite(prefix + "_up.png", PixelFormat::RGBA4444);
        SpritePtr pressed = sceneManager.getSprite(prefix + "_down.png", PixelFormat::RGBA4444);
        // The highlight uses the released picture, so a highlighted arrow looks unpressed.
        SpritePtr highlight = sceneManager.getSprite(prefix + "_up.png", PixelFormat::RGBA4444);
        ButtonPtr arrow(new Button(released, pressed, highlight));
        arrow->pressEvent += new UICallback(this, HANDLERS[d]);
        arrow->cullMode = CullingMode::NEVER;
        uiRoot->addChild(arrow);
        arrows.push_back(arrow);
    }
    // Every arrow is first added visible; this hides those with no neighbour from the current
    // spot.
    refreshArrows();
}

// Hides all arrows, then shows only those whose spot_nav entry for the focused spot is not -1; a
// focus outside 0..SPOT_COUNT-1 leaves all hidden.
void MainMap::refreshArrows()
{
    hideArrows();
    if (focusSpot < 0 || focusSpot >= SPOT_COUNT) {
        return;
    }
    for (size_t d = 0; d < arrows.size() && d < 4; ++d) {
        if (arrows[d] && spot_nav[focusSpot][d] != -1) {
            arrows[d]->cullMode = CullingMode::NEVER;
        }
    }
}

void MainMap::hideArrows()
{
    for (const ButtonPtr& arrow : arrows) {
        if (arrow) {
            arrow->cullMode = CullingMode::ALWAYS;
        }
    }
}

// Refuses during a glide, leaving the arrows as they are. Otherwise it moves focus along spot_nav,
// plays the select sound and returns true only when the focus changed; the arrows are refreshed
// either way.
bool MainMap::move(int direction)
{
    if (gliding) {
        return false;
    }
    bool result = false;
    if (focusSpot >= 0 && focusSpot < SPOT_COUNT && direction >= 0 && direction < 4) {
        const int next = spot_nav[focusSpot][direction];
        if (next != -1) {
            focusSpot = next;
            if (audioPlayer != nullptr) {
                audioPlayer->playSfx(std::string(SELECT_SOUND));
            }
            result = true;
        }
    }
    refreshArrows();
    return result;
}

bool MainMap::moveLeft()
{
    return move(LEFT);
}

bool MainMap::moveUp()
{
    return move(UP);
}

bool MainMap::moveRight()
{
    return move(RIGHT);
}

bool MainMap::moveDown()
{
    return move(DOWN);
}

void MainMap::arrowLCallback(const UIEventArgs&)
{
    // Arrows act only in input mode, and a glide starts only when the move actually changed the
    // focus.
    if (mapMode == MODE_INPUT && moveLeft()) {
        glideToSpot(focusSpot);
    }
}

void MainMap::arrowUCallback(const UIEventArgs&)
{
    if (mapMode == MODE_INPUT && moveUp()) {
        glideToSpot(focusSpot);
    }
}

void MainMap::arrowRCallback(const UIEventArgs&)
{
    if (mapMode == MODE_INPUT && moveRight()) {
        glideToSpot(focusSpot);
    }
}

void MainMap::arrowDCallback(const UIEventArgs&)
{
    if (mapMode == MODE_INPUT && moveDown()) {
        glideToSpot(focusSpot);
    }
}

void MainMap::glideToSpot(int spot)
{
    if (spot < 0 || spot >= SPOT_COUNT) {
        return;
    }
    // Each camera_loc row holds the focus point x, y, z, then the tilt and the distance.
    const float* view = camera_loc[spot];
    zoomTo(Vector3<tFixed>(truncated(view[0]), truncated(view[1]), truncated(view[2])), view[3], view[4]);
}

// Snapshots the current focus point, tilt and distance as the glide's start, so a glide starts
// from wherever the camera is; stepGlide then moves toward the targets. Sparkles are hidden for
// the move.
void MainMap::zoomTo(Vector3<tFixed> target, float tilt, float distance)
{
    glideProgress = 0.0f;
    glideElapsed = 0.0f;
    glideStart = focusPoint;
    glideTarget = target;
    startTilt = cameraTilt;
    targetTilt = tilt;
    startDistance = cameraDistance;
    targetDistance = distance;
    gliding = true;
    HideSparkle();
}

// Cubic ease-in-out over t in 0..1: t 0 gives from, t 0.5 the midpoint, t 1 gives to. From 0 to 10
// at t 0.25: c is 0.5, h is 5, giving 0.625.
float MainMap::EaseInOutFunction(float from, float to, float t)
{
    float c = 2.0f * t;
    const float h = (to - from) / 2.0f;
    if (c < 1.0f) {
        return from + h * c * c * c;
    }
    c -= 2.0f;
    return from + h * (c * c * c + 2.0f);
}

void MainMap::stepGlide()
{
    // The frame shows the glide where it stood before this frame's advance.
    const float p = glideProgress;
    focusPoint = Vector3<tFixed>(truncated(eased(glideStart.x, glideTarget.x, p)),
                                 truncated(eased(glideStart.y, glideTarget.y, p)),
                                 truncated(eased(glideStart.z, glideTarget.z, p)));
    cameraTilt = EaseInOutFunction(startTilt, targetTilt, p);
    cameraDistance = EaseInOutFunction(startDistance, targetDistance, p);

    glideElapsed += frameTime;
    // frameTime and the move time are both in milliseconds; progress is their ratio clamped to
    // 0..1.
    glideProgress = std::min(1.0f, std::max(0.0f, glideElapsed / CAMERA_MOVE_TIME_IN_MILLISECS));
    // The last step snaps to the exact targets, so rounding in the easing cannot leave the camera
    // short, and the arrival lines play once, when the glide ends.
    if (glideProgress >= 1.0f) {
        focusPoint = glideTarget;
        cameraTilt = targetTilt;
        cameraDistance = targetDistance;
        gliding = false;
        arrivalSpeech();
    }
    placeCamera();
}

// Places the eye and the look target on opposite sides of the focus point, each at cameraDistance
// along (0, -sin tilt, cos tilt) and its reverse, with the tilt in radians; a tilt of 0 puts the
// eye straight above on z. The up vector is kept from the camera.
void MainMap::placeCamera()
{
    if (!camera) {
        return;
    }
    const float s = cameraDistance * std::sin(cameraTilt);
    const float c = cameraDistance * std::cos(cameraTilt);
    Vector3<tFixed> eye, target, up;
    camera->getLookAt(eye, target, up);
    eye = Vector3<tFixed>(focusPoint.x, focusPoint.y - truncated(s), focusPoint.z + truncated(c));
    target = Vector3<tFixed>(focusPoint.x, focusPoint.y + truncated(s), focusPoint.z - truncated(c));
    camera->setLookAt(eye, target, up);
}

void MainMap::arrivalSpeech()
{
    // No arrival lines while the greeting or an intro runs, or a visit is about to launch.
    if (mapMode == MODE_GREETING || introState != INTRO_NONE || launchPending) {
        return;
    }
    if (focusSpot >= FIRST_MEETING_SPOT && focusSpot < FIRST_MEETING_SPOT + MEETING_SPOT_COUNT) {
        meetingSpotSpeech(focusSpot, false);
        return;
    }
    if (focusSpot < 0 || focusSpot >= SPOT_COUNT || audioPlayer == nullptr) {
        return;
    }
    // One tutorial flag per spot: the first arrival at a spot plays its introduction and sets the
    // flag; later arrivals play the short spot line.
    uint8_t* spoken = player != nullptr ? &player->tutorialsDone[Tutorials::TOWN_MAP_SPOT_0 + focusSpot] : nullptr;
    if (spoken != nullptr && *spoken == 0) {
        audioPlayer->playSpeech(introSpeech[focusSpot]);
        *spoken = 1;
    } else {
        audioPlayer->playSpeech(spot_speech[focusSpot]);
    }
}

} // namespace Tolvane
