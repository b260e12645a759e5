/*
 * Bounds space with a box that is stored as minimum and maximum corners, with center and extents
 * derived from them. The axes are set to the unit axes at construction, and radius starts at -1.
 * Anything that moves the corners calls computeCenterExtents, while scaleBy goes the other way and
 * rebuilds the corners from the center and extents. growToContain and copyData accept only other
 * boxes and ignore any other volume.
 */
#include <Tolvane/Scene/BoundingBox.h>

namespace Tolvane {

namespace {

const tFixed HALF = tFixed::fromRaw(0x8000);

} // namespace

BoundingBox::BoundingBox()
{
    axes[0] = Vector3<tFixed>(tFixed(1), tFixed(0), tFixed(0));
    axes[1] = Vector3<tFixed>(tFixed(0), tFixed(1), tFixed(0));
    axes[2] = Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1));
    radius = tFixed(-1);
}

void BoundingBox::computeCenterExtents()
{
    for (unsigned k = 0; k < 3; ++k) {
        // Corners 2 and 6 give center 4 and extents 2 on that axis.
        center[k] = (minimum[k] + maximum[k]) * HALF;
        extents[k] = (maximum[k] - minimum[k]) * HALF;
    }
}

void BoundingBox::computeFromVertices(boost::shared_ptr<VertexBuffer> vertices)
{
    computeFromBuffer(*this, vertices);
}

void BoundingBox::computeFromPositions(const tFixed* p, int count)
{
    if (p == nullptr || count < 1) {
        return;
    }
    // Positions are read three values per vertex.
    minimum = maximum = Vector3<tFixed>(p[0], p[1], p[2]);
    for (int i = 1; i < count; ++i) {
        const tFixed* v = p + 3 * i;
        for (unsigned k = 0; k < 3; ++k) {
            if (v[k] >= maximum[k]) {
                maximum[k] = v[k];
            }
            if (v[k] <= minimum[k]) {
                minimum[k] = v[k];
            }
        }
    }
    computeCenterExtents();
}

void BoundingBox::growToContain(boost::shared_ptr<BoundingVolume> other)
{
    requireArgument(other.get());
    if (!other->getType().isDerived(RuntimeType)) {
        return;
    }
    const BoundingBox& b = static_cast<const BoundingBox&>(*other);
    for (unsigned k = 0; k < 3; ++k) {
        if (b.minimum[k] < minimum[k]) {
            minimum[k] = b.minimum[k];
        }
        if (b.maximum[k] > maximum[k]) {
            maximum[k] = b.maximum[k];
        }
    }
    computeCenterExtents();
}

void BoundingBox::copyData(boost::shared_ptr<BoundingVolume> other)
{
    requireArgument(other.get());
    if (!other->getType().isDerived(RuntimeType)) {
        return;
    }
    // The axes are not copied; they keep the values set at construction.
    const BoundingBox& b = static_cast<const BoundingBox&>(*other);
    center = b.center;
    radius = b.radius;
    minimum = b.minimum;
    maximum = b.maximum;
    extents = b.extents;
}

void BoundingBox::translateBy(const Vector3<tFixed>& offset)
{
    minimum += offset;
    maximum += offset;
    center += offset;
}

void BoundingBox::scaleBy(const Vector3<tFixed>& scale)
{
    for (unsigned k = 0; k < 3; ++k) {
        // This scales about the center, then rebuilds the corners, so a corner moved by
        // translateBy afterwards stays consistent.
        extents[k] = extents[k] * scale[k];
    }
    maximum = center + extents;
    minimum = center - extents;
}

// Separating-axis test of the ray against the box: first the three face slabs, then the three
// cross-product axes.
bool BoundingBox::isIntersecting(const Ray<tFixed>& ray) const
{
    const Vector3<tFixed>& D = ray.direction;
    const Vector3<tFixed> delta = ray.origin - center;
    tFixed w[3];
    for (unsigned i = 0; i < 3; ++i) {
        w[i] = D.dot(axes[i]);
        tFixed d = delta.dot(axes[i]);
        // If the origin lies outside slab i and the direction does not point back toward it (their
        // product is not negative), the ray cannot reach the box.
        if (abs(d) > extents[i] && (d * w[i]).raw() >= 0) {
            return false; // outside slab i and not heading back into it
        }
    }
    // N is perpendicular to both the ray and the line from the center to the origin. Its
    // projection on each axis is compared with the box's projected half-width at right angles to
    // the ray.
    const Vector3<tFixed> N = D.cross(delta);
    if (abs(N.dot(axes[0])) > extents.y * abs(w[2]) + extents.z * abs(w[1])) {
        return false;
    }
    if (abs(N.dot(axes[1])) > extents.x * abs(w[2]) + extents.z * abs(w[0])) {
        return false;
    }
    return abs(N.dot(axes[2])) <= extents.x * abs(w[1]) + extents.y * abs(w[0]);
}

} // namespace Tolvane
