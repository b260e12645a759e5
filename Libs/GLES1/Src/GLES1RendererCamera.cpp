/*
 * Maps the camera's viewport and frustum onto the fixed-function pipeline. Camera setters reach
 * onViewportChange and onFrustumChange. On the main thread these write GL state at once. Elsewhere
 * a viewport change is only flagged in viewportPending, and the next setupPerspective applies it
 * before it reloads the frustum and builds the modelview from the camera's look-at matrix.
 * setupOrthographic replaces both matrices for the 2D pass and leaves modelview as the current
 * mode.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

void GLES1Renderer::onViewportChange()
{
    // A camera setter on a loading thread: no context there; the next pass applies it.
    if (!onMainThread()) {
        viewportPending.store(true);
        return;
    }
    applyViewport();
}

void GLES1Renderer::onFrustumChange()
{
    // Off the main thread the next 3D pass reloads the projection anyway.
    if (!onMainThread()) {
        return;
    }
    loadFrustum();
}

void GLES1Renderer::applyViewport()
{
    // Cleared before the camera is read, so a change made while this runs sets the flag again and
    // is applied on the next pass.
    viewportPending.store(false);
    // With no camera the whole target is used: fractions 0 to 1 on both axes.
    tFixed left(0);
    tFixed right(1);
    tFixed top(1);
    tFixed bottom(0);
    if (camera != nullptr) {
        camera->getViewport(left, right, top, bottom);
    }
    // 32-bit products shifted right arithmetically, as the fractions are meant.
    const int32_t x =
        static_cast<int32_t>(static_cast<uint32_t>(left.raw()) * static_cast<uint32_t>(targetWidth)) >> 16;
    // y comes from bottom because GL's viewport origin is the lower-left corner. Each product is a
    // raw 16.16 fraction times pixels, so >> 16 leaves pixels: left 0.25 (raw 0x4000) on a 320
    // target gives 0x500000 >> 16 = 80.
    const int32_t y =
        static_cast<int32_t>(static_cast<uint32_t>(bottom.raw()) * static_cast<uint32_t>(targetHeight)) >> 16;
    // Width and height come from the span of the fractions, e.g. 0.25 to 0.75 of 320 gives 160.
    const int32_t width =
        static_cast<int32_t>(static_cast<uint32_t>((right - left).raw()) * static_cast<uint32_t>(targetWidth)) >> 16;
    const int32_t height =
        static_cast<int32_t>(static_cast<uint32_t>((top - bottom).raw()) * static_cast<uint32_t>(targetHeight)) >> 16;
    // Screen pixels to surface pixels.
    const int32_t n = sharedContext->scale();
    // The scissor box repeats the viewport rectangle, so with the scissor test on, clears stop at
    // the viewport's edges.
    gles1.Viewport(x * n, y * n, width * n, height * n);
    gles1.Scissor(x * n, y * n, width * n, height * n);
}

void GLES1Renderer::loadFrustum()
{
    // With no camera the projection matrix keeps whatever was loaded last.
    if (camera == nullptr) {
        return;
    }
    tFixed left, right, top, bottom, nearPlane, farPlane;
    camera->getFrustum(left, right, top, bottom, nearPlane, farPlane);
    // Leaves GL_PROJECTION as the matrix mode; setupPerspective switches back to modelview
    // afterwards.
    gles1.MatrixMode(GL_PROJECTION);
    gles1.LoadIdentity();
    // The library takes bottom before top.
    gles1.Frustumx(left.raw(), right.raw(), bottom.raw(), top.raw(), nearPlane.raw(), farPlane.raw());
}

void GLES1Renderer::setupPerspective()
{
    if (viewportPending.load()) {
        applyViewport();
    }
    if (camera == nullptr) {
        return;
    }
    // On the main thread this reloads the projection from the camera on every perspective pass.
    onFrustumChange();
    Matrix<tFixed> rotation;
    Vector3<tFixed> translation;
    camera->getLookAtMatrix(rotation, translation);
    GLfixed m[16];
    // Raw 16.16 elements are copied in getElements order, which MultMatrixx reads as column-major.
    for (int i = 0; i < 16; ++i) {
        m[i] = rotation.getElements()[i].raw();
    }
    gles1.MatrixMode(GL_MODELVIEW);
    gles1.LoadIdentity();
    gles1.MultMatrixx(m);
    // Issued after the rotation, so it multiplies on the right and moves vertices before they are
    // rotated.
    gles1.Translatex(translation.x.raw(), translation.y.raw(), translation.z.raw());
}

void GLES1Renderer::setupOrthographic()
{
    gles1.MatrixMode(GL_PROJECTION);
    gles1.LoadIdentity();
    // A pixel-space projection with its origin at the bottom-left; sizes are shifted into 16.16
    // and the depth range is also given as 16.16 values.
    gles1.Orthox(0, targetWidth << 16, 0, targetHeight << 16, -0xA0000, 0xA0000);
    gles1.MatrixMode(GL_MODELVIEW);
    gles1.LoadIdentity();
}

} // namespace Tolvane
