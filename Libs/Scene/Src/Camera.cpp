/*
 * Holds viewport, frustum, projection mode and look-at vectors behind one mutex. Each setter
 * copies the listener while locked and notifies it only after unlocking, so a listener can call
 * the getters without blocking on the non-recursive mutex. The view basis, the directions and the
 * picking rays are computed from look-at snapshots taken through getLookAt. createRay maps pixel
 * coordinates on a 320 × 240 screen to a point on the near plane and aims the ray from the eye
 * through it.
 */
#include <Tolvane/Scene/Camera.h>

#include <Tolvane/Mathematics/SafeMath.h>

#include <cmath>
#include <cstdint>

namespace Tolvane {

namespace {

float toFloat(tFixed v)
{
    // The raw value is divided by 65536.
    return static_cast<float>(v.raw()) * (1.0f / 65536.0f);
}

tFixed truncated(float f)
{
    return tFixed::fromRaw(tFixed::fromDouble(static_cast<double>(f)));
}

Vector3<tFixed> normalized(Vector3<tFixed> v)
{
    SafeMath::safeNormalize(v);
    return v;
}

} // namespace

Camera::Camera()
    : viewportLeft(0), viewportRight(1), viewportTop(1), viewportBottom(0), perspective(false), fieldOfView(0),
      aspectRatio(0.0f), frustumLeft(0), frustumRight(0), frustumTop(0), frustumBottom(0), frustumNear(0),
      frustumFar(0), renderer(nullptr)
{
}

void Camera::setViewport(tFixed left, tFixed right, tFixed top, tFixed bottom)
{
    CameraListener* listener;
    {
        std::lock_guard<std::mutex> guard(lock);
        viewportLeft = left;
        viewportRight = right;
        viewportTop = top;
        viewportBottom = bottom;
        listener = renderer;
    }
    if (listener != nullptr) {
        listener->onViewportChange();
    }
}

void Camera::getViewport(tFixed& left, tFixed& right, tFixed& top, tFixed& bottom) const
{
    std::lock_guard<std::mutex> guard(lock);
    left = viewportLeft;
    right = viewportRight;
    top = viewportTop;
    bottom = viewportBottom;
}

void Camera::setFrustum(tFixed left, tFixed right, tFixed top, tFixed bottom, tFixed near, tFixed far)
{
    CameraListener* listener;
    {
        std::lock_guard<std::mutex> guard(lock);
        frustumLeft = left;
        frustumRight = right;
        frustumTop = top;
        frustumBottom = bottom;
        frustumNear = near;
        frustumFar = far;
        listener = renderer;
    }
    if (listener != nullptr) {
        listener->onFrustumChange();
    }
}

void Camera::getFrustum(tFixed& left, tFixed& right, tFixed& top, tFixed& bottom, tFixed& near, tFixed& far) const
{
    std::lock_guard<std::mutex> guard(lock);
    left = frustumLeft;
    right = frustumRight;
    top = frustumTop;
    bottom = frustumBottom;
    near = frustumNear;
    far = frustumFar;
}

void Camera::setPerspective(bool on)
{
    CameraListener* listener;
    {
        std::lock_guard<std::mutex> guard(lock);
        perspective = on;
        listener = renderer;
    }
    if (listener != nullptr) {
        listener->onFrustumChange();
    }
}

void Camera::setPerspectiveFrustum(tFixed fov, float aspect, tFixed near, tFixed far)
{
    // Single precision throughout; π as a float, multiplied before dividing by 360.
    const float angle = toFloat(fov) * 3.14159274f / 360.0f;
    // Dividing by 360 instead of 180 uses half the field of view. Field of view 90 with near 1
    // gives angle π/4 and tan 1, so top = 1 and bottom = -1, and with aspect 4/3, left ≈ -1.33 and
    // right ≈ 1.33.
    const tFixed top = truncated(toFloat(near) * std::tan(angle));
    const tFixed bottom = -top;
    const tFixed left = truncated(aspect * toFloat(-top));
    const tFixed right = truncated(aspect * toFloat(top));
    CameraListener* listener;
    {
        std::lock_guard<std::mutex> guard(lock);
        fieldOfView = fov;
        aspectRatio = aspect;
        frustumLeft = left;
        frustumRight = right;
        frustumTop = top;
        frustumBottom = bottom;
        frustumNear = near;
        frustumFar = far;
        // Perspective is set here too, so the listener gets only one frustum notification.
        perspective = true;
        listener = renderer;
    }
    if (listener != nullptr) {
        listener->onFrustumChange();
    }
}

void Camera::setLookAt(const Vector3<tFixed>& e, const Vector3<tFixed>& t, const Vector3<tFixed>& u)
{
    // Changing the look-at sends no listener notification.
    std::lock_guard<std::mutex> guard(lock);
    eye = e;
    target = t;
    up = u;
}

void Camera::getLookAt(Vector3<tFixed>& e, Vector3<tFixed>& t, Vector3<tFixed>& u) const
{
    std::lock_guard<std::mutex> guard(lock);
    e = eye;
    t = target;
    u = up;
}

bool Camera::isPerspective() const
{
    std::lock_guard<std::mutex> guard(lock);
    return perspective;
}

tFixed Camera::getFieldOfView() const
{
    std::lock_guard<std::mutex> guard(lock);
    return fieldOfView;
}

float Camera::getAspectRatio() const
{
    std::lock_guard<std::mutex> guard(lock);
    return aspectRatio;
}

void Camera::setRenderer(CameraListener* listener)
{
    std::lock_guard<std::mutex> guard(lock);
    renderer = listener;
}

CameraListener* Camera::getRenderer() const
{
    std::lock_guard<std::mutex> guard(lock);
    return renderer;
}

void Camera::viewBasis(Vector3<tFixed>& f, Vector3<tFixed>& s, Vector3<tFixed>& u) const
{
    Vector3<tFixed> e, t, hint;
    getLookAt(e, t, hint);
    // f is the forward direction, s = f × hint is the right direction, and u = s × f is an up
    // direction rebuilt to be perpendicular to both.
    f = normalized(t - e);
    s = normalized(f.cross(hint));
    u = s.cross(f);
}

void Camera::getLookAtMatrix(Matrix<tFixed>& rotation, Vector3<tFixed>& translation) const
{
    Vector3<tFixed> f, s, u;
    viewBasis(f, s, u);
    rotation.makeIdentity();
    // The rows are s, u and -f. The translation is returned separately as -eye, unrotated.
    for (unsigned c = 0; c < 3; ++c) {
        rotation(0, c) = s[c];
        rotation(1, c) = u[c];
        rotation(2, c) = -f[c];
    }
    Vector3<tFixed> e, t, hint;
    getLookAt(e, t, hint);
    translation = -e;
}

Vector3<tFixed> Camera::getRight() const
{
    Vector3<tFixed> e, t, hint;
    getLookAt(e, t, hint);
    return normalized((t - e).cross(hint));
}

Vector3<tFixed> Camera::getUp() const
{
    Vector3<tFixed> e, t, hint;
    getLookAt(e, t, hint);
    // Returns the up hint as given, not the perpendicular up from viewBasis.
    return hint;
}

Vector3<tFixed> Camera::getDirection() const
{
    Vector3<tFixed> e, t, hint;
    getLookAt(e, t, hint);
    return normalized(t - e);
}

void Camera::createRay(Ray<tFixed>& ray, int x, int y) const
{
    Vector3<tFixed> f, s, u;
    viewBasis(f, s, u);
    const tFixed minusOne(-1);
    // d points down the screen, so k grows toward the bottom and y counts down from the top.
    const Vector3<tFixed> d = normalized(u * minusOne); // down

    const tFixed uFrac = truncated(static_cast<float>(x) / 320.0f);
    const tFixed vFrac = truncated(static_cast<float>(y) / 240.0f);

    tFixed left, right, top, bottom, near, far;
    getFrustum(left, right, top, bottom, near, far);
    const tFixed one(1);
    // The pixel fractions interpolate across the near plane. For x = 160 and y = 120 with a
    // symmetric frustum, h = k = 0, so the ray passes through the view center.
    const tFixed h = (one - uFrac) * left + uFrac * right;
    const tFixed k = (one - vFrac) * bottom + vFrac * top;

    Vector3<tFixed> e, t, hint;
    getLookAt(e, t, hint);
    ray.origin = e + f * near + s * h + d * k;
    ray.direction = normalized(ray.origin - e);
    ray.screenX = x;
    // screenY is flipped to bottom-up for the BoundingRectangle tests.
    ray.screenY = 240 - y;
    ray.hasScreenPoint = true;
}

} // namespace Tolvane
