/*
 * Bounds space with a sphere. It is built from the axis-aligned extremes of the points, with the
 * center at their midpoint and the radius at half the diagonal. growToContain only enlarges the
 * radius and never moves the center. The ray test runs in float.
 */
#include <Tolvane/Scene/BoundingSphere.h>

#include <Tolvane/Mathematics/SafeMath.h>

namespace Tolvane {

BoundingSphere::BoundingSphere() {}

void BoundingSphere::computeFromVertices(boost::shared_ptr<VertexBuffer> vertices)
{
    computeFromBuffer(*this, vertices);
}

void BoundingSphere::computeFromPositions(const tFixed* p, int count)
{
    if (p == nullptr || count < 1) {
        return;
    }
    Vector3<tFixed> lo(p[0], p[1], p[2]);
    Vector3<tFixed> hi = lo;
    for (int i = 1; i < count; ++i) {
        const tFixed* v = p + 3 * i;
        for (unsigned k = 0; k < 3; ++k) {
            if (v[k] >= hi[k]) {
                hi[k] = v[k];
            }
            if (v[k] <= lo[k]) {
                lo[k] = v[k];
            }
        }
    }
    const tFixed half = tFixed::fromRaw(0x8000);
    for (unsigned k = 0; k < 3; ++k) {
        center[k] = (lo[k] + hi[k]) * half;
    }
    // For points (0,0,0) and (2,2,0), the diagonal is √8 ≈ 2.83, so the radius is about 1.41,
    // truncated in raw units.
    radius = tFixed::fromRaw(SafeMath::safeLength(hi - lo).raw() / 2);
}

void BoundingSphere::growToContain(boost::shared_ptr<BoundingVolume> other)
{
    requireArgument(other.get());
    if (!other->getType().isDerived(RuntimeType)) {
        return;
    }
    // The radius grows to reach the far side of the other volume as seen from this center. For a
    // non-sphere, other's base center and radius are used.
    tFixed reach = SafeMath::safeLength(center - other->center) + other->radius;
    if (reach > radius) {
        radius = reach;
    }
}

void BoundingSphere::copyData(boost::shared_ptr<BoundingVolume> other)
{
    requireArgument(other.get());
    if (!other->getType().isDerived(RuntimeType)) {
        return;
    }
    center = other->center;
    radius = other->radius;
}

void BoundingSphere::translateBy(const Vector3<tFixed>& offset)
{
    center += offset;
}

void BoundingSphere::scaleBy(const Vector3<tFixed>& scale)
{
    // Only the x scale is used.
    radius = radius * scale.x;
}

bool BoundingSphere::isIntersecting(const Ray<tFixed>& ray) const
{
    const float k = 1.0f / 65536.0f;
    const Vector3<tFixed> delta = ray.origin - center;
    const float dx = static_cast<float>(delta.x.raw()) * k;
    const float dy = static_cast<float>(delta.y.raw()) * k;
    const float dz = static_cast<float>(delta.z.raw()) * k;
    const float r = static_cast<float>(radius.raw()) * k;
    // c is the origin's squared distance from the center minus r².
    const float c = (dx * dx + dy * dy) + dz * dz - r * r;
    if (c <= 0.0f) {
        return true; // the origin is inside or on the sphere
    }
    const float b = dx * (static_cast<float>(ray.direction.x.raw()) * k) +
                    dy * (static_cast<float>(ray.direction.y.raw()) * k) +
                    dz * (static_cast<float>(ray.direction.z.raw()) * k);
    // When the origin is outside the sphere and the ray heads away from it, there is no hit.
    if (b >= 0.0f) {
        return false;
    }
    // This assumes a unit direction, as createRay produces. With center 0 and r = 1, origin
    // (0,0,5) with direction (0,0,-1) gives c = 24 and b = -5, so 25 - 24 ≥ 0 and it is a hit.
    return b * b - c >= 0.0f;
}

} // namespace Tolvane
