/*
 * Bounds screen space with a rectangle given by left, right, bottom and top plus a center. reorder
 * restores left ≤ right and bottom ≤ top after any change that could flip an edge. The ray test
 * ignores 3D geometry and checks only the ray's screen point against the edges.
 */
#include <Tolvane/Scene/BoundingRectangle.h>

#include <utility>

namespace Tolvane {

namespace {

// Midpoint of two raw values, worked in single precision and truncated.
tFixed midpoint(tFixed a, tFixed b)
{
    // The sum is taken as a float, so raw sums above 2^24 are rounded before halving. Truncation
    // then drops any half: raw 3 and 4 give 3.
    float sum = static_cast<float>((a + b).raw());
    return tFixed::fromRaw(static_cast<int32_t>(sum * 0.5f));
}

} // namespace

BoundingRectangle::BoundingRectangle() : left(), right(), top(), bottom() {}

void BoundingRectangle::reorder()
{
    if (left > right) {
        std::swap(left, right);
    }
    if (bottom > top) {
        std::swap(bottom, top);
    }
}

void BoundingRectangle::computeFromVertices(boost::shared_ptr<VertexBuffer> vertices)
{
    computeFromBuffer(*this, vertices);
}

void BoundingRectangle::computeFromPositions(const tFixed* p, int count)
{
    if (p == nullptr || count < 1) {
        return;
    }
    // Only x and y of each three-value position are read, and the center's z is zero.
    tFixed minX = p[0], maxX = p[0], minY = p[1], maxY = p[1];
    for (int i = 1; i < count; ++i) {
        const tFixed x = p[3 * i];
        const tFixed y = p[3 * i + 1];
        if (x < minX) {
            minX = x;
        }
        if (x > maxX) {
            maxX = x;
        }
        if (y < minY) {
            minY = y;
        }
        if (y > maxY) {
            maxY = y;
        }
    }
    center = Vector3<tFixed>(midpoint(minX, maxX), midpoint(minY, maxY), tFixed());
    left = minX;
    right = maxX;
    bottom = minY;
    top = maxY;
}

void BoundingRectangle::growToContain(boost::shared_ptr<BoundingVolume> other)
{
    requireArgument(other.get());
    if (!other->getType().isDerived(RuntimeType)) {
        return;
    }
    // The center is not recomputed when the edges grow.
    const BoundingRectangle& r = static_cast<const BoundingRectangle&>(*other);
    if (r.left < left) {
        left = r.left;
    }
    if (r.right > right) {
        right = r.right;
    }
    if (r.top > top) {
        top = r.top;
    }
    if (r.bottom < bottom) {
        bottom = r.bottom;
    }
    reorder();
}

void BoundingRectangle::copyData(boost::shared_ptr<BoundingVolume> other)
{
    requireArgument(other.get());
    if (!other->getType().isDerived(RuntimeType)) {
        return;
    }
    const BoundingRectangle& r = static_cast<const BoundingRectangle&>(*other);
    left = r.left;
    right = r.right;
    top = r.top;
    bottom = r.bottom;
    center = r.center;
}

void BoundingRectangle::translateBy(const Vector3<tFixed>& offset)
{
    left += offset.x;
    right += offset.x;
    bottom += offset.y;
    top += offset.y;
    reorder();
    center += offset;
}

void BoundingRectangle::scaleBy(const Vector3<tFixed>& scale)
{
    const tFixed cx = center.x;
    const tFixed cy = center.y;
    // Each edge is scaled about the center. A negative scale swaps the edges, which reorder puts
    // right.
    left = cx + (left - cx) * scale.x;
    right = cx + (right - cx) * scale.x;
    bottom = cy + (bottom - cy) * scale.y;
    top = cy + (top - cy) * scale.y;
    reorder();
}

bool BoundingRectangle::isIntersecting(const Ray<tFixed>& ray) const
{
    if (!ray.hasScreenPoint) {
        return false;
    }
    // The screen point is in the ray's bottom-up coordinates, because Camera::createRay stores 240
    // - y. All four edges are inclusive.
    const tFixed x(ray.screenX);
    const tFixed y(ray.screenY);
    if (x < left || x > right || y > top) {
        return false;
    }
    return y >= bottom;
}

} // namespace Tolvane
