#ifndef TOLVANE_CAMERALISTENER_H
#define TOLVANE_CAMERALISTENER_H

namespace Tolvane {

// What a camera tells the renderer it is attached to.  The renderer derives
// from this and reads the new values back through Camera::getViewport and
// Camera::getFrustum.
//
// A camera setter may run on a state's loading thread, and then so does the
// notification: an implementation must not touch the graphics library there.
// It records the change and applies it on the main thread; the projection is
// reloaded from the camera at the start of every 3D pass anyway.
class CameraListener {
public:
    virtual void onViewportChange() = 0;
    virtual void onFrustumChange() = 0;

protected:
    ~CameraListener() = default;
};

} // namespace Tolvane

#endif
