// World transforms, stale flags, bounds, child slots and the stack node.
#include "SceneTestUtil.h"

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Scene/StackNode.h>

using namespace Tolvane;
using namespace SceneTest;

namespace {

// Counting raises its tallies only when the current flag was false on entry, so the tests can tell
// a real recomputation from an update that was skipped.
typedef Counting<Node> CountingNode;
typedef Counting<TestGeometry> CountingGeometry;

// Wraps a default-constructed T in a boost::shared_ptr, so it can be passed to addChild, setChild
// and push.
template <class T>
boost::shared_ptr<T> make()
{
    return boost::shared_ptr<T>(new T);
}

// Counts its updates and may run an action on each.
class Probe : public Controller {
public:
    int updates = 0;
    std::function<void()> action;
    // Counts the call and runs action before delegating, and passes on Controller::update's
    // result; the tests use the action to change the scene from inside an update.
    bool update(uint32_t time) override
    {
        ++updates;
        if (action) {
            action();
        }
        return Controller::update(time);
    }
};

} // namespace

TEST(Spatial, RootTakesItsLocalTransform)
{
    // setPosition clears both current flags on a parentless geometry, and one update copies the
    // local translation into the world transform and sets both flags again.
    auto g = make<TestGeometry>();
    g->setPosition(V(1, 2, 3));
    EXPECT_FALSE(g->transformCurrent);
    EXPECT_FALSE(g->boundCurrent);
    g->update(0);
    EXPECT_EQ(V(1, 2, 3), g->worldTransform.translation);
    EXPECT_TRUE(g->transformCurrent);
    EXPECT_TRUE(g->boundCurrent);
    EXPECT_STREQ("Tolvane.Spatial", Spatial::RuntimeType.getName());
    EXPECT_EQ(&Object::RuntimeType, Spatial::RuntimeType.getParent());
}

TEST(Spatial, MovedParentRecomputesEachChildOnceAndBoundsBottomUp)
{
    auto root = make<CountingNode>();
    auto inner = make<CountingNode>();
    auto other = make<CountingNode>();
    auto leaf = make<CountingGeometry>();
    auto sibling = make<CountingGeometry>();
    auto bystander = make<CountingGeometry>();
    root->addChild(inner);
    root->addChild(other);
    inner->addChild(leaf);
    inner->addChild(sibling);
    other->addChild(bystander);
    root->setPosition(V(10, 0, 0));
    leaf->setPosition(V(0, 5, 0));
    // World translations add down the chain: root (10,0,0) plus leaf (0,5,0) gives (10,5,0).
    root->update(0);
    EXPECT_EQ(V(10, 5, 0), leaf->worldTransform.translation);

    // The counters are zeroed after the first full update, so only the work caused by the next
    // move is measured.
    for (auto* c : std::initializer_list<Counting<Node>*>{root.get(), inner.get(), other.get()}) {
        c->transformsComputed = c->boundsComputed = 0;
    }
    for (auto* c : {leaf.get(), sibling.get(), bystander.get()}) {
        c->transformsComputed = c->boundsComputed = 0;
    }

    // Moving the inner node marks its subtree stale and its ancestors' bounds only.
    inner->setPosition(V(0, 0, 7));
    EXPECT_FALSE(leaf->transformCurrent);
    EXPECT_FALSE(root->boundCurrent);
    EXPECT_TRUE(root->transformCurrent);
    EXPECT_TRUE(other->boundCurrent);

    root->update(1);
    root->update(2); // nothing changed in between: no recomputation
    EXPECT_EQ(V(10, 5, 7), leaf->worldTransform.translation);
    // Expected work: root keeps its transform but rebuilds its bound once; inner, leaf and sibling
    // each recompute once; the other branch is untouched.
    EXPECT_EQ(0, root->transformsComputed);
    EXPECT_EQ(1, root->boundsComputed);
    EXPECT_EQ(1, inner->transformsComputed);
    EXPECT_EQ(1, inner->boundsComputed);
    EXPECT_EQ(1, leaf->transformsComputed);
    EXPECT_EQ(1, leaf->boundsComputed);
    EXPECT_EQ(1, sibling->transformsComputed);
    EXPECT_EQ(0, other->transformsComputed);
    EXPECT_EQ(0, other->boundsComputed);
    EXPECT_EQ(0, bystander->transformsComputed);

    // The root's bound is the union of the children's, taken after they are current.
    BoundingBox& rb = box(root->worldBound);
    // Worked union: the leaf triangle spans (10..11, 5..6, 7), the sibling spans (10..11, 0..1,
    // 7), and the untouched bystander still spans (10..11, 0..1, 0), giving min (10,0,0) and max
    // (11,6,7).
    EXPECT_EQ(V(10, 0, 0), rb.minimum);
    EXPECT_EQ(V(11, 6, 7), rb.maximum);
}

TEST(Spatial, SetPositionOnALeafClearsOnlyAncestorBoundFlags)
{
    auto a = make<Node>();
    auto b = make<Node>();
    auto leaf = make<TestGeometry>();
    a->addChild(b);
    b->addChild(leaf);
    a->update(0);
    // Only the leaf's own transform goes stale; its ancestors keep their transforms but must
    // rebuild their bounds.
    leaf->setPosition(V(1, 0, 0));
    EXPECT_FALSE(a->boundCurrent);
    EXPECT_FALSE(b->boundCurrent);
    EXPECT_TRUE(a->transformCurrent);
    EXPECT_TRUE(b->transformCurrent);
    EXPECT_FALSE(leaf->transformCurrent);
}

TEST(Spatial, MovePositionFollowsOwnAxes)
{
    auto plain = make<TestGeometry>();
    plain->movePosition(V(1, 0, 0));
    EXPECT_EQ(V(1, 0, 0), plain->localTransform.translation);

    auto turned = make<TestGeometry>();
    turned->setRotation(Quaternion<tFixed>(V(0, 0, 1), F(90)));
    turned->update(0);
    // After a 90-degree turn about z, a move along local x lands on y in the local translation, so
    // it is checked within 1e-3 because the values are fixed point.
    turned->movePosition(V(1, 0, 0));
    EXPECT_FALSE(turned->transformCurrent);
    EXPECT_NEAR(0.0, turned->localTransform.translation.x.toDouble(), 1e-3);
    EXPECT_NEAR(1.0, turned->localTransform.translation.y.toDouble(), 1e-3);
}

TEST(Spatial, ControllersRunOnEveryUpdateEvenInHiddenSubtrees)
{
    auto root = make<Node>();
    auto hidden = make<Node>();
    auto leaf = make<TestGeometry>();
    root->addChild(hidden);
    hidden->addChild(leaf);
    // ALWAYS culling hides this subtree, yet the probe below it still runs on each of the two
    // updates.
    hidden->cullMode = CullingMode::ALWAYS;
    boost::shared_ptr<Probe> probe(new Probe);
    probe->action = [&] { leaf->setPosition(V(3, 0, 0)); };
    leaf->addController(probe);
    root->update(0);
    root->update(1);
    EXPECT_EQ(2, probe->updates);
    // The controller's change is picked up in the same update.
    EXPECT_EQ(V(3, 0, 0), leaf->worldTransform.translation);
    // The bound is rebuilt from the moved position in the same pass: the triangle's min x is 0 +
    // 3.
    EXPECT_EQ(F(3), box(leaf->worldBound).minimum.x);
}

TEST(Node, SlotsAreReusedLowestFirst)
{
    auto n = make<Node>();
    auto c0 = make<TestGeometry>(), c1 = make<TestGeometry>(), c2 = make<TestGeometry>();
    EXPECT_EQ(0, n->addChild(c0));
    EXPECT_EQ(1, n->addChild(c1));
    EXPECT_EQ(2, n->addChild(c2));
    // Removal leaves an empty slot instead of shifting: c2 keeps index 2, the quantity stays 3,
    // and the next addChild fills slot 1.
    n->removeChild(c1);
    EXPECT_EQ(nullptr, c1->parent);
    EXPECT_FALSE(n->getChild(1));
    EXPECT_EQ(c2, n->getChild(2));
    EXPECT_EQ(3, n->getQuantity());
    EXPECT_EQ(1, n->addChild(c1));
    EXPECT_EQ(n.get(), c1->parent);

    auto far = make<TestGeometry>();
    // setChild past the end grows the quantity to index + 1 (6), leaving slots 3 and 4 empty;
    // addChild then takes 3, the lowest free slot.
    n->setChild(far, 5);
    EXPECT_EQ(6, n->getQuantity());
    for (int i = 3; i < 5; ++i) {
        EXPECT_FALSE(n->getChild(i));
    }
    EXPECT_EQ(3, n->addChild(make<TestGeometry>()));

    // Out-of-range indices, below zero or at the quantity, return an empty pointer.
    EXPECT_FALSE(n->getChild(-1));
    EXPECT_FALSE(n->getChild(n->getQuantity()));
    n->removeChild(SpatialPtr());         // ignored
    n->removeChild(make<TestGeometry>()); // not held: ignored
    EXPECT_EQ(6, n->getQuantity());

    // removeAllChildren drops every slot and clears each child's parent, so numbering restarts at
    // 0.
    n->removeAllChildren();
    EXPECT_EQ(0, n->getQuantity());
    EXPECT_EQ(nullptr, c0->parent);
    EXPECT_EQ(nullptr, far->parent);
    EXPECT_EQ(0, n->addChild(c0));
}

TEST(Node, SetChildReplacesAndClears)
{
    auto n = make<Node>();
    auto c1 = make<TestGeometry>(), c2 = make<TestGeometry>();
    n->setChild(c1, 0);
    // Replacing slot 0 detaches c1, and a use_count of 1 shows the node no longer holds it.
    n->setChild(c2, 0);
    EXPECT_EQ(nullptr, c1->parent);
    EXPECT_EQ(1, c1.use_count());
    EXPECT_EQ(n.get(), c2->parent);

    n->setChild(c2, 0); // already there: stays, parent kept
    EXPECT_EQ(n.get(), c2->parent);
    EXPECT_EQ(c2, n->getChild(0));

    // Setting an empty pointer clears the slot and detaches its occupant.
    n->setChild(SpatialPtr(), 0);
    EXPECT_FALSE(n->getChild(0));
    EXPECT_EQ(nullptr, c2->parent);
}

TEST(Node, RefusesNullChildAndNegativeIndex)
{
    // Reporting collects failed assertions; the null child (which returns -1) and the negative
    // index each add one report, two in all.
    Reporting reporting;
    auto n = make<Node>();
    EXPECT_EQ(-1, n->addChild(SpatialPtr()));
    EXPECT_NE(std::string::npos, Debug::getLastFailedAssertion().find("Cannot attach a null value"));
    auto c = make<TestGeometry>();
    n->setChild(c, -2);
    EXPECT_EQ(0, n->getQuantity());
    EXPECT_EQ(nullptr, c->parent);
    EXPECT_EQ(2u, reporting.failures());
}

TEST(Node, AttachingAnAttachedChildIsReportedAndGoesOn)
{
    Reporting reporting;
    auto a = make<Node>(), b = make<Node>();
    auto c = make<TestGeometry>();
    a->addChild(c);
    // Re-attaching reports one failure but still sets c's parent to b, while a keeps c in slot 0.
    b->addChild(c);
    EXPECT_EQ(1u, reporting.failures());
    EXPECT_NE(std::string::npos, Debug::getLastFailedAssertion().find("Child already attached to a parent node"));
    EXPECT_EQ(b.get(), c->parent);
    EXPECT_EQ(c, a->getChild(0)); // the old parent is not told

    // When the old parent lets go later, the child stays under its new parent and
    // keeps following it.
    a->removeChild(c);
    a.reset();
    EXPECT_EQ(b.get(), c->parent);
    b->setPosition(V(6, 0, 0));
    // b's translation reaches c on the next update, so c's world position is (6,0,0).
    b->update(0);
    EXPECT_EQ(V(6, 0, 0), c->worldTransform.translation);
}

TEST(Node, BoundsOfEmptyHiddenAndRemovedChildren)
{
    auto empty = make<Node>();
    // An empty node still becomes current, with a box whose maximum is the origin.
    empty->update(0);
    EXPECT_TRUE(empty->boundCurrent);
    EXPECT_EQ(V(0, 0, 0), box(empty->worldBound).maximum);

    auto n = make<Node>();
    auto hidden = make<TestGeometry>();
    // A hidden child still counts toward its parent's bound, so the parent's minimum x is 4.
    hidden->cullMode = CullingMode::ALWAYS;
    hidden->setPosition(V(4, 0, 0));
    n->addChild(hidden);
    n->update(0);
    EXPECT_EQ(V(4, 0, 0), box(n->worldBound).minimum);

    n->removeChild(hidden);
    n->update(1);
    EXPECT_EQ(V(4, 0, 0), box(n->worldBound).minimum); // still covers it until marked
}

TEST(Node, AttachingMarksTheNewChildStale)
{
    auto root = make<Node>();
    auto n = make<Node>();
    root->addChild(n);
    n->setPosition(V(2, 0, 0));
    root->update(0);
    auto g = make<TestGeometry>();
    g->update(0); // current as a root
    // Attaching clears g's transform flag and the ancestors' bound flags, so the parent's (2,0,0)
    // applies on the next root update even though g was current as a root.
    n->addChild(g);
    EXPECT_FALSE(g->transformCurrent);
    EXPECT_FALSE(root->boundCurrent);
    root->update(1);
    EXPECT_EQ(V(2, 0, 0), g->worldTransform.translation);
}

TEST(Node, DestroyingANodeFreesItsHeldChildren)
{
    auto c = make<TestGeometry>();
    {
        // When n's last owner leaves scope, its destruction clears the parent pointer of the child
        // it held.
        auto n = make<Node>();
        n->addChild(c);
    }
    EXPECT_EQ(nullptr, c->parent);
}

TEST(Node, ControllerMayDetachItsOwnSpatialDuringUpdate)
{
    auto n = make<Node>();
    auto c = make<TestGeometry>();
    auto later = make<TestGeometry>();
    n->addChild(c);
    boost::shared_ptr<Probe> probe(new Probe);
    // Raw pointers keep the lambda from owning n or c; after c.reset() the node's slot is the
    // test's only remaining holder of c, and c is removed from inside its own controller's update.
    Node* raw = n.get();
    Spatial* self = c.get();
    probe->action = [raw, self, &later] {
        raw->removeChild(self->getSharedPointer());
        raw->addChild(later); // refills slot 0; visited after this step
    };
    c->addController(probe);
    c.reset();
    n->update(0);
    EXPECT_EQ(later, n->getChild(0));
}

TEST(StackNode, PushAndPop)
{
    auto s = make<StackNode>();
    // Popping an empty stack leaves top empty.
    s->pop();
    EXPECT_FALSE(s->top());

    auto a = make<TestGeometry>(), b = make<TestGeometry>();
    auto holder = make<Node>();
    holder->addChild(a);
    // push takes a from holder; only the top entry sits in slot 0, and the entry below is
    // detached, so a's parent is null while b is on top.
    s->push(a);
    EXPECT_FALSE(holder->getChild(0)); // taken from its old parent
    s->push(b);
    EXPECT_EQ(b, s->getChild(0));
    EXPECT_EQ(s.get(), b->parent);
    EXPECT_EQ(nullptr, a->parent);
    EXPECT_EQ(b, s->top());

    // pop puts the previous entry back into slot 0 and reattaches it.
    s->pop();
    EXPECT_EQ(a, s->getChild(0));
    EXPECT_EQ(s.get(), a->parent);
    EXPECT_EQ(nullptr, b->parent);
    s->pop();
    EXPECT_FALSE(s->getChild(0));
    EXPECT_FALSE(s->top());
    EXPECT_EQ(nullptr, a->parent);

    // After pushing the same spatial twice and popping once, a is still shown in slot 0 with the
    // stack as its parent.
    s->push(a);
    s->push(a);
    s->pop();
    EXPECT_EQ(a, s->getChild(0));
    EXPECT_EQ(s.get(), a->parent);
    EXPECT_STREQ("Tolvane.StackNode", s->getType().getName());
}
