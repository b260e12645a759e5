/*
 * Moves a node along a Bézier path toward a ground target. newPath builds one curve from the
 * node's facing and the target. Each frame, update advances a travelled distance at the set speed,
 * places the node there, lets the puppy manager push it out of collisions, and turns it toward
 * each newly reached path point. When the path is done, pathDoneEvent fires with the node and the
 * follower lets go of it. moveBackAlongPath, snapPathToCircle and adjustPathAroundCircle let
 * callers back off, sit on an obstacle's edge or bend the rest of the route.
 */
#include "Behaviour/PuppyBezierPathController.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyGod.h"

#include <Tolvane/Mathematics/SafeMath.h>

#include <cmath>

namespace Tolvane {

namespace {

tFixed fixedFromFloat(float f)
{
    return tFixed::fromRaw(tFixed::fromDouble(static_cast<double>(f)));
}

// Facing (-column 1) and side (column 0) of a world matrix, not normalised.
void facingAndSide(const Spatial* node, Vector2<tFixed>& facing, Vector2<tFixed>& side)
{
    const Matrix<tFixed>& m = node->worldTransform.matrix;
    facing = Vector2<tFixed>(-m.getElementRef(4), -m.getElementRef(5));
    side = Vector2<tFixed>(m.getElementRef(0), m.getElementRef(1));
}

// Ground position comes from the local translation, while facing and side come from the world
// matrix.
Vector2<tFixed> groundPosition(const Spatial* node)
{
    return Vector2<tFixed>(node->localTransform.translation.x, node->localTransform.translation.y);
}

// Its sign tells on which side of a the vector b lies: positive when b is counter-clockwise from
// a.
tFixed cross(const Vector2<tFixed>& a, const Vector2<tFixed>& b)
{
    return a.x * b.y - a.y * b.x;
}

} // namespace

// speed is in distance units per second, since update multiplies it by elapsed seconds.
PuppyBezierPathController::PuppyBezierPathController(BezierPathPtr bezierPath, PuppyGod* puppyGod)
    : node(nullptr), god(puppyGod), path(bezierPath), speed(80), distance(0), lastStep(0), collided(false)
{
}

PuppyBezierPathController::~PuppyBezierPathController() {}

void PuppyBezierPathController::newPath(Spatial* target, const Vector3<tFixed>& point)
{
    newPath(target, Vector2<tFixed>(point.x, point.y));
}

// Resets the collision slowdown and the travelled distance. Without a path nothing is built, and a
// null node leaves the path cleared.
void PuppyBezierPathController::newPath(Spatial* moved, const Vector2<tFixed>& target)
{
    node = moved;
    collided = false;
    distance = tFixed(0);
    if (!path) {
        return;
    }
    path->clearPath();
    if (node == nullptr) {
        return;
    }
    Vector2<tFixed> f;
    Vector2<tFixed> s;
    facingAndSide(node, f, s);
    const Vector2<tFixed> start = groundPosition(node);
    const Vector2<tFixed> d = target - start;

    const tFixed lf = SafeMath::safeLength(Vector3<tFixed>(f.x, f.y, tFixed(0)));
    const tFixed ld = SafeMath::safeLength(Vector3<tFixed>(d.x, d.y, tFixed(0)));
    const tFixed lengths = lf * ld;
    tFixed alpha(0);
    // alpha is the angle in degrees between the facing and the way to the target. When the length
    // product is below MIN_LENGTH_PRODUCT_RAW no angle is taken and alpha stays 0.
    if (lengths.raw() >= MIN_LENGTH_PRODUCT_RAW) {
        float c = ((f.x * d.x + f.y * d.y) / lengths).toFloat();
        c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c); // rounding can step past +-1
        alpha = fixedFromFloat(std::acos(c) * 57.295776f);
    }
    // Examples: alpha 30 gives a quadratic with reach 50 / 3, alpha 60 a quadratic with reach 25,
    // and alpha 120 a cubic with reach 50 plus a side point. The facing is not normalised, so both
    // offsets scale with its length.
    const eBezierCurveType kind = alpha < tFixed(90) ? eBezierQuadratic : eBezierCubic;
    const tFixed k = alpha < tFixed(45) ? tFixed(3) : (alpha < tFixed(90) ? tFixed(2) : tFixed(1));
    const tFixed reach = tFixed(50) / k;
    // The sign of cross(f, d) sets which way the side vector points, so the cubic's side point
    // follows the side of the facing the target is on.
    if (cross(f, d) < tFixed(0)) {
        s = -s;
    }
    // Layout given to addBezierCurve: start, end, facing point, then the side point, used only by
    // cubics.
    Vector2<tFixed> controlPoints[4];
    controlPoints[0] = start;
    controlPoints[1] = target;
    controlPoints[2] = start + f * reach;
    controlPoints[3] = kind == eBezierCubic ? start + s * tFixed(50) : Vector2<tFixed>();
    checkPoint = start;
    path->addBezierCurve(kind, tFixed(20), controlPoints, true);
}

void PuppyBezierPathController::placeNode(const Vector2<tFixed>& p, tFixed z)
{
    node->setPosition(Vector3<tFixed>(p.x, p.y, z));
}

bool PuppyBezierPathController::update(const unsigned int&, const unsigned int& elapsed)
{
    // Example: elapsed 16 ms gives dt 0.016 s, so at speed 80 the distance grows by 1.28 per
    // frame, less while collided.
    const tFixed dt = fixedFromFloat(static_cast<float>(elapsed) / 1000.0f);
    if (node == nullptr) {
        lastStep = dt;
        return false;
    }
    currentPosition = groundPosition(node);
    // Once done, node is cleared, so later frames return false until newPath sets a node again.
    if (!path || path->isDone()) {
        // The node's own shared pointer: the follower never owns it.
        ObjectPtr moved = node->weak_from_this().lock();
        pathDoneEvent(moved);
        node = nullptr;
        return true;
    }
    const tFixed effective = collided ? speed * tFixed::fromRaw(COLLIDED_SPEED_RAW) : speed;
    distance += dt * effective;
    // Read before moving, so a change of path point can be detected.
    const int32_t index = path->currentIndex;
    currentPosition = path->moveAlongPath(distance);
    placeNode(currentPosition, node->localTransform.translation.z);

    PuppyActor* puppy = typeCast<PuppyActor>(node);
    if (god != nullptr && puppy != nullptr) {
        Vector2<tFixed> corrected;
        // The manager's corrected position replaces the path position at z 0, and the collided
        // flag slows the next frame.
        if (god->handleCollisions_Radius(puppy, corrected)) {
            placeNode(corrected, tFixed(0));
            collided = true;
        } else {
            collided = false;
        }
    }
    if (path->currentIndex != index) {
        aimAtNextCheckPoint();
    }
    return true;
}

void PuppyBezierPathController::aimAtNextCheckPoint()
{
    if (!path || node == nullptr || path->currentIndex < 0 ||
        path->currentIndex >= static_cast<int32_t>(path->points.size())) {
        return;
    }
    checkPoint = path->points[path->currentIndex].point;
    direction = checkPoint - currentPosition;
    SafeMath::safeNormalize(direction);
    // Radians to degrees plus 90, wrapped into 0-360: direction (1, 0) gives 90, (0, -1) gives -90
    // + 90 = 0, and (-1, 0) gives 180 + 90 = 270.
    float a = std::atan2(direction.y.toFloat(), direction.x.toFloat()) * 57.295776f + 90.0f;
    if (a < 0.0f) {
        a += 360.0f;
    }
    if (a > 360.0f) {
        a -= 360.0f;
    }
    node->setRotation(MoveController::rotationForAngle(fixedFromFloat(a)));
}

void PuppyBezierPathController::moveBackAlongPath()
{
    if (node == nullptr || !path) {
        return;
    }
    // Steps back one frame's worth at full speed, never before the path start.
    distance -= lastStep * speed;
    if (distance < tFixed(0)) {
        distance = tFixed(0);
    }
    const int32_t index = path->currentIndex;
    currentPosition = path->moveAlongPath(distance);
    placeNode(currentPosition, node->localTransform.translation.z);
    if (path->currentIndex != index) {
        aimAtNextCheckPoint();
    }
}

void PuppyBezierPathController::snapPathToCircle(const Vector3<tFixed>& centre, const tFixed& radius)
{
    snapPathToCircle(Vector2<tFixed>(centre.x, centre.y), radius);
}

void PuppyBezierPathController::snapPathToCircle(const Vector2<tFixed>& centre, const tFixed& radius)
{
    if (node == nullptr) {
        return;
    }
    // Puts the node on the circle's edge, on the line from the centre through the node, at z 0.
    Vector2<tFixed> dir = groundPosition(node) - centre;
    SafeMath::safeNormalize(dir);
    placeNode(centre + dir * radius, tFixed(0));
}

void PuppyBezierPathController::adjustPathAroundCircle(const Vector3<tFixed>& centre, const tFixed& radius)
{
    adjustPathAroundCircle(Vector2<tFixed>(centre.x, centre.y), radius);
}

void PuppyBezierPathController::adjustPathAroundCircle(const Vector2<tFixed>& centre, const tFixed&)
{
    // The radius is unused. The path is rebuilt as one quadratic from the node to the old path's
    // last point, with its control point 50 to the side picked by the same cross-product test,
    // taken on the obstacle centre rather than the target.
    if (node == nullptr || !path || path->points.empty()) {
        return;
    }
    Vector2<tFixed> f;
    Vector2<tFixed> s;
    facingAndSide(node, f, s);
    const Vector2<tFixed> start = groundPosition(node);
    // Read before clearPath empties the points.
    const Vector2<tFixed> end = path->points.back().point;
    if (cross(f, centre - start) < tFixed(0)) {
        s = -s;
    }
    Vector2<tFixed> controlPoints[4];
    controlPoints[0] = start;
    controlPoints[1] = end;
    controlPoints[2] = start + s * tFixed(50);
    path->clearPath();
    distance = tFixed(0);
    checkPoint = start;
    path->addBezierCurve(eBezierQuadratic, tFixed(20), controlPoints, true);
}

} // namespace Tolvane
