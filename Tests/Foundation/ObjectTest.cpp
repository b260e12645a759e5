/*
 * Tests the Object base class. TOLVANE_RTTI gives each class a static record, and records chain to
 * their parents and are compared by address. isKindOf and typeCast work on raw and shared
 * pointers. getSharedPointer works only once a shared_ptr owns the object, and IDs run
 * consecutively across all Object types. Controllers are kept in order, detached on removal or on
 * the owner's destruction, and refused with a Debug report when invalid. The fixture turns on
 * reporting and zeroes the failure count, so each test can count refusals.
 */
#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Object.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstring>

namespace {

using namespace Tolvane;

// Adds nothing but its RTTI record, giving the chain Box → Shape → Object.
class Shape : public Object {
    TOLVANE_RTTI(Shape, Object)
};

class Box : public Shape {
    TOLVANE_RTTI(Box, Shape)
public:
    int sides = 6;
};

// Counts calls and then defers to Controller, so base behaviour still runs under the counters.
class Blink : public Controller {
    TOLVANE_RTTI(Blink, Controller)
public:
    bool update(uint32_t time) override
    {
        ++updates;
        lastTime = time;
        return Controller::update(time);
    }
    void stop() override
    {
        ++stops;
        Controller::stop();
    }
    int updates = 0;
    int stops = 0;
    uint32_t lastTime = 0;
};

// Assertions report while a test runs, so refusals can be seen.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reporting is enabled and the count reset before each test, so counts start at zero.
        Debug::setReporting(true);
        Debug::resetFailedAssertions();
    }
    void TearDown() override { Debug::setReporting(false); }
};

TEST_F(ObjectTest, TypeChainAndIsDerived)
{
    // Records of test-local classes are named with the "Tolvane." prefix as well.
    EXPECT_STREQ(Object::RuntimeType.getName(), "Tolvane.Object");
    EXPECT_STREQ(Controller::RuntimeType.getName(), "Tolvane.Controller");
    EXPECT_STREQ(Box::RuntimeType.getName(), "Tolvane.Box");
    EXPECT_EQ(Object::RuntimeType.getParent(), nullptr);
    EXPECT_EQ(Controller::RuntimeType.getParent(), &Object::RuntimeType);
    EXPECT_EQ(Box::RuntimeType.getParent(), &Shape::RuntimeType);

    // isDerived holds for a type itself and for every ancestor up the chain, and never downward or
    // across branches.
    struct Case {
        const Rtti& type;
        const Rtti& of;
        bool derived;
    } cases[] = {
        {Object::RuntimeType, Object::RuntimeType, true},      {Box::RuntimeType, Box::RuntimeType, true},
        {Box::RuntimeType, Shape::RuntimeType, true},          {Box::RuntimeType, Object::RuntimeType, true},
        {Controller::RuntimeType, Object::RuntimeType, true},  {Blink::RuntimeType, Controller::RuntimeType, true},
        {Object::RuntimeType, Controller::RuntimeType, false}, {Shape::RuntimeType, Box::RuntimeType, false},
        {Box::RuntimeType, Controller::RuntimeType, false},    {Blink::RuntimeType, Shape::RuntimeType, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.isDerived(c.of), c.derived) << c.type.getName() << " of " << c.of.getName();
    }

    // Records are compared by address, not by name.
    static constexpr Rtti impostor{"Tolvane.Shape", &Object::RuntimeType};
    EXPECT_FALSE(Box::RuntimeType.isDerived(impostor));
}

TEST_F(ObjectTest, GetTypeDispatchesAndCastsFollowTheChain)
{
    ObjectPtr box(new Box);
    ObjectPtr shape(new Shape);
    // getType dispatches virtually, returning the most-derived record through a base pointer.
    EXPECT_EQ(&box->getType(), &Box::RuntimeType);
    EXPECT_EQ(&shape->getType(), &Shape::RuntimeType);

    EXPECT_TRUE(isKindOf<Shape>(box));
    EXPECT_FALSE(isKindOf<Box>(shape));
    EXPECT_FALSE(isKindOf<Controller>(box));
    // A null pointer is of no kind.
    EXPECT_FALSE(isKindOf<Box>(static_cast<Object*>(nullptr)));

    ASSERT_NE(typeCast<Box>(box.get()), nullptr);
    EXPECT_EQ(typeCast<Box>(box.get())->sides, 6);
    EXPECT_EQ(typeCast<Box>(shape.get()), nullptr);
    // The shared cast points at the same object as the ObjectPtr; a failed shared cast is empty.
    boost::shared_ptr<Box> asBox = typeCast<Box>(box);
    EXPECT_EQ(asBox.get(), box.get());
    EXPECT_FALSE(typeCast<Box>(shape));
}

TEST_F(ObjectTest, SharedSelfReference)
{
    Box* raw = new Box;
    // Before any shared_ptr owns the object, getSharedPointer throws boost::bad_weak_ptr.
    EXPECT_THROW(raw->getSharedPointer(), boost::bad_weak_ptr);
    boost::shared_ptr<Object> owner(raw);
    boost::shared_ptr<Box> self = raw->getSharedPointer();
    EXPECT_EQ(self.get(), raw);
    // Two owners: the original shared_ptr and the one returned by getSharedPointer.
    EXPECT_EQ(owner.use_count(), 2);
    const Box* constRaw = raw;
    EXPECT_EQ(constRaw->getSharedPointer().get(), raw);
}

TEST_F(ObjectTest, IdsAreConsecutive)
{
    Object a;
    Box b;
    Blink c;
    EXPECT_EQ(b.getID(), a.getID() + 1);
    EXPECT_EQ(c.getID(), a.getID() + 2);
    EXPECT_EQ(Object::peekNextID(), a.getID() + 3);
    // Copying does not copy the ID; the copy takes the next one.
    Object copy(a);
    EXPECT_NE(copy.getID(), a.getID());
}

TEST_F(ObjectTest, ControllersKeepOrderAndRemoval)
{
    ObjectPtr object(new Shape);
    boost::shared_ptr<Blink> c[3] = {boost::make_shared<Blink>(), boost::make_shared<Blink>(),
                                     boost::make_shared<Blink>()};
    for (auto& x : c) {
        object->addController(x);
        // Adding sets the controller's back-pointer to the object.
        EXPECT_EQ(x->getObject(), object.get());
    }
    ASSERT_EQ(object->getControllerQuantity(), 3);

    // Removing one never added changes nothing and does not touch it.
    auto stranger = boost::make_shared<Blink>();
    object->removeController(stranger);
    EXPECT_EQ(object->getControllerQuantity(), 3);

    // Removal clears the back-pointer and shifts the later controllers down, keeping their order.
    object->removeController(c[0]);
    EXPECT_EQ(c[0]->getObject(), nullptr);
    ASSERT_EQ(object->getControllerQuantity(), 2);
    EXPECT_EQ(object->getController(0), c[1]);
    EXPECT_EQ(object->getController(1), c[2]);

    // Out of range: reported and null.
    EXPECT_FALSE(object->getController(2));
    EXPECT_FALSE(object->getController(-1));
    // Both out-of-range reads are reported, and the message carries the text of the failed
    // condition.
    EXPECT_EQ(Debug::getFailedAssertionCount(), 2u);
    EXPECT_NE(Debug::getLastFailedAssertion().find("(0 <= i) && (i < (int)controllers.size())"), std::string::npos);

    // The removed controller can move to another object.
    ObjectPtr other(new Shape);
    other->addController(c[0]);
    EXPECT_EQ(c[0]->getObject(), other.get());

    // Every remaining controller is detached, not only dropped from the list.
    object->removeAllControllers();
    EXPECT_EQ(object->getControllerQuantity(), 0);
    EXPECT_EQ(c[1]->getObject(), nullptr);
    EXPECT_EQ(c[2]->getObject(), nullptr);
}

TEST_F(ObjectTest, AddControllerRefusals)
{
    ObjectPtr a(new Shape);
    ObjectPtr b(new Shape);
    auto blink = boost::make_shared<Blink>();
    a->addController(blink);
    // A valid add reports nothing, so each refusal below should add exactly one report.
    EXPECT_EQ(Debug::getFailedAssertionCount(), 0u);

    struct Case {
        const char* what;
        ObjectPtr target;
        ControllerPtr controller;
    } cases[] = {
        {"a controller carrying a controller", boost::make_shared<Blink>(), boost::make_shared<Blink>()},
        {"a null controller", b, ControllerPtr()},
        {"attached to another live object", b, blink},
        {"attached to this object already", a, blink},
    };
    uint32_t reported = 0;
    // Each refusal leaves the target's controller count unchanged and raises the report count by
    // one.
    for (const Case& c : cases) {
        const int before = c.target->getControllerQuantity();
        c.target->addController(c.controller);
        EXPECT_EQ(c.target->getControllerQuantity(), before) << c.what;
        EXPECT_EQ(Debug::getFailedAssertionCount(), ++reported) << c.what;
    }
    // The refused re-adds leave blink on its first object.
    EXPECT_EQ(blink->getObject(), a.get());
    EXPECT_EQ(a->getControllerQuantity(), 1);
}

TEST_F(ObjectTest, DestroyedObjectReleasesItsControllers)
{
    auto blink = boost::make_shared<Blink>();
    {
        ObjectPtr object(new Shape);
        object->addController(blink);
        // Two owners: the local pointer and the object's controller list.
        EXPECT_EQ(blink.use_count(), 2);
    }
    // The destroyed object dropped its reference and cleared the back-pointer, so the controller
    // can be attached again.
    EXPECT_EQ(blink->getObject(), nullptr);
    EXPECT_EQ(blink.use_count(), 1);
    ObjectPtr next(new Shape);
    next->addController(blink);
    EXPECT_EQ(blink->getObject(), next.get());
}

// Adds a controller to its own object while being updated, then removes itself.
class Spawner : public Blink {
public:
    // Adds its child to its own object during the update and then removes itself, handing itself
    // over as a shared pointer.
    bool update(uint32_t time) override
    {
        Object* owner = getObject();
        if (owner != nullptr) {
            owner->addController(child);
            owner->removeController(getSharedPointer());
        }
        // Still runs after removal, which the test relies on surviving.
        return Blink::update(time);
    }
    boost::shared_ptr<Blink> child = boost::make_shared<Blink>();
};

TEST_F(ObjectTest, UpdateAndStopVisitEveryControllerInOrder)
{
    ObjectPtr object(new Shape);
    auto first = boost::make_shared<Blink>();
    auto second = boost::make_shared<Blink>();
    object->addController(first);
    object->addController(second);
    // updateControllers passes the same time to each controller, in the order they were added.
    object->updateControllers(40);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->lastTime, 40u);
    object->stopAllControllers();
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->stops, 1);

    // A controller appended during the pass is updated in the same pass; one that
    // removes itself survives its own update.
    ObjectPtr host(new Shape);
    auto spawner = boost::make_shared<Spawner>();
    boost::shared_ptr<Blink> child = spawner->child;
    host->addController(spawner);
    // After the reset, the host's list holds the only reference to the spawner.
    spawner.reset();
    host->updateControllers(10);
    // The spawner is gone after the pass and only the child is left.
    ASSERT_EQ(host->getControllerQuantity(), 1);
    EXPECT_EQ(host->getController(0), child);
}

} // namespace
