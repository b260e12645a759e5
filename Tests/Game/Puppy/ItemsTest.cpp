// Hats and the ear rules, glasses and toys on sample-title puppies.

#include "PuppyFixture.h"

#include <map>
#include <tuple>

using namespace PuppyTest;

namespace {

const char* const LONG_EARS = "varrow/husky/ears_long.VR2";
const char* const FLOPPY_EARS = "varrow/husky/ears_floppy.VR2";
const std::string HATS = "varrow/hats/";

// Each hat file with the states of its own keyword (long or floppy ears, other ears).
const std::map<std::string, std::pair<int, int>> HAT_FILES = {
    {"sailor hat", {2, 0}}, {"cowboy hat", {2, 0}}, {"pirate scarf", {2, 0}},   {"baseball cap", {2, 0}},
    {"tiara", {1, 1}},      {"nurses cap", {2, 0}}, {"insect antenna", {1, 1}}, {"cub reporter hat", {2, 0}},
    {"bowler hat", {2, 0}}, {"top hat", {2, 0}},    {"beanie", {2, 0}},         {"sun hat", {2, 0}},
    {"fedora", {2, 0}},     {"beret", {2, 0}},      {"toupee", {0, 0}},         {"wig", {0, 0}},
    {"chefs hat", {2, 0}},  {"crown", {2, 0}},      {"flower hat", {2, 0}},     {"bunny_ears", {1, 1}}};

std::pair<int, int> earStates(const std::string& name)
{
    // Both outputs start at -5, so a value left at -5 shows that no keyword matched and the
    // outputs were not written.
    int a = -5;
    int b = -5;
    Puppy::getEarStateForHat(name, a, b);
    return {a, b};
}

bool earsShown(const PuppyPtr& p)
{
    // Ears are hidden by culling them ALWAYS, not by taking them off the node.
    return p->earsMesh->cullMode != CullingMode::ALWAYS;
}

int filledSlots(const NodePtr& node)
{
    // Child slots can be empty, so this counts filled slots rather than calling getQuantity.
    int n = 0;
    for (int i = 0; i < node->getQuantity(); ++i) {
        n += node->getChild(i) ? 1 : 0;
    }
    return n;
}

bool hasHatEars(const PuppyPtr& p)
{
    // Slot 0 of the hat node holds the hat itself and slot 1 holds any hat ears.
    return static_cast<bool>(p->hatNode->getChild(1));
}

TEST(EarRules, KeywordsInOrderFirstFoundDecides)
{
    for (const auto& hat : HAT_FILES) {
        EXPECT_EQ(hat.second, earStates(HATS + hat.first + ".VR2")) << hat.first;
    }
    // Keywords are tried in a fixed order, not by where they appear in the name. "top" decides
    // before "show" even though both appear.
    EXPECT_EQ(std::make_pair(2, 0), earStates("top show")); // "top" comes first
    EXPECT_EQ(std::make_pair(1, 1), earStates("show"));
    EXPECT_EQ(std::make_pair(0, 0), earStates("hide"));
    EXPECT_EQ(std::make_pair(2, 0), earStates("pin"));
    EXPECT_EQ(std::make_pair(-5, -5), earStates("varrow/hats/helmet.VR2"));
    EXPECT_EQ(std::make_pair(-5, -5), earStates(""));
    EXPECT_EQ(std::make_pair(-5, -5), earStates("COWBOY")); // case counts
}

class Items : public PuppyFixture {};

TEST_F(Items, EveryHatFileOnLongAndOnTippedEars)
{
    PuppyPtr longEars = barePuppy(BODY, LONG_EARS);
    PuppyPtr tipped = barePuppy(BODY, EARS);
    // The same two puppies are reused for every hat, so each setHat must fully undo what the
    // previous hat did to the ears.
    for (const auto& hat : HAT_FILES) {
        const std::string file = HATS + hat.first + ".VR2";
        longEars->setHat(file);
        tipped->setHat(file);
        ASSERT_TRUE(longEars->hasHat()) << file;
        EXPECT_EQ(file, longEars->hatNode->getChild(0)->name);
        EXPECT_EQ(hat.second.first == 1, earsShown(longEars)) << file;
        EXPECT_EQ(hat.second.first == 2, hasHatEars(longEars)) << file;
        EXPECT_EQ(hat.second.second == 1, earsShown(tipped)) << file;
        // Tipped ears never get hat ears, whatever the hat.
        EXPECT_FALSE(hasHatEars(tipped)) << file;
    }
}

TEST_F(Items, HatsByNodeWithAndWithoutAKeyword)
{
    for (const char* ears : {LONG_EARS, EARS}) {
        PuppyPtr puppy = barePuppy(BODY, ears);
        NodePtr hat(new Node());
        hat->name = "top show";
        puppy->setHat(hat);
        EXPECT_FALSE(earsShown(puppy));
        EXPECT_EQ(ears == LONG_EARS, hasHatEars(puppy));
        NodePtr hide(new Node());
        hide->name = "hide";
        puppy->setHat(hide);
        // "hide" hides the ears and also takes away the hat ears that "top show" added.
        EXPECT_FALSE(earsShown(puppy));
        EXPECT_FALSE(hasHatEars(puppy));
        // No keyword (a look's hat has no name): the ears stay as they are.
        puppy->removeHat();
        puppy->setHat(NodePtr(new Node()));
        EXPECT_TRUE(earsShown(puppy));
        NodePtr helmet(new Node());
        helmet->name = "helmet";
        puppy->setHat(helmet);
        EXPECT_TRUE(earsShown(puppy));
        EXPECT_EQ(helmet, puppy->hatNode->getChild(0));
    }
}

TEST_F(Items, CowboyThenTiaraThenNoHatOnLongEars)
{
    PuppyPtr puppy = barePuppy(BODY, LONG_EARS);
    puppy->setHat(HATS + "cowboy hat.VR2");
    EXPECT_FALSE(earsShown(puppy));
    ASSERT_TRUE(hasHatEars(puppy));
    const DeformingMeshPtr hatEars = boost::dynamic_pointer_cast<DeformingMesh>(puppy->hatNode->getChild(1));
    ASSERT_TRUE(hatEars);
    EXPECT_EQ(puppy->skinCopy, hatEars->textures[0]);
    // A quarter turn about z, then (0.5, 2.5, -6.5) along the turned axes.
    const Transform& t = hatEars->localTransform;
    // Both components are about 0.7071, which is a quarter turn about z.
    EXPECT_NEAR(0.7071, t.rotation.w.toDouble(), 1e-3);
    EXPECT_NEAR(0.7071, t.rotation.z.toDouble(), 1e-3);
    EXPECT_NEAR(-2.5, t.translation.x.toDouble(), 1e-2);
    EXPECT_NEAR(0.5, t.translation.y.toDouble(), 1e-2);
    EXPECT_NEAR(-6.5, t.translation.z.toDouble(), 1e-2);
    const Transform& hat = puppy->hatNode->getChild(0)->localTransform;
    // The hat itself holds the same quarter turn, whose raw value is checked exactly.
    EXPECT_EQ(46340, hat.rotation.w.raw());
    EXPECT_EQ(46340, hat.rotation.z.raw());

    puppy->setHat(HATS + "tiara.VR2");
    EXPECT_TRUE(earsShown(puppy));
    EXPECT_FALSE(hasHatEars(puppy));
    // Replacing the hat detaches the old hat ears from the scene, not just from the slot.
    EXPECT_FALSE(hatEars->parent);
    puppy->removeHat();
    EXPECT_FALSE(puppy->hasHat());
    EXPECT_TRUE(earsShown(puppy));
    // Hat ears are replaced, not stacked.
    puppy->setHat(HATS + "cowboy hat.VR2");
    puppy->setHat(HATS + "pirate scarf.VR2");
    // The second hat's ears take slot 1 in place of the first hat's ears, so only the hat and one
    // set of hat ears remain.
    EXPECT_EQ(2, filledSlots(puppy->hatNode));
}

TEST_F(Items, NewEarsUnderAHatTakeTheHatsRule)
{
    PuppyPtr puppy = barePuppy(BODY, EARS);
    puppy->setHat(HATS + "cowboy hat.VR2");
    EXPECT_FALSE(hasHatEars(puppy));
    // Changing the ears re-applies the current hat's rule to the new ears, adding or dropping hat
    // ears as the rule requires.
    puppy->setEars(LONG_EARS);
    EXPECT_FALSE(earsShown(puppy));
    EXPECT_TRUE(hasHatEars(puppy));
    puppy->setEars(FLOPPY_EARS);
    EXPECT_TRUE(hasHatEars(puppy));
    puppy->setEars(EARS);
    EXPECT_FALSE(hasHatEars(puppy));
    EXPECT_FALSE(earsShown(puppy));
}

TEST_F(Items, ALooksHatLeavesTheEarsAsTheyAre)
{
    struct Row {
        const char* ears;
        const char* hat;
    };
    // By their names these would hide the ears (and add hat ears on the long ones).
    const Row rows[] = {{LONG_EARS, "cowboy hat"}, {EARS, "wig"}};
    for (const Row& row : rows) {
        PuppyData data = look(BODY, row.ears);
        data.hat = HATS + row.hat + ".VR2";
        PuppyPtr puppy = lookPuppy(data);
        ASSERT_TRUE(puppy->hasHat()) << row.hat;
        EXPECT_TRUE(earsShown(puppy)) << row.hat;
        EXPECT_FALSE(hasHatEars(puppy)) << row.hat;
    }
}

TEST_F(Items, AMissingFileKeepsThePreviousItem)
{
    PuppyPtr puppy = barePuppy();
    puppy->setHat(HATS + "tiara.VR2");
    const SpatialPtr tiara = puppy->hatNode->getChild(0);
    // If the file cannot be loaded, the current hat stays in slot 0.
    puppy->setHat(HATS + "no such hat.VR2");
    EXPECT_EQ(tiara, puppy->hatNode->getChild(0));
    puppy->setGlasses("varrow/glasses/none.VR2");
    EXPECT_FALSE(puppy->hasGlasses());
    puppy->setToy("varrow/toys/none.VR2");
    EXPECT_FALSE(puppy->hasToy());
}

TEST_F(Items, GlassesGoOnTurnedAndComeOff)
{
    PuppyPtr puppy = barePuppy(BODY, LONG_EARS);
    puppy->setGlasses("varrow/glasses/round_glasses.VR2");
    ASSERT_TRUE(puppy->hasGlasses());
    const Transform& t = puppy->glassesNode->getChild(0)->localTransform;
    EXPECT_NEAR(0.7071, t.rotation.w.toDouble(), 1e-3);
    EXPECT_NEAR(0.7071, t.rotation.z.toDouble(), 1e-3);
    // Glasses do not change the ears.
    EXPECT_TRUE(earsShown(puppy));
    puppy->removeGlasses();
    EXPECT_FALSE(puppy->hasGlasses());
    EXPECT_EQ(0, filledSlots(puppy->glassesNode));
}

TEST_F(Items, AToyIsPickedUpFromTheSceneAndPutBackWhereItWas)
{
    NodePtr root(new Node());
    PuppyPtr puppy = barePuppy();
    puppy->setPosition(tFixed(20), tFixed(0), tFixed(-10));
    root->addChild(puppy);
    DeformingMeshPtr ball(new DeformingMesh(varrow_helper::openSceneFile("varrow/toys/ball_red.VR2"), ""));
    ball->setPosition(Vector3<tFixed>(tFixed(-40), tFixed(0), tFixed(5)));
    root->addChild(ball);
    root->update(1000);

    puppy->setToy(ball);
    EXPECT_TRUE(puppy->hasToy());
    EXPECT_EQ(puppy->toyNode.get(), ball->parent);
    // Picking up the ball empties its slot in the root, leaving only the puppy.
    EXPECT_EQ(1, filledSlots(root));
    EXPECT_EQ(0, ball->localTransform.translation.x.raw());
    // In the mouth the ball sits at the toy node's origin with no rotation. Its old scene
    // placement is not kept as a local offset.
    EXPECT_EQ(65536, ball->localTransform.rotation.w.raw());
    root->update(1016);
    const Vector3<tFixed> inMouth = ball->worldTransform.translation;

    puppy->detachToy(root);
    EXPECT_FALSE(puppy->hasToy());
    EXPECT_EQ(root.get(), ball->parent);
    root->update(1032);
    // Dropping the toy keeps its world position to within 0.05 of where it was in the mouth.
    EXPECT_NEAR(inMouth.x.toDouble(), ball->worldTransform.translation.x.toDouble(), 0.05);
    EXPECT_NEAR(inMouth.y.toDouble(), ball->worldTransform.translation.y.toDouble(), 0.05);
    EXPECT_NEAR(inMouth.z.toDouble(), ball->worldTransform.translation.z.toDouble(), 0.05);

    // Without a toy nothing happens; with no new parent the toy is only dropped.
    puppy->detachToy(root);
    // With no toy held, detachToy does nothing: the root still holds the puppy and the ball.
    EXPECT_EQ(2, filledSlots(root));
    puppy->setToy("varrow/toys/ball_red.VR2");
    const SpatialPtr second = puppy->toyNode->getChild(0);
    // With a null parent the toy is taken out of the mouth and left with no parent.
    puppy->detachToy(NodePtr());
    EXPECT_FALSE(puppy->hasToy());
    EXPECT_FALSE(second->parent);
}

TEST_F(Items, EmptyItemsAndPuppiesWithoutNodesAreLeftAlone)
{
    PuppyPtr puppy = barePuppy();
    // Empty pointers are ignored and leave every slot empty.
    puppy->setHat(SpatialPtr());
    puppy->setGlasses(SpatialPtr());
    puppy->setToy(SpatialPtr());
    EXPECT_FALSE(puppy->hasHat() || puppy->hasGlasses() || puppy->hasToy());

    PuppyPtr bodiless = barePuppy("", EARS, "");
    bodiless->setHat(HATS + "cowboy hat.VR2");
    bodiless->setHat(NodePtr(new Node()));
    bodiless->setGlasses("varrow/glasses/round_glasses.VR2");
    bodiless->setToy(NodePtr(new Node()));
    bodiless->detachToy(NodePtr(new Node()));
    bodiless->removeHat();
    bodiless->removeGlasses();
    EXPECT_FALSE(bodiless->hasHat() || bodiless->hasGlasses() || bodiless->hasToy());
    // With no body there are no item nodes, so even a cowboy hat leaves the ears shown.
    EXPECT_TRUE(earsShown(bodiless));
}

} // namespace
