#ifndef SNORVEL_PUPPYFETCHCONTROLLER_H
#define SNORVEL_PUPPYFETCHCONTROLLER_H

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyActor.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Spatial.h>

#include <boost/weak_ptr.hpp>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

class PuppyGod;

// The fetch game's mover: walks the puppy to an item, puts it in the puppy's mouth,
// walks back to the return point and drops it there, raising fetchEvent at both
// moments.  Whether an arrival is the pick-up or the drop is decided only by
// whether the puppy holds a toy.
class PuppyFetchController : public MoveController {
    TOLVANE_RTTI(PuppyFetchController, MoveController)
public:
    enum FetchEventType : int32_t {
        PICKED_UP = 0, // the puppy has the item and starts back
        DELIVERED = 1  // the item lies at the return point
    };

    struct FetchEventArgs {
        FetchEventType type;
        PuppyActorPtr puppy; // empty when the controlled object is not a puppy
        SpatialPtr item;     // empty when the item no longer exists
    };

    typedef Event<void, const FetchEventArgs&> FetchEvent;

    // Bézier mode on the puppy's path and manager.
    PuppyFetchController(BezierPathPtr path, PuppyGod* god, const Vector3<tFixed>& returnPoint);
    // Straight mode.
    explicit PuppyFetchController(const Vector3<tFixed>& returnPoint);
    ~PuppyFetchController() override;

    // Keeps the item weakly and arms a walk to where it lies now (not started).
    void setItem(SpatialPtr item);
    // The arrival handler.
    void moveCallback(const ObjectPtr object);
    void fireEvent(FetchEventType type);
    // The mover's step; always false.
    bool update(uint32_t now) override;

    FetchEvent fetchEvent;
    boost::weak_ptr<Spatial> item;
    Vector3<tFixed> returnPoint;

private:
    PuppyActorPtr controlledPuppy() const;
};

typedef boost::shared_ptr<PuppyFetchController> PuppyFetchControllerPtr;

} // namespace Tolvane

#endif
