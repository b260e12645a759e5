#ifndef SNORVEL_TESTS_SPARKLETOUCH_H
#define SNORVEL_TESTS_SPARKLETOUCH_H

// Where a sparkle shows on the screen and a tap there.  A sparkle is a character
// whose shown frame is a sprite; the middle of that frame is what a child aims at.
// Screen points are in touch coordinates: x from the left, y from the top.

#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>

#include <KavoInputTypes.h>

namespace SparkleTouch {

struct Point {
    int x = -1, y = -1;
    bool found = false;
};

// The shown sprite under `node` (first in child order), or null.
inline const Tolvane::Spatial* shownFrame(const Tolvane::Spatial* node)
{
    if (node == nullptr || node->cullMode == Tolvane::CullingMode::ALWAYS) {
        return nullptr;
    }
    if (node->getType().isDerived(Tolvane::Sprite::RuntimeType)) {
        return node;
    }
    if (!node->getType().isDerived(Tolvane::Node::RuntimeType)) {
        return nullptr;
    }
    const Tolvane::Node* parent = static_cast<const Tolvane::Node*>(node);
    for (int i = 0; i < parent->getQuantity(); ++i) {
        if (const Tolvane::Spatial* frame = shownFrame(parent->getChild(i).get())) {
            return frame;
        }
    }
    return nullptr;
}

// The screen point of a world point as `camera` shows it (the inverse of
// Camera::createRay).
inline Point project(const Tolvane::Camera& camera, const Tolvane::Vector3<tFixed>& world)
{
    Tolvane::Vector3<tFixed> eye, target, up;
    camera.getLookAt(eye, target, up);
    const Tolvane::Vector3<tFixed> f = camera.getDirection(), s = camera.getRight();
    const Tolvane::Vector3<tFixed> u = s.cross(f);
    const double rx = (world.x - eye.x).toFloat(), ry = (world.y - eye.y).toFloat(), rz = (world.z - eye.z).toFloat();
    const double depth = rx * f.x.toFloat() + ry * f.y.toFloat() + rz * f.z.toFloat();
    const double across = rx * s.x.toFloat() + ry * s.y.toFloat() + rz * s.z.toFloat();
    const double above = rx * u.x.toFloat() + ry * u.y.toFloat() + rz * u.z.toFloat();
    tFixed left, right, top, bottom, nearPlane, farPlane;
    camera.getFrustum(left, right, top, bottom, nearPlane, farPlane);
    Point p;
    if (depth <= 0) {
        return p;
    }
    const double h = across * nearPlane.toFloat() / depth, k = -above * nearPlane.toFloat() / depth;
    p.x = static_cast<int>(320.0 * (h - left.toFloat()) / (right.toFloat() - left.toFloat()) + 0.5);
    p.y = static_cast<int>(240.0 * (k - bottom.toFloat()) / (top.toFloat() - bottom.toFloat()) + 0.5);
    p.found = true;
    return p;
}

// The middle of a 3D sparkle's shown frame in the room (its billboard has been
// updated by a frame); false when no frame shows.
inline bool centreInRoom(const Tolvane::Spatial* sparkle, Tolvane::Vector3<tFixed>& centre)
{
    const Tolvane::Spatial* frame = shownFrame(sparkle);
    if (frame != nullptr) {
        centre = frame->worldTransform.translation;
    }
    return frame != nullptr;
}

// The middle of a 3D sparkle's shown frame on the screen.
inline Point centreIn3D(const Tolvane::Spatial* sparkle, const Tolvane::Camera& camera)
{
    Tolvane::Vector3<tFixed> centre;
    return centreInRoom(sparkle, centre) ? project(camera, centre) : Point();
}

// The middle of a screen-layer sparkle's shown frame (the layer's y counts up from
// the bottom).
inline Point centreOnScreen(const Tolvane::Spatial* sparkle)
{
    Point p;
    if (const Tolvane::Spatial* frame = shownFrame(sparkle)) {
        p.x = static_cast<int>(frame->worldTransform.translation.x.toFloat() + 0.5f);
        p.y = 240 - static_cast<int>(frame->worldTransform.translation.y.toFloat() + 0.5f);
        p.found = true;
    }
    return p;
}

// A tap (press and release) at the point, through the state's own touch handling.
inline void tap(Tolvane::GameState& state, const Point& p)
{
    Quendral::Kavo::tTouchData t{};
    t.x = static_cast<int16_t>(p.x);
    t.y = static_cast<int16_t>(p.y);
    t.touchState = 1;
    state.processTouchEvent(t);
    t.touchState = 0;
    state.processTouchEvent(t);
}

} // namespace SparkleTouch

#endif
