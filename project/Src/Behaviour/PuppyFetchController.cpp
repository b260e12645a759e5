/*
 * Runs the fetch game on top of MoveController, and every arrival of the mover lands in
 * moveCallback. If the puppy holds a toy, that arrival is the drop; otherwise it is the pick-up,
 * which re-aims at returnPoint and restarts the walk. Each moment is reported through fetchEvent.
 * The item is held only weakly, so an item that is gone by the pick-up makes that arrival do
 * nothing.
 */
#include "Behaviour/PuppyFetchController.h"

namespace Tolvane {

PuppyFetchController::PuppyFetchController(BezierPathPtr path, PuppyGod* god, const Vector3<tFixed>& point)
    : MoveController(path, god), returnPoint(point)
{
    // Registers moveCallback so that an arrival at the item and an arrival at the return point
    // both go to this one handler.
    arrivalEvent.add(this, &PuppyFetchController::moveCallback);
}

PuppyFetchController::PuppyFetchController(const Vector3<tFixed>& point) : returnPoint(point)
{
    arrivalEvent.add(this, &PuppyFetchController::moveCallback);
}

PuppyFetchController::~PuppyFetchController()
{
    item.reset();
    fetchEvent.clear();
}

PuppyActorPtr PuppyFetchController::controlledPuppy() const
{
    if (object == nullptr) {
        return PuppyActorPtr();
    }
    // The controlled object is reached through a raw pointer, so a shared owner is recovered from
    // it before the cast; a non-puppy object gives an empty pointer.
    return typeCast<PuppyActor>(object->weak_from_this().lock());
}

void PuppyFetchController::setItem(SpatialPtr newItem)
{
    item = newItem;
    if (newItem) {
        // The destination is fixed at the item's position at this moment, so later moves of the
        // item are not followed.
        setDestination(newItem->localTransform.translation, false);
    }
}

void PuppyFetchController::moveCallback(const ObjectPtr)
{
    const PuppyActorPtr puppy = controlledPuppy();
    if (!puppy) {
        return;
    }
    if (puppy->hasToy()) {
        NodePtr parent;
        if (puppy->parent != nullptr) {
            // The toy is handed to the puppy's parent node, or to an empty pointer when the puppy
            // has no parent.
            parent = typeCast<Node>(puppy->parent->weak_from_this().lock());
        }
        puppy->detachToy(parent);
        if (!item.expired()) {
            // This fires before item.reset(), so the event arguments still carry the item.
            fireEvent(DELIVERED);
        }
        item.reset();
        return;
    }
    const SpatialPtr held = item.lock();
    if (!held) {
        return;
    }
    puppy->setToy(held);
    // Unlike setItem, this starts the walk at once with play().
    setDestination(returnPoint, false);
    play();
    fireEvent(PICKED_UP);
}

void PuppyFetchController::fireEvent(FetchEventType type)
{
    FetchEventArgs args;
    args.type = type;
    args.puppy = controlledPuppy();
    args.item = item.lock();
    fetchEvent(args);
}

bool PuppyFetchController::update(uint32_t now)
{
    MoveController::update(now);
    return false;
}

} // namespace Tolvane
