// Building a puppy: child slots, brain, path, size, idle lists, the clips loaded for
// idling, body parts replaced, attachment nodes, position and commands.

#include "PuppyFixture.h"

#include "Behaviour/BezierPath.h"
#include "Behaviour/PuppyAIController.h"
#include "ScriptedRandom.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/UI/Button.h>

#include <set>

using namespace PuppyTest;

namespace {

class PuppyConstruction : public PuppyFixture {};

// Seqs is the element type of the mood idle lists, so expected lists compare directly.
typedef std::vector<PuppyAnimSeqType> Seqs;

// Converts plain ints to sequence values, so expected idle lists can be written as numbers.
Seqs seqs(std::initializer_list<int> values)
{
    Seqs out;
    for (int v : values) {
        out.push_back(static_cast<PuppyAnimSeqType>(v));
    }
    return out;
}

// tFixed values are compared as doubles within a tolerance, because fixed-point results are
// inexact.
bool near(tFixed value, double expected, double tolerance = 0.01)
{
    return std::abs(value.toDouble() - expected) <= tolerance;
}

} // namespace

// The child slots are fixed: 0 body, 1 ears, 2 tail, 3 hat, 4 glasses, 5 toy, 6 petting button.
// Slots for missing parts stay empty.
TEST_F(PuppyConstruction, ALookWithOnlyABody)
{
    PuppyData data = look(BODY);
    data.name = "Rex";
    PuppyPtr puppy = lookPuppy(data);
    EXPECT_EQ("Rex", puppy->name);
    EXPECT_EQ(puppy->bodyMesh, puppy->getChild(0));
    EXPECT_FALSE(puppy->getChild(1));
    EXPECT_FALSE(puppy->getChild(2));
    EXPECT_EQ(puppy->hatNode, puppy->getChild(3));
    EXPECT_EQ(puppy->glassesNode, puppy->getChild(4));
    EXPECT_EQ(puppy->toyNode, puppy->getChild(5));
    EXPECT_EQ(puppy->pettingButton, puppy->getChild(6));
    ASSERT_TRUE(puppy->hatNode && puppy->glassesNode && puppy->toyNode && puppy->pettingButton);
    // The button shares the body mesh's bound object, so its hit area follows the mesh.
    EXPECT_EQ(puppy->bodyMesh->worldBound.get(), puppy->pettingButton->worldBound.get()) << "the same bound object";
    EXPECT_TRUE(puppy->skinCopy) << "a copy of the body's own texture";
    // The skin copy is a separate texture from the one the body mesh holds.
    EXPECT_NE(puppy->skinCopy, puppy->bodyMesh->textures[0]);

    // The brain is controller 0 and points back at the puppy that owns it.
    ASSERT_TRUE(puppy->aiController);
    EXPECT_EQ(puppy->aiController, puppy->getController(0));
    EXPECT_EQ(puppy.get(), puppy->aiController->puppyNode);
    ASSERT_TRUE(puppy->bezierPath);
    EXPECT_EQ(3, puppy->moodIdle);
    EXPECT_EQ(1, puppy->getSize());
    EXPECT_EQ(65536, puppy->localTransform.scale.x.raw());
    EXPECT_EQ(nullptr, puppy->puppyGod);
    EXPECT_FALSE(puppy->collisionMarker);
    EXPECT_EQ(0, puppy->pendingPoints);
    EXPECT_FALSE(puppy->lookAtCamera);
    EXPECT_FALSE(puppy->hasShirt());
    EXPECT_EQ(puppy.get(), puppy->getSharedPointer().get());
    EXPECT_STREQ("Tolvane.Puppy", puppy->getType().getName());
    EXPECT_TRUE(isKindOf<PuppyActor>(puppy));

    // initIdlesList left the body idling; ears and tail are missing and skipped.
    EXPECT_EQ((std::vector<Entry>{{"happy", 0, 19660, 1.0f}}), stackOf(puppy->bodyController));
    EXPECT_TRUE(puppy->isPlayingAnimations());

    // A puppy nobody owns has no shared pointer.
    Puppy loose(nullptr, scenes, boost::shared_ptr<Camera>(), false, nullptr);
    EXPECT_THROW(loose.getSharedPointer(), boost::bad_weak_ptr);
}

// Only the exact words "small", "med" and "large" set sizes 0, 1 and 2. Any other word, including
// "Large", "huge" and "", falls back to 1. Only small changes the scale.
TEST_F(PuppyConstruction, SizeWords)
{
    const struct {
        const char* word;
        int size;
        int32_t scale;
    } cases[] = {{"small", 0, 52428}, {"med", 1, 65536},  {"large", 2, 65536},
                 {"Large", 1, 65536}, {"huge", 1, 65536}, {"", 1, 65536}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        PuppyPtr puppy = barePuppy("", "", "");
        puppy->setSize(std::string(c.word));
        EXPECT_EQ(c.size, puppy->getSize());
        EXPECT_EQ(c.scale, puppy->localTransform.scale.x.raw());
    }
    PuppyPtr puppy = barePuppy("", "", "");
    puppy->setSize(Puppy::SMALL);
    // An out-of-range size is stored as given, but the scale keeps its last value, here small's.
    puppy->setSize(static_cast<Puppy::PuppySize>(3));
    EXPECT_EQ(3, puppy->getSize());
    EXPECT_EQ(52428, puppy->localTransform.scale.x.raw()) << "unchanged";

    PuppyData data = look("");
    data.size = "small";
    // A look's size word is applied through the same word rule.
    EXPECT_EQ(0, lookPuppy(data)->getSize());
}

// With the flag false, every mood gets the same 13-entry common list, repeats included. With the
// flag true, each mood gets its own list.
TEST_F(PuppyConstruction, IdleListsByTheFillRule)
{
    const Seqs common = seqs({20, 20, 20, 20, 65, 65, 65, 29, 40, 32, 33, 34, 38});
    PuppyPtr plain = barePuppy("", "", "");
    for (int mood = 0; mood < MOOD_COUNT; ++mood) {
        EXPECT_EQ(common, plain->moodIdleLists[mood]) << mood;
    }
    PuppyPtr perMood(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), true, nullptr));
    EXPECT_EQ(19u, perMood->moodIdleLists[MOOD_HAPPY].size());
    EXPECT_EQ(seqs({39, 27, 56}), perMood->moodIdleLists[MOOD_EXHAUSTED]);
    EXPECT_EQ(seqs({24, 53, 53, 54}), perMood->moodIdleLists[MOOD_SHOW_OFF]);
    EXPECT_EQ(seqs({37, 37, 37, 30, 34, 72}), perMood->moodIdleLists[MOOD_LONELY]);

    // A given list replaces the built-in ones for every mood, whatever the flag.
    Seqs given = seqs({5, 6});
    for (bool flag : {false, true}) {
        PuppyPtr listed(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), flag, &given));
        for (int mood = 0; mood < MOOD_COUNT; ++mood) {
            EXPECT_EQ(given, listed->moodIdleLists[mood]);
        }
    }
    // An empty given list is kept as empty rather than replaced by defaults.
    Seqs none;
    PuppyPtr empty = lookPuppy(look(BODY), true, &none);
    EXPECT_TRUE(empty->moodIdleLists[MOOD_HAPPY].empty());
}

// A puppy built from a look loads exactly the 29 clips its brain needs for idling, and a bare
// puppy loads none.
TEST_F(PuppyConstruction, IdlingLoadsExactlyTheBrainsClips)
{
    PuppyPtr bare = barePuppy();
    EXPECT_TRUE(bare->bodyController->animations.empty()) << "the constructor without a look loads nothing";
    EXPECT_TRUE(openedPaths().empty());

    ScriptedRandom random;
    PuppyPtr puppy = lookPuppy(look(BODY, EARS, TAIL));
    const std::set<std::string> expected = {// mood-change scenes 57-64
                                            "multibark", "sad_sigh", "groan", "sniff", "to_situp", "situp_bark",
                                            "from_situp", "to_sit", "sit_scratch", "situp_loop", "from_sit", "playbow",
                                            "hop", "to_chasetail", "chasetail_loop", "from_chasetail", "bark",
                                            "happy_alt", "sit_loop",
                                            // mood idles
                                            "happy", "sad", "sleepy", "idle2", "proud",
                                            // the common idle list
                                            "giggle", "laugh1", "laugh2", "pawground", "shake"};
    ASSERT_EQ(29u, expected.size());
    for (const DeformMeshControllerPtr& c : {puppy->bodyController, puppy->tailController, puppy->earsController}) {
        const std::vector<std::string> clips = clipsOf(c);
        EXPECT_EQ(expected, std::set<std::string>(clips.begin(), clips.end()));
        EXPECT_EQ((std::vector<Entry>{{"happy", 0, 19660, 1.0f}}), stackOf(c));
    }
    // Three parts times 29 clips gives 87 files, each opened once.
    EXPECT_EQ(87u, openedPaths().size()) << "each file once";
    EXPECT_TRUE(puppy->aiController->commands.empty());
    EXPECT_EQ(0, puppy->aiController->busy);

    // The sample title has every file the idling needs.
    for (const OpenedFile& f : openedFiles()) {
        EXPECT_TRUE(f.opened) << f.path;
    }
}

// The 73 sequences use 70 distinct clips. Body and tail are the same models for all three puppies,
// so they are opened once. Three ears stems plus the body and tail give 70 × 5 files.
TEST_F(PuppyConstruction, EverySequenceHasItsClipFilesInTheSampleTitle)
{
    for (const char* ears :
         {"varrow/husky/ears_tipped.VR2", "varrow/husky/ears_long.VR2", "varrow/husky/ears_floppy.VR2"}) {
        PuppyPtr puppy = barePuppy(BODY, ears, TAIL);
        ASSERT_TRUE(puppy->bodyMesh->model && puppy->earsMesh->model && puppy->tailMesh->model) << ears;
        for (int sequence = 0; sequence <= 72; ++sequence) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
        EXPECT_EQ(70u, puppy->earsController->animations.size()) << ears;
    }
    for (const OpenedFile& f : openedFiles()) {
        EXPECT_TRUE(f.opened) << f.path;
    }
    EXPECT_EQ(70u * 5, openedFiles().size());
}

// setBody keeps the body controller but clears its clips and moves it to the new mesh at slot 0.
// It rebuilds the hat, glasses, toy and button nodes, so anything attached to the old hat is lost.
TEST_F(PuppyConstruction, ASecondBodyKeepsTheControllerAndDropsTheAttachments)
{
    PuppyPtr puppy = lookPuppy(look(BODY, EARS, TAIL));
    const DeformMeshControllerPtr body = puppy->bodyController;
    const DeformMeshControllerPtr ears = puppy->earsController;
    const DeformingMeshPtr firstMesh = puppy->bodyMesh;
    const NodePtr firstHat = puppy->hatNode;
    const boost::shared_ptr<Button> firstButton = puppy->pettingButton;
    firstHat->addChild(NodePtr(new Node()));
    // Before the swap there is one subscriber on each event. The same counts afterwards show
    // setBody does not subscribe again.
    ASSERT_EQ(1u, body->animationEvent.size());
    ASSERT_EQ(1u, puppy->bodyAnimationEvent.size());

    puppy->setBody(BODY);
    EXPECT_EQ(body, puppy->bodyController);
    EXPECT_TRUE(body->animations.empty()) << "its clips are forgotten";
    EXPECT_NE(firstMesh, puppy->bodyMesh);
    EXPECT_EQ(puppy->bodyMesh, puppy->getChild(0));
    EXPECT_EQ(0, firstMesh->getControllerQuantity());
    EXPECT_EQ(body, puppy->bodyMesh->getController(0));
    EXPECT_NE(firstHat, puppy->hatNode);
    EXPECT_EQ(puppy->hatNode, puppy->getChild(3));
    EXPECT_FALSE(puppy->hatNode->getChild(0)) << "the hat went with the old node";
    EXPECT_NE(firstButton, puppy->pettingButton);
    EXPECT_EQ(puppy->bodyMesh->worldBound.get(), puppy->pettingButton->worldBound.get());
    // No second subscription of the puppy or of the brain.
    EXPECT_EQ(1u, body->animationEvent.size());
    EXPECT_EQ(1u, puppy->bodyAnimationEvent.size());

    // setEars likewise keeps the ears controller, clears its clips and updates the stem.
    puppy->setEars("varrow/husky/ears_long.VR2");
    EXPECT_EQ(ears, puppy->earsController);
    EXPECT_TRUE(ears->animations.empty());
    EXPECT_EQ("varrow/husky/ears_long", puppy->earsFileStem);
    EXPECT_EQ(puppy->earsMesh, puppy->getChild(1));
}

// Missing model files still give meshes and controllers, but with no models. Without bones, no hat
// node is made, so slot 3 stays empty, while the button keeps slot 6.
TEST_F(PuppyConstruction, MissingFilesGiveMeshesWithoutModels)
{
    PuppyPtr puppy = barePuppy("varrow/husky/none.VR2", "varrow/husky/none_ears.VR2", "varrow/husky/none_tail.VR2");
    EXPECT_FALSE(puppy->bodyMesh->model);
    EXPECT_FALSE(puppy->hatNode) << "no bones to follow";
    EXPECT_FALSE(puppy->getChild(3));
    EXPECT_EQ(puppy->pettingButton, puppy->getChild(6));
    EXPECT_TRUE(puppy->bodyController);
    puppy->addAnimation("bark");
    // Sequence 20 has no loaded clip on a model-less body. After two updates the stack is empty,
    // because a bare puppy has no idle entry either.
    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(20), -1, tFixed(-1), 0.0f);
    puppy->update(1000);
    puppy->update(1100);
    EXPECT_EQ(0, puppy->getBodyAnimationCount()) << "the unplayable entry popped";
}

TEST_F(PuppyConstruction, AttachmentNodesSitAtTheirOffsetsInTheBonesSpace)
{
    PuppyPtr puppy = barePuppy(BODY, "", "");
    // Rendering once poses the bones. updateAttachments then places the nodes from those poses.
    puppy->bodyMesh->RenderModel(puppy->bodyMesh->model.get());
    puppy->bodyMesh->updateAttachments();
    // At rest the head bone is at (0, -18, 32) and the jaw bone at (0, -24, 29); their frames
    // are x forward (model -y), y up (model z), z to the left (model -x).  The hat and the
    // glasses nodes end z up, x forward; the toy's node x along the bone's -z.
    const struct {
        NodePtr node;
        double x, y, z;
        // These are the indices of the matrix elements that must hold -1, +1 and +1 for each
        // node's turn.
        unsigned minusOne, plusOne, one; // matrix elements of the turn
    } cases[] = {{puppy->hatNode, 0.0, -23.0, 46.5, 1, 4, 10},
                 {puppy->glassesNode, 0.5, -30.0, 39.0, 1, 4, 10},
                 {puppy->toyNode, 0.0, -28.0, 29.0, 9, 6, 0}};
    for (const auto& c : cases) {
        const Matrix<tFixed>& m = c.node->localTransform.matrix;
        EXPECT_TRUE(near(m.getElementRef(12), c.x)) << m.getElementRef(12).toDouble();
        EXPECT_TRUE(near(m.getElementRef(13), c.y)) << m.getElementRef(13).toDouble();
        EXPECT_TRUE(near(m.getElementRef(14), c.z)) << m.getElementRef(14).toDouble();
        EXPECT_TRUE(near(m.getElementRef(c.minusOne), -1.0)) << m.getElementRef(c.minusOne).toDouble();
        EXPECT_TRUE(near(m.getElementRef(c.plusOne), 1.0)) << m.getElementRef(c.plusOne).toDouble();
        EXPECT_TRUE(near(m.getElementRef(c.one), 1.0));
    }
}

TEST_F(PuppyConstruction, PositionMovesTheCollisionMarkerToo)
{
    PuppyPtr puppy = barePuppy("", "", "");
    puppy->setPosition(tFixed(1), tFixed(2), tFixed(3));
    EXPECT_EQ(Vector3<tFixed>(tFixed(1), tFixed(2), tFixed(3)), puppy->localTransform.translation);

    // The marker moves only once it exists. setPosition then copies the puppy's translation to it.
    puppy->collisionMarker.reset(new Node());
    puppy->setPosition(Vector3<tFixed>(tFixed(4), tFixed(0), tFixed(0)));
    EXPECT_EQ(puppy->localTransform.translation, puppy->collisionMarker->localTransform.translation);

    // A quarter turn about y: a step along the puppy's own x goes along world -z.
    puppy->setRotation(Quaternion<tFixed>(Vector3<tFixed>(tFixed(0), tFixed(1), tFixed(0)), tFixed(90)));
    // After the quarter turn, 10 along the puppy's x changes world z from 0 to -10, and x stays 4.
    // The unturned marker moves along its own x, so it goes from 4 to 14.
    puppy->movePosition(tFixed(10), tFixed(0), tFixed(0));
    EXPECT_TRUE(near(puppy->localTransform.translation.x, 4.0, 0.05)) << puppy->localTransform.translation.x.toDouble();
    EXPECT_TRUE(near(puppy->localTransform.translation.z, -10.0, 0.05))
        << puppy->localTransform.translation.z.toDouble();
    EXPECT_TRUE(near(puppy->collisionMarker->localTransform.translation.x, 14.0, 0.05))
        << "the marker moves along its own axes";
}

TEST_F(PuppyConstruction, CommandsWakeASleepingPuppyFirst)
{
    PuppyPtr puppy = lookPuppy(look(BODY, EARS, TAIL));
    PuppyAIController& brain = *puppy->aiController;

    // Awake: only queued.
    puppy->pushCommand(static_cast<PuppyAnimSeqType>(20), nullptr);
    // The command is queued in the brain, and the body stack still holds only its idle.
    EXPECT_EQ(1u, brain.commands.size());
    EXPECT_EQ(1, puppy->getBodyAnimationCount());
    brain.commands.clear();

    // Asleep without a needs model: eyes open, busy 10, one pop, then the command.
    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(56), 2, tFixed(0), 0.0f);
    brain.busy = 8;
    Puppy::Path path = {Vector3<tFixed>(tFixed(1), tFixed(0), tFixed(0))};
    puppy->pushCommand(static_cast<PuppyAnimSeqType>(12), &path);
    // The caller's path is cleared after the call, yet the brain still has one point in its own
    // copy.
    path.clear();
    EXPECT_EQ(10, brain.busy);
    EXPECT_EQ(5, puppy->getBodyAnimationCount()) << "1 idle + 5 sleep steps - 1";
    EXPECT_EQ(5u, puppy->earsController->stack.size());
    ASSERT_EQ(1u, brain.paths.size());
    EXPECT_EQ(1u, brain.paths.front().size()) << "the brain keeps its own copy";

    // Asleep with a needs model: its rest(false) wakes the puppy and lifts the sleepy clock.
    int32_t clocks[NEED_CLOCK_COUNT] = {};
    for (int32_t& c : clocks) {
        c = 1000;
    }
    clocks[NEED_SLEEPY] = 100;
    brain.addNeedsController(puppy.get(), clocks, scenes, boost::shared_ptr<Camera>(), false);
    brain.busy = 8;
    puppy->pushCommand(static_cast<PuppyAnimSeqType>(20), nullptr);
    EXPECT_EQ(10, brain.busy);
    EXPECT_EQ(4, puppy->getBodyAnimationCount());
    EXPECT_EQ(450, clocks[NEED_SLEEPY]);
    // The earlier command 12 is still queued, so adding 20 makes two.
    EXPECT_EQ(2u, brain.commands.size());
}

TEST_F(PuppyConstruction, TheBodysEventsReachTheBrainThroughThePuppy)
{
    PuppyPtr puppy = lookPuppy(look(BODY, EARS, TAIL));
    puppy->aiController->randomIdlesEnabled = false; // idle means the base idle alone
    std::vector<int> kinds;
    struct Listener {
        std::vector<int>* kinds;
        void on(const PuppyBodyEventArgs& args) { kinds->push_back(args.kind); }
    } listener{&kinds};
    // The listener gets the body's events through the puppy. Kind 0 marks a clip starting and kind
    // 2 a clip popping.
    puppy->bodyAnimationEvent.add(&listener, &Listener::on);

    puppy->update(1000);
    puppy->update(1016);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(0, kinds.front()) << "the idle started";
    EXPECT_EQ("happy", puppy->getBodyTopClipName());
    EXPECT_FALSE(puppy->isBodyCrossFading());

    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(20), -1, tFixed(-1), 0.0f);
    puppy->update(1032);
    puppy->update(1048);
    // Pushing a clip over the running idle starts a cross-fade within two updates.
    EXPECT_TRUE(puppy->isBodyCrossFading());
    // The bark plays once, fades out of the stack and the brain is idle again.
    for (uint32_t t = 1064; t < 4000; t += 16) {
        puppy->update(t);
    }
    EXPECT_EQ(1, puppy->getBodyAnimationCount());
    EXPECT_NE(kinds.end(), std::find(kinds.begin(), kinds.end(), 2)) << "the bark popped";
    EXPECT_TRUE(puppy->aiController->isIdle());
    // The listener is a local declared after the puppy, so it is destroyed first. Clearing the
    // event leaves the puppy holding no pointer to it.
    puppy->bodyAnimationEvent.clear();
}

TEST_F(PuppyConstruction, ABodyChangedWhileAnimatingKeepsPlaying)
{
    PuppyPtr puppy = lookPuppy(look(BODY, EARS, TAIL));
    puppy->aiController->randomIdlesEnabled = false;
    uint32_t now = 1000;
    for (; now < 1500; now += 16) {
        puppy->update(now);
    }
    // A clip is running when the body and ears are swapped, so the swap happens mid-playback.
    ASSERT_NE(nullptr, puppy->bodyController->currentControl);
    puppy->setBody(BODY);
    puppy->setEars("varrow/husky/ears_floppy.VR2");
    for (; now < 2000; now += 16) {
        puppy->update(now);
    }
    // setBody and setEars cleared the controllers' clips. initIdlesList loads the idle clips
    // again, so the body settles back on "happy".
    puppy->initIdlesList();
    for (; now < 3000; now += 16) {
        puppy->update(now);
    }
    EXPECT_EQ("happy", puppy->getBodyTopClipName());
    EXPECT_EQ(1, puppy->getBodyAnimationCount());
}
