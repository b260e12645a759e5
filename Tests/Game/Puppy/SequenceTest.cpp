// Animation sequences pushed on the three stacks, their defaults, scripts and random
// loop counts, and the clips a sequence loads.

#include "PuppyFixture.h"

#include "ScriptedRandom.h"

#include <set>

using namespace PuppyTest;

namespace {

// Follows each part's push.
class TracingPuppy : public Puppy {
public:
    // Builds the base Puppy around the fixture's scene manager and an empty camera pointer; no
    // parts exist until tracingPuppy sets them.
    explicit TracingPuppy(SceneManager& scenes) : Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), false, nullptr) {}

    // Each override appends "part:clip" and then forwards to the base push. The trace therefore
    // records the exact order of parts and clips that pushAnimationSequence produces, while the
    // real stacks still fill.
    void pushBodyAnimation(const std::string& clip, int loops, tFixed blend, float speed) override
    {
        trace.push_back("body:" + clip);
        Puppy::pushBodyAnimation(clip, loops, blend, speed);
    }
    // Same pattern as the body override, tagged "tail:".
    void pushTailAnimation(const std::string& clip, int loops, tFixed blend, float speed) override
    {
        trace.push_back("tail:" + clip);
        Puppy::pushTailAnimation(clip, loops, blend, speed);
    }
    // Same pattern again, tagged "ears:". Comparing the three tags in the trace shows the order of
    // parts within each step.
    void pushEarsAnimation(const std::string& clip, int loops, tFixed blend, float speed) override
    {
        trace.push_back("ears:" + clip);
        Puppy::pushEarsAnimation(clip, loops, blend, speed);
    }

    // Grows by one entry per part push, in call order. It is never cleared, so a test reads it
    // after the pushes it wants to check.
    std::vector<std::string> trace;
};

class PuppySequences : public PuppyFixture {
protected:
    // Sets body, ears and tail on a TracingPuppy, so a sequence push has all three part overrides
    // to go through.
    boost::shared_ptr<TracingPuppy> tracingPuppy()
    {
        boost::shared_ptr<TracingPuppy> p(new TracingPuppy(scenes));
        p->setBody(BODY);
        p->setEars(EARS);
        p->setTail(TAIL);
        return p;
    }
};

// Raw blend that asks for the sequence's default blend. The row "a blend near -1.0 is given" shows
// that one raw unit above this value is pushed exactly as given.
const int32_t DEFAULT_BLEND = -0x10000;
// Raw blend values expected on pushed entries, compared as stored raw values.
const int32_t B01 = 0x1999;
const int32_t B03 = 0x4CCC;
const int32_t B04 = 0x6666;

// One row of the table: the sequence index with the loops, raw blend and speed passed in; the
// rand() values the script hands out; how many must be drawn; and the entries expected on every
// stack.
struct SequenceCase {
    const char* what;
    int sequence;
    int loops;
    int32_t blend;
    float speed;
    std::vector<int> random;  // scripted rand() values
    // Compared with ScriptedRandom::draws(). Rows that pass a loop count, such as "lie down 7
    // times", expect 0 here.
    int draws;                // values taken
    std::vector<Entry> stack; // top to bottom, the same on all three stacks
};

} // namespace

TEST_F(PuppySequences, EachSequencePushesItsStepsOnAllThreeStacks)
{
    // A loops value of -1 and a speed of 0.0 or -0.0 ask for the defaults; a loop count of 0 is
    // kept as given. Scripted sequences draw one rand() value for their loop step: 47 gives
    // chasetail_loop 4 with rand 1 and 5 with rand 2, whatever blend and speed were passed. A
    // given count replaces the draw; for 56 it makes sleep_loop 0, which loops until popped.
    // Indices 73, 90, -1 and -1000 push nothing.
    const std::vector<SequenceCase> cases = {
        {"idle with defaults", 5, -1, DEFAULT_BLEND, 0.0f, {}, 0, {{"idle", 0, B03, 1.0f}}},
        {"fast sniff", 21, -1, DEFAULT_BLEND, 0.0f, {}, 0, {{"sniff", 1, B01, 1.5f}}},
        {"slow sniff", 40, -1, DEFAULT_BLEND, 0.0f, {}, 0, {{"sniff", 1, B04, 1.0f}}},
        {"values as given", 20, 3, 0, 2.0f, {}, 0, {{"bark", 3, 0, 2.0f}}},
        {"loop count 0 given", 20, 0, B01, 1.0f, {}, 0, {{"bark", 0, B01, 1.0f}}},
        {"-0.0 is a default speed", 20, -1, DEFAULT_BLEND, -0.0f, {}, 0, {{"bark", 1, B04, 1.0f}}},
        {"a blend near -1.0 is given", 20, -1, DEFAULT_BLEND + 1, 1.0f, {}, 0, {{"bark", 1, DEFAULT_BLEND + 1, 1.0f}}},
        {"three loops by default", 46, -1, DEFAULT_BLEND, 0.0f, {}, 0, {{"dance2", 3, B04, 1.0f}}},
        {"chase tail, rand 1",
         47,
         -1,
         DEFAULT_BLEND,
         0.0f,
         {1},
         1,
         {{"to_chasetail", 1, B01, 1.0f}, {"chasetail_loop", 4, 0, 1.0f}, {"from_chasetail", 1, 0, 1.0f}}},
        {"script ignores blend and speed",
         47,
         -1,
         0x30000,
         3.0f,
         {2},
         1,
         {{"to_chasetail", 1, B01, 1.0f}, {"chasetail_loop", 5, 0, 1.0f}, {"from_chasetail", 1, 0, 1.0f}}},
        {"lie down 7 times",
         50,
         7,
         DEFAULT_BLEND,
         0.0f,
         {},
         0,
         {{"to_lay", 1, B01, 1.0f}, {"lay_loop", 7, 0, 1.0f}, {"from_lay", 1, 0, 1.0f}}},
        {"lie down, rand 2",
         50,
         -1,
         DEFAULT_BLEND,
         0.0f,
         {2},
         1,
         {{"to_lay", 1, B01, 1.0f}, {"lay_loop", 5, 0, 1.0f}, {"from_lay", 1, 0, 1.0f}}},
        {"sit up 2 times",
         53,
         2,
         DEFAULT_BLEND,
         0.0f,
         {},
         0,
         {{"to_situp", 1, B01, 1.0f}, {"situp_loop", 2, 0, 1.0f}, {"from_situp", 1, 0, 1.0f}}},
        {"sit up, rand 0",
         53,
         -1,
         DEFAULT_BLEND,
         0.0f,
         {0},
         1,
         {{"to_situp", 1, B01, 1.0f}, {"situp_loop", 3, 0, 1.0f}, {"from_situp", 1, 0, 1.0f}}},
        {"sleep with a count: until popped",
         56,
         2,
         DEFAULT_BLEND,
         0.0f,
         {},
         0,
         {{"to_lay", 1, B01, 1.0f},
          {"to_sleep", 1, B01, 1.0f},
          {"sleep_loop", 0, 0, 1.0f},
          {"from_sleep", 1, 0, 1.0f},
          {"from_lay", 1, 0, 1.0f}}},
        {"sleep, rand 1",
         56,
         -1,
         DEFAULT_BLEND,
         0.0f,
         {1},
         1,
         {{"to_lay", 1, B01, 1.0f},
          {"to_sleep", 1, B01, 1.0f},
          {"sleep_loop", 4, 0, 1.0f},
          {"from_sleep", 1, 0, 1.0f},
          {"from_lay", 1, 0, 1.0f}}},
        {"scene 62, rand 1",
         62,
         9,
         DEFAULT_BLEND,
         0.0f,
         {1},
         1,
         {{"to_situp", 1, B01, 1.0f},
          {"situp_bark", 2, 0, 1.0f},
          {"from_situp", 1, 0, 1.0f},
          {"to_chasetail", 1, B01, 1.0f},
          {"chasetail_loop", 2, 0, 1.0f},
          {"from_chasetail", 1, 0, 2.0f},
          {"playbow", 1, B01, 1.0f},
          {"bark", 1, B01, 1.0f},
          {"multibark", 1, B01, 1.0f},
          {"happy_alt", 1, B01, 1.0f}}},
        {"scene 63, rand 0",
         63,
         -1,
         DEFAULT_BLEND,
         0.0f,
         {0},
         1,
         {{"to_situp", 1, B01, 1.0f},
          {"situp_bark", 2, 0, 1.0f},
          {"from_situp", 1, 0, 1.0f},
          {"to_sit", 1, B01, 2.0f},
          {"sit_loop", 2, 0, 1.0f},
          {"from_sit", 1, 0, 2.0f},
          {"to_chasetail", 1, B01, 2.0f},
          {"chasetail_loop", 1, 0, 1.0f},
          {"from_chasetail", 1, 0, 2.0f},
          {"happy_alt", 1, B01, 1.0f}}},
        {"flourish 68, rand 2",
         68,
         -1,
         DEFAULT_BLEND,
         0.0f,
         {2},
         1,
         {{"to_lay", 1, B01, 1.0f}, {"lay_loop", 4, 0, 1.0f}, {"from_lay", 1, 0, 1.0f}, {"shake", 1, B01, 1.0f}}},
        {"flourish 72", 72, -1, DEFAULT_BLEND, 0.0f, {}, 0, {{"sad_sigh", 1, B01, 1.0f}, {"groan", 1, B01, 1.0f}}},
        {"no command", 73, -1, DEFAULT_BLEND, 0.0f, {}, 0, {}},
        {"beyond the tables", 90, -1, DEFAULT_BLEND, 0.0f, {}, 0, {}},
        {"negative", -1, -1, DEFAULT_BLEND, 0.0f, {}, 0, {}},
        {"far negative", -1000, 1, 0, 1.0f, {}, 0, {}},
    };
    // Each row gets a fresh puppy and a fresh script, so stacks and draw counts never carry over
    // between rows.
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        PuppyPtr puppy = barePuppy();
        // Installed before the push, so any rand() inside pushAnimationSequence takes this row's
        // values.
        ScriptedRandom random(c.random);
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(c.sequence), c.loops, tFixed::fromRaw(c.blend),
                                     c.speed);
        // Exactly the scripted number of values must be consumed, no more and no fewer.
        EXPECT_EQ(c.draws, ScriptedRandom::draws());
        // Body, tail and ears are each compared with the same list, top entry first.
        EXPECT_EQ(c.stack, stackOf(puppy->bodyController));
        EXPECT_EQ(c.stack, stackOf(puppy->tailController));
        EXPECT_EQ(c.stack, stackOf(puppy->earsController));
        // The playing flag is set exactly when the row pushed something; out-of-range indices
        // leave it clear.
        EXPECT_EQ(!c.stack.empty(), puppy->isPlayingAnimations());
    }
}

TEST_F(PuppySequences, StepsArePushedLastFirstOnBodyTailThenEars)
{
    boost::shared_ptr<TracingPuppy> puppy = tracingPuppy();
    ScriptedRandom random({0});
    // Sequence 47 has three steps. The expected trace shows they are pushed last step first, and
    // each step on body, then tail, then ears. to_chasetail therefore ends on top of every stack.
    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(47), -1, tFixed::fromRaw(DEFAULT_BLEND), 0.0f);
    EXPECT_EQ((std::vector<std::string>{"body:from_chasetail", "tail:from_chasetail", "ears:from_chasetail",
                                        "body:chasetail_loop", "tail:chasetail_loop", "ears:chasetail_loop",
                                        "body:to_chasetail", "tail:to_chasetail", "ears:to_chasetail"}),
              puppy->trace);

    // Each push restarts a stopped controller.
    puppy->stopAnimation();
    EXPECT_FALSE(puppy->bodyController->isPlaying());
    EXPECT_FALSE(puppy->isPlayingAnimations());
    // Sequence 20 pushes one bark on top of the three chase-tail entries. stopAnimation left them
    // in place, so the body stack size is 4.
    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(20), -1, tFixed::fromRaw(DEFAULT_BLEND), 0.0f);
    EXPECT_TRUE(puppy->bodyController->isPlaying());
    EXPECT_TRUE(puppy->earsController->isPlaying());
    EXPECT_TRUE(puppy->tailController->isPlaying());
    EXPECT_EQ(4u, puppy->bodyController->stack.size()) << "stop leaves the stacks";
}

TEST_F(PuppySequences, PopStopAndTheFlag)
{
    // The ears name is empty, so no ears controller exists; pushes and pops reach only body and
    // tail.
    PuppyPtr puppy = barePuppy(BODY, "", TAIL);
    ASSERT_FALSE(puppy->earsController);
    puppy->pushAnimation("bark", 1, tFixed(0), 1.0f);
    puppy->pushAnimation("sniff", 1, tFixed(0), 1.0f);
    EXPECT_TRUE(puppy->isPlayingAnimations());
    // Pop removes only the top entry, sniff, from each present part.
    puppy->popAnimation();
    EXPECT_EQ((std::vector<Entry>{{"bark", 1, 0, 1.0f}}), stackOf(puppy->bodyController));
    EXPECT_EQ((std::vector<Entry>{{"bark", 1, 0, 1.0f}}), stackOf(puppy->tailController));
    puppy->popAnimation();
    EXPECT_TRUE(puppy->isPlayingAnimations()) << "pop leaves the flag";
    // Pops that empty the stacks keep the flag set; only stopAnimation clears it.
    puppy->stopAnimation();
    EXPECT_FALSE(puppy->isPlayingAnimations());

    // Without any part the flag is still set.
    PuppyPtr empty = barePuppy("", "", "");
    // With no parts there is no stack to receive the entry, yet the flag is still set. Pop and
    // stop must both cope with the missing controllers.
    empty->pushAnimation("bark", 1, tFixed(0), 1.0f);
    EXPECT_TRUE(empty->isPlayingAnimations());
    empty->popAnimation();
    empty->stopAnimation();
}

TEST_F(PuppySequences, NamesAndDefaultsOfSingleClips)
{
    PuppyPtr puppy = barePuppy("", "", "");
    // A sequence index maps to its single clip name. Scripted sequences such as 47 and
    // out-of-range indices give an empty string.
    EXPECT_EQ("angry", puppy->getAnimName(static_cast<PuppyAnimSeqType>(0)));
    EXPECT_EQ("dance2", puppy->getAnimName(static_cast<PuppyAnimSeqType>(46)));
    EXPECT_EQ("", puppy->getAnimName(static_cast<PuppyAnimSeqType>(47)));
    EXPECT_EQ("", puppy->getAnimName(static_cast<PuppyAnimSeqType>(-3)));
    // The default loop count for 46 is 3, matching the "three loops by default" row. Sequence 3's
    // default is 0.
    EXPECT_EQ(3, puppy->getAnimLoop(static_cast<PuppyAnimSeqType>(46)));
    EXPECT_EQ(0, puppy->getAnimLoop(static_cast<PuppyAnimSeqType>(3)));
    // The default blend comes back as a raw fixed-point value. An out-of-range index gives raw 0.
    EXPECT_EQ(0x1999, puppy->getAnimTrans(static_cast<PuppyAnimSeqType>(38)).raw());
    EXPECT_EQ(0, puppy->getAnimTrans(static_cast<PuppyAnimSeqType>(-1)).raw());
}

TEST_F(PuppySequences, AddingASequenceLoadsExactlyItsClips)
{
    PuppyPtr puppy = barePuppy();
    // Loads clips without pushing them. For 62 these are the ten distinct clips its steps use, on
    // each of the three parts.
    puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(62));
    const std::set<std::string> expected = {"happy_alt",      "multibark",      "bark",         "playbow",
                                            "from_chasetail", "chasetail_loop", "to_chasetail", "from_situp",
                                            "situp_bark",     "to_situp"};
    for (const DeformMeshControllerPtr& c : {puppy->bodyController, puppy->tailController, puppy->earsController}) {
        const std::vector<std::string> clips = clipsOf(c);
        EXPECT_EQ(expected, std::set<std::string>(clips.begin(), clips.end()));
    }
    EXPECT_EQ(30u, openedPaths().size()) << "ten clips, three parts";
    // happy_alt is the last step of 62, so clips are opened in the same last-step-first order the
    // pushes use.
    EXPECT_EQ("varrow/husky/med_nose_happy_alt.VR2", openedPaths().front()) << "in push order";

    // Indices with no clips or out of range open nothing, so the path count and the body's
    // animation count stay the same.
    for (int sequence : {73, 90, -1}) {
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
    }
    EXPECT_EQ(30u, openedPaths().size());
    EXPECT_EQ(10u, puppy->bodyController->animations.size());

    // Sequence 21 loads its sniff clip on the ears as well as the other parts.
    puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(21));
    EXPECT_TRUE(puppy->earsController->isAnimationAdded("sniff"));
}
