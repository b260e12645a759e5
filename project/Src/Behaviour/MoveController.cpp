/*
 * Moves a spatial node over the ground, one Controller update at a time, either straight or
 * through a Bézier follower. setDestination or setPath arms a walk through startWalk, and update
 * dispatches on whether a follower exists. Straight mode turns the heading toward the current
 * target by at most turnRate degrees per second, steps at speed, and advances when it is within
 * arrivalRadius·speed·dt. Bézier mode lets the follower walk one leg per target. After the last
 * target, an optional look-at turn runs before finish pauses the controller and raises
 * arrivalEvent.
 */
#include "Behaviour/MoveController.h"

#include "Behaviour/PuppyBezierPathController.h"

#include <Tolvane/Mathematics/SafeMath.h>

#include <cmath>

namespace Tolvane {

namespace {

const float DEGREES_PER_RADIAN = 57.295776f;
const float RADIANS_PER_DEGREE = 0.017453292f;

tFixed fixedFromFloat(float f)
{
    // fromDouble yields a raw value here, so it is wrapped with fromRaw.
    return tFixed::fromRaw(tFixed::fromDouble(static_cast<double>(f)));
}

tFixed secondsFromMs(uint32_t ms)
{
    // Milliseconds to seconds, so 16 ms becomes 0.016.
    return fixedFromFloat(static_cast<float>(ms) / 1000.0f);
}

} // namespace

MoveController::MoveController()
{
    // Both constructors share these defaults: 225 degrees per second turning, arrival radius 6,
    // speed 50, not active.
    init();
}

MoveController::MoveController(BezierPathPtr path, PuppyGod* god)
{
    init();
    // Having a follower selects Bézier mode for every later update and setSpeed.
    follower.reset(new PuppyBezierPathController(path, god));
}

void MoveController::init()
{
    turnRate = tFixed(225);
    heading = tFixed(0);
    arrivalRadius = tFixed(6);
    speed = tFixed(50);
    lookAtPending = false;
    done = false;
    pointIndex = 0;
    repeatType = RepeatType::WRAP;
    active = false;
}

MoveController::~MoveController() {}

SpatialPtr MoveController::getNode() const
{
    if (object == nullptr) {
        return SpatialPtr();
    }
    // The controller holds a plain object pointer. Its shared owner is recovered through the weak
    // pointer, and locking yields empty when no owner remains.
    ObjectPtr owner = object->weak_from_this().lock();
    return typeCast<Spatial>(owner);
}

Quaternion<tFixed> MoveController::rotationForAngle(tFixed degrees)
{
    const tFixed half = degrees / tFixed(2);
    // Converts the half angle to radians on the raw value, so the product stays raw 16.16 until
    // divided by 65536. A 90-degree input gives 45 degrees, about 0.785 rad, and roughly (0.707,
    // 0, 0, 0.707).
    const int32_t radians = static_cast<int32_t>(static_cast<float>(half.raw()) * RADIANS_PER_DEGREE);
    const double r = static_cast<double>(radians) / 65536.0;
    return Quaternion<tFixed>(tFixed::fromRaw(tFixed::fromDouble(std::cos(r))), tFixed(0), tFixed(0),
                              tFixed::fromRaw(tFixed::fromDouble(std::sin(r))));
}

Quaternion<tFixed> MoveController::rotationForHeading(tFixed h)
{
    // Heading 0, along +x, becomes a node rotation of 90 degrees about +z.
    return rotationForAngle(h + tFixed(90));
}

tFixed MoveController::headingFromRotation(const Quaternion<tFixed>& rotation)
{
    Vector3<tFixed> axis;
    tFixed angle;
    rotation.getAxisAngle(axis, angle);
    const tFixed degrees = fixedFromFloat(angle.toFloat() * DEGREES_PER_RADIAN);
    // The axis sign picks the offset. Heading 0 is stored as 90 degrees about +z and reads back as
    // 90 + 270 = 360, the same direction, left unwrapped.
    return degrees + (axis.z > tFixed(0) ? tFixed(270) : tFixed(180));
}

void MoveController::setSpeed(tFixed s)
{
    speed = s;
    if (follower) {
        // Keeps the follower's speed in step with this controller's.
        follower->speed = s;
    }
}

void MoveController::setAngle(tFixed angle)
{
    heading = angle;
    SpatialPtr node = getNode();
    if (node) {
        // Turns at once, ignoring turnRate.
        node->setRotation(rotationForHeading(heading));
    }
}

void MoveController::setLookAt(Vector3<tFixed> point)
{
    lookAtPoint = point;
    // Only acted on after the last target, by stepFinished.
    lookAtPending = true;
}

void MoveController::setDestination(Vector3<tFixed> point, bool takeHeading)
{
    points.assign(1, point);
    startWalk(takeHeading);
}

void MoveController::setPath(std::vector<Vector3<tFixed>> walk, bool takeHeading, bool)
{
    if (walk.empty()) {
        // Guards startWalk, which reads points[0].
        return;
    }
    points.assign(walk.begin(), walk.end());
    startWalk(takeHeading);
}

void MoveController::startWalk(bool takeHeading)
{
    pointIndex = 0;
    currentTarget = points[0];
    SpatialPtr node = getNode();
    if (node) {
        if (follower) {
            // In Bézier mode the follower plans the first leg from the node. In straight mode the
            // heading can be seeded from the node's rotation, so the first turn starts where the
            // node faces.
            follower->newPath(node.get(), currentTarget);
        } else if (takeHeading) {
            heading = headingFromRotation(node->localTransform.rotation);
        }
    }
    // Clearing done lets a finished controller walk again. The pause left by finish still needs a
    // restart or play.
    done = false;
}

float MoveController::getNextAngle(Vector3<tFixed> target, Vector3<tFixed> position, float current, tFixed dt) const
{
    const float dy = (target.y - position.y).toFloat();
    const float dx = (target.x - position.x).toFloat();
    // atan2 gives -180 to 180. An exact match or a non-positive turn rate jumps straight to the
    // target direction.
    float desired = std::atan2(dy, dx) * DEGREES_PER_RADIAN;
    if (desired == current || turnRate <= tFixed(0)) {
        return desired;
    }
    if (desired < 0.0f) {
        desired += 360.0f;
    }
    const float diff = (desired + 360.0f) - (current + 360.0f);
    const tFixed step = turnRate * dt;
    const tFixed from = fixedFromFloat(current);
    tFixed candidate;
    // The +360 terms cancel, so diff is desired minus current. From 350 toward 10, diff is -340,
    // so the heading turns upward and then wraps past 360. From 10 toward 350, diff is 340, so it
    // turns downward and wraps below 0.
    if ((diff > -180.0f && diff < 0.0f) || (diff > 180.0f && diff <= 360.0f)) {
        candidate = from - step;
    } else {
        candidate = from + step;
    }
    // A window of 1.1 steps lands exactly on the target. At 225 degrees per second and dt 0.016,
    // the step is 3.6 and the snap window 3.96 degrees.
    const tFixed snap = fixedFromFloat(turnRate.toFloat() * 1.1f) * dt;
    float result;
    if (abs(fixedFromFloat(desired) - candidate) < snap) {
        result = desired;
    } else {
        result = candidate.toFloat();
    }
    if (result > 360.0f) {
        result -= 360.0f;
    }
    if (result < 0.0f) {
        result += 360.0f;
    }
    return result;
}

Vector3<tFixed> MoveController::getNextPos(float h) const
{
    const int32_t radians = static_cast<int32_t>(static_cast<float>(fixedFromFloat(h).raw()) * RADIANS_PER_DEGREE);
    const double r = static_cast<double>(radians) / 65536.0;
    const tFixed c = tFixed::fromRaw(tFixed::fromDouble(std::cos(r)));
    const tFixed s = tFixed::fromRaw(tFixed::fromDouble(std::sin(r)));
    // The velocity is speed units per second along the heading, with z left at 0.
    return Vector3<tFixed>(c * speed, s * speed, tFixed(0));
}

bool MoveController::update(uint32_t now)
{
    if (follower) {
        return updateBezierPathing(now);
    }
    return updateNormalPathing(now);
}

void MoveController::finish(const SpatialPtr& node)
{
    // Pauses before raising the event, so handlers see a stopped controller and may restart it.
    pause();
    ObjectPtr moved = node;
    arrivalEvent(moved);
}

void MoveController::stepFinished(const SpatialPtr& node, tFixed dt)
{
    if (!lookAtPending) {
        finish(node);
        return;
    }
    const Vector3<tFixed> position = node->localTransform.translation;
    const tFixed angle = fixedFromFloat(getNextAngle(lookAtPoint, position, heading.toFloat(), dt));
    // The look-at turn repeats each update until it snaps exactly onto the look direction.
    if (angle == heading) {
        lookAtPending = false;
        finish(node);
        return;
    }
    heading = angle;
    node->setRotation(rotationForHeading(heading));
}

bool MoveController::updateNormalPathing(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    SpatialPtr node = getNode();
    if (!node) {
        return false;
    }
    // deltaTime comes from the base update just run.
    const tFixed dt = secondsFromMs(deltaTime);
    if (done) {
        stepFinished(node, dt);
        return true;
    }
    const Vector3<tFixed> position = node->localTransform.translation;
    heading = fixedFromFloat(getNextAngle(currentTarget, position, heading.toFloat(), dt));
    // With turnRate 0 the heading jumps to the target each step, but the node's rotation is left
    // unchanged.
    if (turnRate != tFixed(0)) {
        node->setRotation(rotationForHeading(heading));
    }
    const Vector3<tFixed> velocity = getNextPos(heading.toFloat());
    const Vector3<tFixed> next(position.x + velocity.x * dt, position.y + velocity.y * dt, position.z);
    node->setPosition(next);

    // The window grows with distance per update. Radius 6, speed 50 and dt 0.016 give 4.8 units.
    const tFixed threshold = (arrivalRadius * speed) * dt;
    if (SafeMath::safeLength(currentTarget - next) < threshold) {
        ++pointIndex;
        if (pointIndex >= static_cast<int32_t>(points.size())) {
            done = true;
            // With a look-at pending, later updates turn through stepFinished before finishing.
            if (!lookAtPending) {
                finish(node);
            }
        } else {
            currentTarget = points[pointIndex];
        }
    }
    return true;
}

bool MoveController::updateBezierPathing(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    SpatialPtr node = getNode();
    if (!node) {
        return false;
    }
    const tFixed dt = secondsFromMs(deltaTime);
    if (done) {
        stepFinished(node, dt);
        return true;
    }
    follower->update(now, deltaTime);
    // A missing or finished path counts as reaching the current target.
    if (!follower->path || follower->path->isDone()) {
        ++pointIndex;
        if (pointIndex >= static_cast<int32_t>(points.size())) {
            // Reads back the facing the follower left, so a look-at turn starts from the real
            // direction.
            heading = headingFromRotation(node->localTransform.rotation);
            done = true;
            if (!lookAtPending) {
                finish(node);
            }
        } else {
            currentTarget = points[pointIndex];
            follower->newPath(node.get(), currentTarget);
        }
    }
    return true;
}

std::vector<Vector3<tFixed>> MoveController::simulatePath(std::vector<Vector3<tFixed>> walk, tFixed step,
                                                          uint32_t& reachedIndex, bool takeHeading)
{
    std::vector<Vector3<tFixed>> result;
    // Works on a copy of the position. It still resets pointIndex and, with takeHeading, the
    // heading member.
    SpatialPtr node = getNode();
    if (!node || walk.empty()) {
        return result;
    }
    if (takeHeading) {
        heading = headingFromRotation(node->localTransform.rotation);
    }
    float h = heading.toFloat();
    // The step is in milliseconds, so 16 becomes 0.016 seconds.
    const tFixed dt = step / tFixed(1000);
    const tFixed threshold = (arrivalRadius * speed) * dt;
    Vector3<tFixed> position = node->localTransform.translation;
    pointIndex = 0;
    // The cap ends the loop when a target is never reached.
    for (int32_t n = 0; n < MAX_SIMULATION_STEPS && pointIndex < static_cast<int32_t>(walk.size()); ++n) {
        const Vector3<tFixed>& target = walk[pointIndex];
        h = fixedFromFloat(getNextAngle(target, position, h, dt)).toFloat();
        const Vector3<tFixed> velocity = getNextPos(h);
        position = Vector3<tFixed>(position.x + velocity.x * dt, position.y + velocity.y * dt, position.z);
        result.push_back(position);
        if (SafeMath::safeLength(target - position) < threshold) {
            ++pointIndex;
            if (pointIndex < static_cast<int32_t>(walk.size())) {
                // Records the result index where a point other than the last was reached. Reaching
                // the final point leaves it as it was, and it is untouched if nothing is reached.
                reachedIndex = static_cast<uint32_t>(result.size() - 1);
            }
        }
    }
    return result;
}

} // namespace Tolvane
