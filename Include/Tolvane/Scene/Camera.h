#ifndef TOLVANE_CAMERA_H
#define TOLVANE_CAMERA_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Mathematics/Matrix.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/CameraListener.h>
#include <Tolvane/Scene/Ray.h>

#include <tFixed.h>

#include <mutex>

namespace Tolvane {

// The viewport (fractions of the render target, y up from the bottom), the view
// volume (frustum edges on the near plane, near and far distances) and the
// look-at triple of the 3D pass; turns a touched pixel into a picking ray.
//
// Note the argument order of setFrustum and getFrustum: top before bottom.
//
// Once attached (the renderer sets `renderer`), the viewport and frustum setters
// notify it synchronously after storing their values; the look-at is read by the
// renderer every 3D pass and never notified.  The setters and getters lock, so
// a loading thread may set a new frustum while the main thread draws; the
// renderer picks it up at its next 3D pass.  Every field is read and written
// under the lock.
class Camera : public Object {
    TOLVANE_RTTI(Camera, Object)
public:
    // Viewport (0, 1, 1, 0), an all-zero frustum, zero look-at, no renderer.
    Camera();

    void setViewport(tFixed left, tFixed right, tFixed top, tFixed bottom);
    void getViewport(tFixed& left, tFixed& right, tFixed& top, tFixed& bottom) const;

    // Leaves perspective, fieldOfView and aspectRatio alone.
    void setFrustum(tFixed left, tFixed right, tFixed top, tFixed bottom, tFixed near, tFixed far);
    void getFrustum(tFixed& left, tFixed& right, tFixed& top, tFixed& bottom, tFixed& near, tFixed& far) const;

    // Only stores the flag and notifies; nothing reads it.
    void setPerspective(bool perspective);
    // Symmetric frustum for a vertical field of view in degrees; sets perspective.
    void setPerspectiveFrustum(tFixed fieldOfView, float aspect, tFixed near, tFixed far);

    void setLookAt(const Vector3<tFixed>& eye, const Vector3<tFixed>& target, const Vector3<tFixed>& up);
    void getLookAt(Vector3<tFixed>& eye, Vector3<tFixed>& target, Vector3<tFixed>& up) const;

    // Rows right, true up and −forward in `rotation`; −eye in `translation`.  A
    // world point p is seen at rotation · (p − eye).
    void getLookAtMatrix(Matrix<tFixed>& rotation, Vector3<tFixed>& translation) const;

    Vector3<tFixed> getRight() const;
    Vector3<tFixed> getUp() const;
    Vector3<tFixed> getDirection() const;

    // The ray for the touch at column x (from the left) and row y (from the top)
    // of the 320x240 screen: from the near plane, unit direction away from the
    // eye, screen point (x, 240 − y).
    void createRay(Ray<tFixed>& ray, int x, int y) const;

    // Only stored: set by setPerspective and setPerspectiveFrustum.
    bool isPerspective() const;
    tFixed getFieldOfView() const;
    float getAspectRatio() const;

    // The renderer notified of viewport and frustum changes; set when a renderer
    // attaches the camera, never cleared here.
    void setRenderer(CameraListener* listener);
    CameraListener* getRenderer() const;

private:
    void viewBasis(Vector3<tFixed>& forward, Vector3<tFixed>& right, Vector3<tFixed>& trueUp) const;

    mutable std::mutex lock;
    tFixed viewportLeft;
    tFixed viewportRight;
    tFixed viewportTop;
    tFixed viewportBottom;
    bool perspective;
    tFixed fieldOfView;
    float aspectRatio;
    tFixed frustumLeft;
    tFixed frustumRight;
    tFixed frustumTop;
    tFixed frustumBottom;
    tFixed frustumNear;
    tFixed frustumFar;
    Vector3<tFixed> eye;
    Vector3<tFixed> target;
    Vector3<tFixed> up;
    CameraListener* renderer;
};

} // namespace Tolvane

#endif
