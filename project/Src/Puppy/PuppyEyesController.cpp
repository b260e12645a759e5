/*
 * Animates the eye sheet on the mesh the controller is attached to. update steps a frame counter,
 * getFrameXOffset turns the frame into a column offset, and updateEyeUVs shifts the mesh's second
 * coordinate set by the change since its last shift. closeEyes only queues a state, which update
 * takes up at blink time or while the eyes are closed.
 */
#include "Puppy/PuppyEyesController.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Scene/Geometry.h>

namespace Tolvane {

namespace {

const int32_t QUARTER_RAW = 0x4000;
const int32_t HALF_RAW = 0x8000;

} // namespace

PuppyEyesController::PuppyEyesController()
    : state(OPEN), pendingState(-1), blinking(false), lastTime(0), blinkDelay(0), frame(0),
      emotion(PuppyEyeEmotions::NORMAL), appliedU(0), appliedV(0)
{
    play();
}

PuppyEyesController::~PuppyEyesController() = default;

void PuppyEyesController::setEmotion(PuppyEyeEmotions::Type row)
{
    emotion = row;
    updateEyeUVs();
}

void PuppyEyesController::closeEyes(bool close)
{
    if (close) {
        if (state == OPEN) {
            pendingState = CLOSING;
        }
    } else if (state == CLOSING || state == CLOSED) {
        pendingState = OPEN;
    } else if (state == OPEN) {
        pendingState = -1;
    }
}

bool PuppyEyesController::update(uint32_t now)
{
    if (!isPlaying()) {
        return false;
    }
    // The first update only stamps the time and draws the blink interval: 2000 ms plus
    // Random::next() * 1000 / 2147483647. blinkDelay is set nowhere else.
    if (lastTime == 0) {
        lastTime = now;
        blinkDelay = 2000 + static_cast<uint32_t>(Random::next() / 2147483647.0 * 1000.0);
        return false;
    }
    switch (state) {
    case CLOSING:
        if (now - lastTime > STEP_MS) {
            ++frame;
            updateEyeUVs();
            lastTime = now;
            // Frames 1 and 2 give offsets 0.25 and 0.5, so the eyes stop on the closed column.
            if (frame >= 2) {
                state = CLOSED;
            }
        }
        break;
    case CLOSED:
        if (pendingState != -1) {
            // Opening resumes the blink at frame 2. Frames 3, 4 and 5 then give 0.5, 0.25 and 0,
            // and frame 5 ends the blink.
            state = pendingState;
            lastTime = now;
            pendingState = -1;
            blinking = true;
        }
        break;
    case OPEN:
        if (!blinking) {
            if (now - lastTime <= blinkDelay) {
                return false;
            }
            // A queued close (CLOSING) starts at blink time in place of a blink.
            if (pendingState > 0) {
                state = pendingState;
                frame = 0;
                pendingState = -1;
                lastTime = now;
                return false;
            }
            blinking = true;
            lastTime = now;
        }
        if (blinking && now - lastTime > STEP_MS) {
            ++frame;
            updateEyeUVs();
            lastTime = now;
        }
        break;
    default:
        break;
    }
    return false;
}

tFixed PuppyEyesController::getFrameXOffset()
{
    switch (frame) {
    case 1:
    case 4:
        return tFixed::fromRaw(QUARTER_RAW);
    case 2:
    case 3:
        return tFixed::fromRaw(HALF_RAW);
    case 5:
        blinking = false;
        frame = 0;
        return tFixed(0);
    default:
        return tFixed(0);
    }
}

void PuppyEyesController::updateEyeUVs()
{
    Geometry* geometry = typeCast<Geometry>(getObject());
    if (geometry == nullptr) {
        return;
    }
    const tFixed u = getFrameXOffset();
    const tFixed v = tFixed::fromRaw(static_cast<int32_t>(static_cast<float>(emotion) * 0.125f * 65536.0f));
    VertexBuffer* buffer = geometry->vertexBuffer.get();
    tFixed* uv = buffer != nullptr ? buffer->getTextureCoordinates(1) : nullptr;
    if (uv != nullptr) {
        // Example: going from frame 0 to frame 1 adds raw 0x4000 to every u, and going from row 0
        // to SAD (2) adds 0.25 to every v.
        const int32_t du = u.raw() - appliedU.raw();
        const int32_t dv = v.raw() - appliedV.raw();
        for (int32_t i = 0; i < buffer->vertexCount; ++i) {
            tFixed* c = uv + i * 2;
            c[0] = tFixed::fromRaw(c[0].raw() + du);
            c[1] = tFixed::fromRaw(c[1].raw() + dv);
        }
        buffer->dataChanged = true;
    }
    appliedU = u;
    appliedV = v;
}

} // namespace Tolvane
