#ifndef TOLVANE_OBJECT_H
#define TOLVANE_OBJECT_H

#include <Tolvane/Foundation/Rtti.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

namespace Tolvane {

class Controller;
class Object;
typedef boost::shared_ptr<Controller> ControllerPtr;
typedef boost::shared_ptr<Object> ObjectPtr;

// Root of every engine and game class that lives in the scene or is driven over
// time.  Create objects with `new` and hand them at once to a boost::shared_ptr;
// from then on shared_from_this() / getSharedPointer() work.
//
// Derived classes declare their type record with TOLVANE_RTTI (see Rtti.h).
class Object : public boost::enable_shared_from_this<Object> {
public:
    static constexpr Rtti RuntimeType{"Tolvane.Object", nullptr};

    Object();
    // A copy gets a new id and the name, but no controllers.
    Object(const Object& other);
    // Assignment copies the name only; id and controllers stay.
    Object& operator=(const Object& other);
    virtual ~Object();

    virtual const Rtti& getType() const { return RuntimeType; }

    uint32_t getID() const { return id; }

    // Controllers, updated in the order they were added.  A controller belongs to
    // at most one object; controllers cannot carry controllers.
    void addController(ControllerPtr controller);
    void removeController(ControllerPtr controller);
    void removeAllControllers();
    ControllerPtr getController(int i) const; // null when i is out of range
    int getControllerQuantity() const { return static_cast<int>(controllers.size()); }
    void updateControllers(uint32_t time);
    void stopAllControllers();

    // The id the next constructed object will get.
    static uint32_t peekNextID() { return nextID.load(std::memory_order_relaxed); }

    // Free for users of the object to set and read.
    std::string name;

protected:
    std::vector<ControllerPtr> controllers;

private:
    uint32_t id;
    static std::atomic<uint32_t> nextID;
};

} // namespace Tolvane

#endif
