#ifndef TOLVANE_BOUNDINGVOLUME_H
#define TOLVANE_BOUNDINGVOLUME_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Ray.h>

#include <tFixed.h>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class BoundingVolume;
class VertexBuffer;
typedef boost::shared_ptr<BoundingVolume> BoundingVolumePtr;

// The bound every scene element carries: a box, a sphere or a screen-space
// rectangle.  growToContain and copyData act only between bounds of the same
// kind (the argument's type is or derives from the receiver's); any other
// argument leaves the receiver unchanged.  Shared-pointer arguments must not be
// null.  alwaysHit is read by touch picking only: a set flag counts as a hit
// without a ray test.
class BoundingVolume : public Object {
    TOLVANE_RTTI(BoundingVolume, Object)
public:
    // A new box; the caller owns it.
    static BoundingVolume* Create();

    BoundingVolume();

    // From position set 0 of the buffer; a buffer without vertices or without
    // positions leaves the bound as it was.
    virtual void computeFromVertices(boost::shared_ptr<VertexBuffer> vertices) = 0;
    virtual void growToContain(boost::shared_ptr<BoundingVolume> other) = 0;
    virtual void copyData(boost::shared_ptr<BoundingVolume> other) = 0;
    virtual void translateBy(const Vector3<tFixed>& offset) = 0;
    virtual void scaleBy(const Vector3<tFixed>& scale) = 0;
    virtual bool isIntersecting(const Ray<tFixed>& ray) const = 0;

    // The same computation on count positions (x, y, z each); null positions or
    // count < 1 do nothing.
    virtual void computeFromPositions(const tFixed* positions, int count) = 0;

    Vector3<tFixed> center;
    tFixed radius;
    bool alwaysHit;

protected:
    // Stops the program on a null argument (a programming error).
    static void requireArgument(const void* p);
    static void computeFromBuffer(BoundingVolume& bound, const boost::shared_ptr<VertexBuffer>& vertices);
};

} // namespace Tolvane

#endif
