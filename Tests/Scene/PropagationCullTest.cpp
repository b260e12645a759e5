// Render-state and light propagation, visible-set and audible-set collection.
#include "SceneTestUtil.h"

#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/MaterialState.h>
#include <Tolvane/Graphics/PolygonState.h>
#include <Tolvane/Scene/AudioCuller.h>
#include <Tolvane/Scene/AudioSceneRenderer.h>
#include <Tolvane/Scene/GraphicsCuller.h>
#include <Tolvane/Scene/SoundEmitter.h>

using namespace Tolvane;
using namespace SceneTest;

namespace {

// Makes a default-constructed T owned by a boost::shared_ptr.
template <class T>
boost::shared_ptr<T> make()
{
    return boost::shared_ptr<T>(new T);
}

LightPtr light()
{
    return LightPtr(new Light(LightType::DIRECTIONAL));
}

// root (alpha A, lights L1 L2) -> C (polygon P) -> G; G's sibling S under root.
struct Tree {
    NodePtr root = make<Node>();
    NodePtr c = make<Node>();
    GeometryPtr g = make<TestGeometry>();
    GeometryPtr sibling = make<TestGeometry>();
    AlphaStatePtr a = make<AlphaState>();
    PolygonStatePtr p = make<PolygonState>();
    // Two root lights, so that their order is checked as well as their presence.
    LightPtr l1 = light(), l2 = light();

    Tree()
    {
        // Only the attach lists are filled here; the geometries' states and lights are set only by
        // updateRenderStates.
        root->attachedStates.push_back(a);
        root->attachedLights.push_back(l1);
        root->attachedLights.push_back(l2);
        c->attachedStates.push_back(p);
        root->addChild(c);
        root->addChild(sibling);
        c->addChild(g);
    }
};

std::vector<Spatial*> visibleOf(const SpatialPtr& root)
{
    GraphicsCuller culler;
    // The culler's list is returned by copy, so the culler can go out of scope.
    culler.computeVisible(root);
    return culler.visible;
}

} // namespace

TEST(Propagation, NearestStateWinsAndLightsGoOutermostFirst)
{
    Tree t;
    // A slot with no state anywhere on the path stays null, as MATERIAL and LIGHTING do for g.
    t.root->updateRenderStates();
    EXPECT_EQ(t.a, t.g->states[GraphicsState::ALPHA]);
    EXPECT_FALSE(t.g->states[GraphicsState::MATERIAL]);
    EXPECT_EQ(t.p, t.g->states[GraphicsState::POLYGON]);
    EXPECT_FALSE(t.g->states[GraphicsState::LIGHTING]);
    EXPECT_EQ((LightList{t.l1, t.l2}), t.g->lights);
    EXPECT_FALSE(t.sibling->states[GraphicsState::POLYGON]); // not on its path

    // The geometry's own state overrides; its sibling keeps the root's.  Within one
    // list the later state of a type wins.  Light order: root's, C's, then G's own.
    auto a2 = make<AlphaState>();
    auto b = make<AlphaState>();
    t.g->attachedStates.push_back(a2);
    // C gets two alpha states; the later one, b, is the one that must reach g once g's own is
    // removed.
    t.c->attachedStates.push_back(make<AlphaState>());
    t.c->attachedStates.push_back(b);
    LightPtr lc = light(), lg = light();
    t.c->attachedLights.push_back(lc);
    t.g->attachedLights.push_back(lg);
    t.root->updateRenderStates();
    EXPECT_EQ(a2, t.g->states[GraphicsState::ALPHA]);
    EXPECT_EQ(t.a, t.sibling->states[GraphicsState::ALPHA]);
    EXPECT_EQ((LightList{t.l1, t.l2, lc, lg}), t.g->lights);
    EXPECT_EQ((LightList{t.l1, t.l2}), t.sibling->lights);

    t.g->attachedStates.clear();
    t.root->updateRenderStates();
    // With g's own state gone, C's list decides, and its last alpha state beats the first.
    EXPECT_EQ(b, t.g->states[GraphicsState::ALPHA]);

    // A second pass with no change gives the same result.
    auto before = t.g->states;
    // before is a copy, so this compares against the previous pass.
    t.root->updateRenderStates();
    EXPECT_EQ(before, t.g->states);
    EXPECT_EQ((LightList{t.l1, t.l2, lc, lg}), t.g->lights);
}

TEST(Propagation, PassStartsWithNothingInheritedAndReachesHiddenSubtrees)
{
    Tree t;
    t.c->cullMode = CullingMode::ALWAYS;
    // Starting at C, nothing above it is inherited: g gets C's polygon state but neither the
    // root's alpha nor its lights.
    t.c->updateRenderStates();
    EXPECT_EQ(t.p, t.g->states[GraphicsState::POLYGON]);
    EXPECT_FALSE(t.g->states[GraphicsState::ALPHA]);
    EXPECT_TRUE(t.g->lights.empty());

    t.root->updateRenderStates();
    EXPECT_EQ(t.a, t.g->states[GraphicsState::ALPHA]); // hidden, still propagated
    EXPECT_EQ(2u, t.g->lights.size());
}

TEST(Propagation, RemovedStateStaysInTheSlot)
{
    Tree t;
    t.root->updateRenderStates();
    // The attach lists are emptied and the pass rerun: g's alpha slot keeps the old state, while
    // its light list is rebuilt empty.
    t.root->attachedStates.clear();
    t.root->attachedLights.clear();
    t.root->updateRenderStates();
    EXPECT_EQ(t.a, t.g->states[GraphicsState::ALPHA]);
    EXPECT_TRUE(t.g->lights.empty());
}

TEST(Propagation, InheritanceDownADeepTree)
{
    // Each level attaches one kind; the leaf sees all four from their levels.
    auto lighting = make<LightingState>();
    lighting->setLightingEnabled(false);
    // The order alpha, material, polygon, lighting must match slot indices 0..3, since the leaf's
    // slot i is compared with kinds[i].
    GraphicsStatePtr kinds[] = {make<AlphaState>(), make<MaterialState>(), make<PolygonState>(), lighting};
    NodePtr root = make<Node>();
    NodePtr at = root;
    for (const GraphicsStatePtr& s : kinds) {
        NodePtr next = make<Node>();
        at->attachedStates.push_back(s);
        at->addChild(next);
        at = next;
    }
    auto leaf = make<TestGeometry>();
    at->addChild(leaf);
    auto mid = make<TestGeometry>();
    typeCast<Node>(root->getChild(0))->addChild(mid); // below alpha and material only
    root->updateRenderStates();
    // Each state sits on a different ancestor, so this checks inheritance through four levels at
    // once.
    for (int i = 0; i < GraphicsState::MAX_STATE_TYPE; ++i) {
        EXPECT_EQ(kinds[i], leaf->states[i]);
    }
    EXPECT_EQ(kinds[0], mid->states[0]);
    EXPECT_EQ(kinds[1], mid->states[1]);
    EXPECT_FALSE(mid->states[2]);
    EXPECT_FALSE(mid->states[3]);
}

TEST(Propagation, NullOrUnknownAttachmentsArePassedOver)
{
    struct Odd : GraphicsState {
        // The loop over four kinds up to MAX_STATE_TYPE shows there are no more than four slots,
        // so type 9 has none.
        int getStateType() const override { return 9; }
    };
    Tree t;
    t.c->attachedStates.push_back(GraphicsStatePtr());
    t.c->attachedStates.push_back(GraphicsStatePtr(new Odd));
    t.c->attachedLights.push_back(LightPtr());
    t.root->updateRenderStates();
    // The null state, the unknown one and the null light all leave g's result as without them.
    EXPECT_EQ(t.p, t.g->states[GraphicsState::POLYGON]);
    EXPECT_EQ((LightList{t.l1, t.l2}), t.g->lights);
}

TEST(GraphicsCuller, GroupsByUnitZeroTextureInFirstSeenOrder)
{
    TexturePtr ta(new Texture(1, 1, PixelFormat::RGBA8888, true, 0));
    TexturePtr tb(new Texture(1, 1, PixelFormat::RGBA8888, true, 0)); // same pixels, other object
    auto root = make<Node>();
    // ta, tb, ta, none, tb, none: in first-seen order that is ta, tb, then no texture.
    TexturePtr order[] = {ta, tb, ta, TexturePtr(), tb, TexturePtr()};
    std::vector<GeometryPtr> g;
    for (const TexturePtr& t : order) {
        g.push_back(make<TestGeometry>());
        g.back()->setTexture(t, 0);
        root->addChild(g.back());
    }
    g[0]->setTexture(tb, 1); // slot 1 does not group
    // Grouped in first-seen texture order, tree order inside a group: ta gives g0 and g2, tb gives
    // g1 and g4, no texture gives g3 and g5.
    std::vector<Spatial*> expected = {g[0].get(), g[2].get(), g[1].get(), g[4].get(), g[3].get(), g[5].get()};

    GraphicsCuller culler;
    culler.computeVisible(root);
    EXPECT_EQ(expected, culler.visible);
    // computeVisible clears the list before collecting, so the second call yields six entries, not
    // twelve.
    culler.computeVisible(root); // not doubled
    EXPECT_EQ(expected, culler.visible);
    EXPECT_EQ(6, culler.getQuantity());
    // getVisible indexes the grouped list, so index 1 is g2.
    EXPECT_EQ(g[2].get(), culler.getVisible(1));

    // Emptying a slot between frames drops it from the next list only.
    root->setChild(SpatialPtr(), 2);
    // Changing the tree does not touch the list already computed.
    EXPECT_EQ(6u, culler.visible.size());
    culler.computeVisible(root);
    EXPECT_EQ((std::vector<Spatial*>{g[0].get(), g[1].get(), g[4].get(), g[3].get(), g[5].get()}), culler.visible);
}

TEST(GraphicsCuller, CullModes)
{
    auto root = make<Node>();
    auto hidden = make<Node>();
    auto shown = make<Node>();
    auto g1 = make<TestGeometry>(), g2 = make<TestGeometry>(), g3 = make<TestGeometry>();
    root->addChild(hidden);
    root->addChild(shown);
    hidden->addChild(g1);
    shown->addChild(g2);
    shown->addChild(g3);
    g1->cullMode = CullingMode::NEVER; // cannot override a hidden ancestor
    hidden->cullMode = CullingMode::ALWAYS;
    // hidden culls its whole subtree, so only shown's children remain.
    EXPECT_EQ((std::vector<Spatial*>{g2.get(), g3.get()}), visibleOf(root));

    hidden->cullMode = CullingMode::DYNAMIC;
    // Here DYNAMIC removes nothing: it yields the same three geometries as NEVER.
    const auto dynamic = visibleOf(root);
    hidden->cullMode = CullingMode::NEVER;
    shown->cullMode = CullingMode::NEVER;
    EXPECT_EQ(dynamic, visibleOf(root));
    EXPECT_EQ(3u, dynamic.size());
    hidden->cullMode = static_cast<CullingMode::Type>(7); // acts as 0
    EXPECT_EQ(dynamic, visibleOf(root));

    root->cullMode = CullingMode::ALWAYS;
    // An ALWAYS root hides everything, and an empty node yields nothing.
    EXPECT_TRUE(visibleOf(root).empty());
    EXPECT_TRUE(visibleOf(make<Node>()).empty());
    EXPECT_EQ((std::vector<Spatial*>{g2.get()}), visibleOf(g2)); // a geometry root
}

namespace {

struct Recording : AudioSceneRenderer {
    std::vector<SoundEffectPtr> enabled;
    // Records each effect the renderer enables, in call order, so the test can see what
    // renderScene passes on.
    void onEnableSoundEffect(SoundEffectPtr effect) override { enabled.push_back(effect); }
};

} // namespace

TEST(AudioCuller, CollectsEmittersInTreeOrderAndHonoursCullMode)
{
    auto root = make<Node>();
    auto hidden = make<Node>();
    auto forced = make<Node>();
    SoundEffectPtr e1(new SoundEffect("one.wav")), e3(new SoundEffect("three.ogg"));
    SoundEmitterPtr s1(new SoundEmitter(e1)), s2(new SoundEmitter), s3(new SoundEmitter(e3));
    auto g = make<TestGeometry>();
    root->addChild(s1);
    root->addChild(hidden);
    root->addChild(forced);
    root->addChild(g);
    hidden->addChild(s2);
    auto hiddenGeometry = make<TestGeometry>();
    hidden->addChild(hiddenGeometry);
    forced->addChild(s3);
    hidden->cullMode = CullingMode::ALWAYS;
    forced->cullMode = CullingMode::NEVER;

    AudioCuller audio;
    audio.computeAudible(root);
    audio.computeAudible(root); // replaces, does not add
    // s2 lies under the ALWAYS node and is left out; s3 is reached through the NEVER node.
    EXPECT_EQ((std::vector<Spatial*>{s1.get(), s3.get()}), audio.audible);

    // Emitters never enter the graphics culler, geometry never the audio culler;
    // the hidden subtree is in neither.
    EXPECT_EQ((std::vector<Spatial*>{g.get()}), visibleOf(root));

    Recording renderer;
    // renderScene enables the effect of each audible emitter in list order, e1 then e3.
    renderer.renderScene(audio);
    EXPECT_EQ((std::vector<SoundEffectPtr>{e1, e3}), renderer.enabled);

    hidden->cullMode = CullingMode::DYNAMIC;
    // With hidden set to DYNAMIC its geometry is collected, ahead of g in tree order.
    EXPECT_EQ((std::vector<Spatial*>{hiddenGeometry.get(), g.get()}), visibleOf(root));
    audio.computeAudible(root);
    renderer.enabled.clear();
    renderer.renderScene(audio);
    EXPECT_EQ((std::vector<SoundEffectPtr>{e1, SoundEffectPtr(), e3}), renderer.enabled); // null effect passed on

    AudioCuller none;
    none.computeAudible(make<Node>());
    renderer.enabled.clear();
    renderer.renderScene(none);
    EXPECT_TRUE(renderer.enabled.empty());
}

TEST(SoundEmitter, BoundFlagOnlyAndUpdates)
{
    SoundEmitterPtr s(new SoundEmitter);
    s->setPosition(V(5, 5, 5));
    // update(0) carries the local position into the world transform and marks the bound current.
    s->update(0);
    EXPECT_TRUE(s->boundCurrent);
    EXPECT_EQ(V(5, 5, 5), s->worldTransform.translation);
    EXPECT_STREQ("Tolvane.SoundEmitter", s->getType().getName());
}
