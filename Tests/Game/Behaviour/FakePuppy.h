#ifndef SNORVEL_TESTS_FAKEPUPPY_H
#define SNORVEL_TESTS_FAKEPUPPY_H

#include "Behaviour/BezierPath.h"
#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyActor.h"

#include <boost/make_shared.hpp>

namespace Tolvane {

// A puppy stand-in for behaviour tests: a size, its own path, a place and a heading.
class FakePuppy : public PuppyActor {
public:
    explicit FakePuppy(int size = 1) : size(size) { bezierPath = boost::make_shared<BezierPath>(); }

    int getSize() const override { return size; }

    // Places the puppy facing the heading and brings its world matrix up to date.
    void place(tFixed x, tFixed y, tFixed headingDegrees)
    {
        setPosition(Vector3<tFixed>(x, y, tFixed(0)));
        setRotation(MoveController::rotationForHeading(headingDegrees));
        refreshWorld();
    }

    void refreshWorld()
    {
        worldTransform = localTransform;
        transformCurrent = true;
    }

    int size;
};

typedef boost::shared_ptr<FakePuppy> FakePuppyPtr;

inline FakePuppyPtr makeFakePuppy(int size = 1)
{
    return FakePuppyPtr(new FakePuppy(size));
}

} // namespace Tolvane

#endif
