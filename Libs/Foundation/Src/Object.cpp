/*
 * Base object with a name, a per-instance id from a process-wide atomic counter, and a list of
 * shared controllers that each point back at the object driving them. addController sets that back
 * pointer and removal clears it, so a controller is attached to at most one object at a time. The
 * destructor detaches all of them.
 */
#include <Tolvane/Foundation/Object.h>

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Debug.h>

#include <algorithm>

namespace Tolvane {

std::atomic<uint32_t> Object::nextID(0);

Object::Object() : id(nextID.fetch_add(1, std::memory_order_relaxed)) {}

// A copy takes only the name: it gets a fresh id and starts with no controllers; assignment
// likewise copies only the name.
Object::Object(const Object& other)
    : boost::enable_shared_from_this<Object>(), name(other.name), id(nextID.fetch_add(1, std::memory_order_relaxed))
{
}

Object& Object::operator=(const Object& other)
{
    name = other.name;
    return *this;
}

Object::~Object()
{
    removeAllControllers();
}

void Object::addController(ControllerPtr controller)
{
    // Controllers cannot carry controllers.
    if (!TOLVANE_ASSERT(!getType().isDerived(Controller::RuntimeType))) {
        return;
    }
    if (!TOLVANE_ASSERT(controller)) {
        return;
    }
    // Still attached to an object (this one or another): refused.
    if (controller->object != nullptr) {
        TOLVANE_ASSERT(false);
        return;
    }
    if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end()) {
        return;
    }
    controller->object = this;
    controllers.push_back(controller);
}

void Object::removeController(ControllerPtr controller)
{
    auto it = std::find(controllers.begin(), controllers.end(), controller);
    if (it == controllers.end() || !controller) {
        return;
    }
    (*it)->object = nullptr;
    controllers.erase(it);
}

void Object::removeAllControllers()
{
    for (const ControllerPtr& c : controllers) {
        if (c) {
            c->object = nullptr;
        }
    }
    controllers.clear();
}

ControllerPtr Object::getController(int i) const
{
    // An out-of-range index yields an empty pointer instead of reading past the list.
    if (!TOLVANE_ASSERT((0 <= i) && (i < (int)controllers.size()))) {
        return ControllerPtr();
    }
    return controllers[static_cast<std::size_t>(i)];
}

void Object::updateControllers(uint32_t time)
{
    // Re-read the length each step: a controller added during the pass runs too.
    // The local copy keeps a controller alive if it removes itself.
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        ControllerPtr c = controllers[i];
        c->update(time);
    }
}

void Object::stopAllControllers()
{
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        // A local copy keeps each controller alive for its stop call, as in updateControllers.
        ControllerPtr c = controllers[i];
        c->stop();
    }
}

} // namespace Tolvane
