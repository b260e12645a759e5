// The eyes: the blink state machine on scripted random delays and explicit times, the
// eye coordinates of the body, and the eye sheet on a puppy.

#include "PuppyFixture.h"
#include "ScriptedRandom.h"

#include "Puppy/PuppyEyesController.h"

#include <Tolvane/Graphics/VertexAttributes.h>
#include <Tolvane/Graphics/VertexBuffer.h>

#include <tuple>
#include <vector>

using namespace PuppyTest;

namespace {

// Raw 16.16 fixed-point values: a quarter, a half and one whole unit of a texture coordinate.
const int32_t QUARTER = 0x4000;
const int32_t HALF = 0x8000;
const int32_t ONE = 0x10000;
// Random value giving the delay 2000 + 499 = 2499 ms.
const int HALF_RAND = 1073741823;

// (time, frame, applied u) at every update that changed frame or offset.
typedef std::tuple<uint32_t, int, int32_t> Step;

// Calls update at from, from + every, and so on up to and including to. It records a Step only
// when the frame or the applied u differs from the last one seen, starting from the controller's
// state before the call, so updates that change nothing leave no trace.
std::vector<Step> trace(PuppyEyesController& eyes, uint32_t from, uint32_t to, uint32_t every)
{
    std::vector<Step> steps;
    int frame = eyes.frame;
    int32_t u = eyes.appliedU.raw();
    for (uint32_t t = from; t <= to; t += every) {
        eyes.update(t);
        if (eyes.frame != frame || eyes.appliedU.raw() != u) {
            frame = eyes.frame;
            u = eyes.appliedU.raw();
            steps.emplace_back(t, frame, u);
        }
    }
    return steps;
}

// The eye coordinates (set 1) of a mesh's vertex.
std::pair<int32_t, int32_t> eyeUV(const DeformingMeshPtr& mesh, int vertex)
{
    // Coordinate set 1 is stored interleaved, u then v for each vertex, so a vertex's pair sits at
    // 2 * vertex and 2 * vertex + 1.
    const tFixed* uv = mesh->vertexBuffer->getTextureCoordinates(1);
    return {uv[2 * vertex].raw(), uv[2 * vertex + 1].raw()};
}

class Eyes : public PuppyFixture {
protected:
    // A body with eye coordinates and a controller on it (not yet updated).
    void SetUp() override
    {
        PuppyFixture::SetUp();
        // The body is loaded with no ears and no tail, and no eye sheet is set. The controller is
        // added by hand so that each test drives its first update and the single draw of the blink
        // delay itself.
        puppy = barePuppy(BODY, "", "");
        eyes = PuppyEyesControllerPtr(new PuppyEyesController());
        puppy->bodyMesh->addController(eyes);
    }
    PuppyPtr puppy;
    PuppyEyesControllerPtr eyes;
};

TEST_F(Eyes, ANewControllerIsPlayingOpenAndDrawsItsDelayOnceAtTheFirstUpdate)
{
    ScriptedRandom random({HALF_RAND, 0});
    EXPECT_TRUE(eyes->isPlaying());
    EXPECT_EQ(0, eyes->state);
    EXPECT_EQ(-1, eyes->pendingState);
    EXPECT_EQ(0u, eyes->lastTime);
    eyes->update(1000);
    EXPECT_EQ(2499u, eyes->blinkDelay);
    EXPECT_EQ(1000u, eyes->lastTime);
    // The delay is timed from lastTime. Updates at 1016 + 16k first pass 1000 + 2499 at 3512,
    // which starts the blink. Each frame then needs 48 ms at this step size, so frame 1 comes at
    // 3560. The blink ends at 3752, and the next one starts at 6264, the first update more than
    // 2499 ms after 3752.
    EXPECT_EQ(1, ScriptedRandom::draws());
    // Two blinks at 16 ms updates, with the same delay; no further draw.
    const std::vector<Step> expected = {
        Step{3560, 1, QUARTER}, Step{3608, 2, HALF}, Step{3656, 3, HALF}, Step{3704, 4, QUARTER}, Step{3752, 0, 0},
        Step{6312, 1, QUARTER}, Step{6360, 2, HALF}, Step{6408, 3, HALF}, Step{6456, 4, QUARTER}, Step{6504, 0, 0}};
    // Frames 1 and 4 shift u by a quarter, frames 2 and 3 by a half, and frame 0 puts it back to
    // zero.
    EXPECT_EQ(expected, trace(*eyes, 1016, 7000, 16));
    EXPECT_EQ(1, ScriptedRandom::draws());
    EXPECT_FALSE(eyes->blinking);
}

TEST_F(Eyes, TheDelayRangesFromTwoToThreeSeconds)
{
    // The two ends of the scripted random range give the two ends of the delay range.
    for (const auto& c : {std::make_pair(0, 2000u), std::make_pair(2147483647, 3000u)}) {
        ScriptedRandom random({c.first});
        PuppyEyesController fresh;
        // A controller that is not attached to a mesh still draws its delay on its first update.
        fresh.update(5);
        EXPECT_EQ(c.second, fresh.blinkDelay);
    }
}

TEST_F(Eyes, AStepNeedsMoreThan42Milliseconds)
{
    ScriptedRandom random({0});
    eyes->update(1000);
    // With a scripted value of 0 the delay is 2000 ms. Elapsed time must be strictly greater than
    // the delay, so 2000 ms after the last update is not enough.
    eyes->update(3000); // exactly the delay: no blink
    EXPECT_FALSE(eyes->blinking);
    eyes->update(3001);
    // The blink begins on frame 0, and the first frame step is timed from this update.
    EXPECT_TRUE(eyes->blinking);
    EXPECT_EQ(0, eyes->frame);
    eyes->update(3001 + 42);
    EXPECT_EQ(0, eyes->frame);
    eyes->update(3001 + 43);
    EXPECT_EQ(1, eyes->frame);
    eyes->update(3044 + 42);
    EXPECT_EQ(1, eyes->frame);
    // Each step is timed from the update that made the previous step.
    eyes->update(3044 + 43);
    EXPECT_EQ(2, eyes->frame);
}

TEST_F(Eyes, CloseWaitsForTheBlinkTimeStaysClosedAndOpensAtTheNextUpdate)
{
    ScriptedRandom random({0});
    eyes->update(1000);
    // Closing does not start a blink at once. It is held as pending until the ordinary blink time
    // comes.
    eyes->closeEyes(true);
    EXPECT_EQ(1, eyes->pendingState);
    eyes->closeEyes(true); // nothing more
    const std::vector<Step> closing = {Step{3064, 1, QUARTER}, Step{3112, 2, HALF}};
    // The closing blink keeps the ordinary timing, with the delay passing at 3016. It then stops
    // on frame 2 and stays there through 9000.
    EXPECT_EQ(closing, trace(*eyes, 1016, 9000, 16));
    EXPECT_EQ(2, eyes->state);
    EXPECT_EQ(-1, eyes->pendingState);
    eyes->closeEyes(true); // closed already: nothing
    EXPECT_EQ(-1, eyes->pendingState);
    eyes->closeEyes(false);
    EXPECT_EQ(0, eyes->pendingState);
    // A pending open is acted on at the next update, whatever the time: it starts the second half
    // of the blink from frame 2.
    eyes->update(9008);
    EXPECT_EQ(0, eyes->state);
    EXPECT_TRUE(eyes->blinking);
    const std::vector<Step> opening = {Step{9056, 3, HALF}, Step{9104, 4, QUARTER}, Step{9152, 0, 0}};
    // 9008 + 48 = 9056, so the opening frames come on the same 48 ms rhythm as a blink.
    EXPECT_EQ(opening, trace(*eyes, 9024, 9200, 16));
    EXPECT_FALSE(eyes->blinking);
}

TEST_F(Eyes, OpeningBeforeTheBlinkTimeCancelsTheClose)
{
    ScriptedRandom random({0});
    eyes->update(1000);
    eyes->closeEyes(true);
    // Opening while a close is still pending drops the close, so the next blink is an ordinary one
    // that ends open.
    eyes->closeEyes(false);
    EXPECT_EQ(-1, eyes->pendingState);
    eyes->closeEyes(false); // open with nothing pending: nothing
    EXPECT_EQ(-1, eyes->pendingState);
    // An ordinary blink, open again at the end.
    const std::vector<Step> blink = {Step{3064, 1, QUARTER}, Step{3112, 2, HALF}, Step{3160, 3, HALF},
                                     Step{3208, 4, QUARTER}, Step{3256, 0, 0}};
    EXPECT_EQ(blink, trace(*eyes, 1016, 3300, 16));
    EXPECT_EQ(0, eyes->state);
}

TEST_F(Eyes, AnEmotionMidBlinkMovesTheRowAtOnceAndTheBlinkGoesOn)
{
    ScriptedRandom random({0});
    // Vertex 52 lies inside the first cell of the sheet, so it is one of the vertices the
    // controller moves.
    const std::pair<int32_t, int32_t> base = eyeUV(puppy->bodyMesh, 52);
    eyes->update(1000);
    // Running to 3112 reaches frame 2 of the ordinary blink that starts after the 2000 ms delay.
    trace(*eyes, 1016, 3112, 16);
    ASSERT_EQ(2, eyes->frame);
    EXPECT_EQ(std::make_pair(base.first + HALF, base.second), eyeUV(puppy->bodyMesh, 52));
    eyes->setEmotion(PuppyEyeEmotions::SLEEPY);
    // The emotion's row applies to v as soon as it is set. It does not wait for the blink to end.
    EXPECT_EQ(3 * ONE / 8, eyes->appliedV.raw());
    EXPECT_EQ(std::make_pair(base.first + HALF, base.second + 3 * ONE / 8), eyeUV(puppy->bodyMesh, 52));
    const std::vector<Step> rest = {Step{3160, 3, HALF}, Step{3208, 4, QUARTER}, Step{3256, 0, 0}};
    EXPECT_EQ(rest, trace(*eyes, 3128, 3300, 16));
    // Only the differences were added: the cell of row 3, column 0.
    EXPECT_EQ(std::make_pair(base.first, base.second + 3 * ONE / 8), eyeUV(puppy->bodyMesh, 52));
    // A vertex outside the eyes keeps sampling beyond the sheet's edge.
    EXPECT_GE(eyeUV(puppy->bodyMesh, 0).first, ONE);
}

TEST_F(Eyes, AStoppedControllerDoesNothing)
{
    ScriptedRandom random({0});
    // Once stopped, update neither records the time nor draws a delay.
    eyes->stop();
    eyes->update(1000);
    EXPECT_EQ(0u, eyes->lastTime);
    EXPECT_EQ(0, ScriptedRandom::draws());
}

TEST_F(PuppyFixture, TheEyeModelHasTheBodysVerticesAndPutsTheFaceInTheFirstCell)
{
    PuppyPtr puppy = barePuppy(BODY, "", "");
    // The eye model is loaded as a separate mesh, and its vertex count must match the body's
    // vertex count.
    DeformingMesh eyeModel(varrow_helper::openSceneFile("varrow/eyetest.VR2"), "");
    ASSERT_TRUE(eyeModel.vertexBuffer);
    const int count = puppy->bodyMesh->vertexBuffer->vertexCount;
    EXPECT_EQ(count, eyeModel.vertexBuffer->vertexCount);
    int inCell = 0;
    for (int i = 0; i < count; ++i) {
        const std::pair<int32_t, int32_t> uv = eyeUV(puppy->bodyMesh, i);
        // The first cell is a quarter of the sheet wide and an eighth of it high.
        if (uv.first < QUARTER && uv.second < ONE / 8) {
            ++inCell;
        } else {
            // A vertex outside the face has at least one coordinate pushed to the sheet's edge at
            // 1.0.
            EXPECT_TRUE(uv.first == ONE || uv.second == ONE) << i;
        }
    }
    EXPECT_EQ(4, inCell); // the head's front face
}

TEST(EyeCoordinates, OnlyTheVerticesBothModelsHaveAreCopied)
{
    // Both buffers use the same layout, so set 0 of the eye model and set 1 of the body line up
    // vertex by vertex.
    const VertexAttributes layout(1, 2, 1, 0, 1);
    VertexBuffer eyes(layout, 3);
    tFixed* uv = eyes.getTextureCoordinates(0);
    const int32_t raw[6] = {0x3FFF, 0x1FFF, 0x4000, 0x1000, 0x1000, 0x2000};
    for (int i = 0; i < 6; ++i) {
        uv[i] = tFixed::fromRaw(raw[i]);
    }
    // A body with more vertices: the fourth keeps its coordinates.
    VertexBuffer body(layout, 4);
    tFixed* set1 = body.getTextureCoordinates(1);
    for (int i = 0; i < 8; ++i) {
        set1[i] = tFixed::fromRaw(7);
    }
    Puppy::copyEyeUVs(body, eyes);
    // Each component is checked on its own. A u of 0x4000 is not below a quarter, so it becomes
    // ONE while its v is kept. A v of 0x2000 is not below an eighth, so it becomes ONE while its u
    // is kept. The body's fourth vertex has no counterpart in the eye model, so it keeps its 7s.
    const int32_t expected[8] = {0x3FFF, 0x1FFF, ONE, 0x1000, 0x1000, ONE, 7, 7};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(expected[i], set1[i].raw()) << i;
    }
    EXPECT_TRUE(body.dataChanged);
    // A body with fewer vertices: nothing is written past it (the sanitizers watch).
    VertexBuffer small(layout, 1);
    // Only as many vertices as the smaller buffer holds are copied.
    Puppy::copyEyeUVs(small, eyes);
    EXPECT_EQ(0x3FFF, small.getTextureCoordinates(1)[0].raw());
}

TEST_F(PuppyFixture, TheEyeSheetIsClampedInUnitOneAndASecondSheetKeepsTheController)
{
    PuppyPtr puppy = barePuppy();
    TexturePtr sheet = scenes.getTexture("jackrussell/jack_russell_eye_sheet.png");
    puppy->setEyesTexture(sheet);
    // The eye sheet goes into texture unit 1 of the body mesh, and its wrap modes are expected to
    // be 0 on all three axes.
    EXPECT_EQ(sheet, puppy->bodyMesh->textures[1]);
    EXPECT_EQ(0, sheet->wrapS);
    EXPECT_EQ(0, sheet->wrapT);
    EXPECT_EQ(0, sheet->wrapR);
    ASSERT_TRUE(puppy->eyesController);
    EXPECT_EQ(puppy->bodyMesh.get(), puppy->eyesController->getObject());
    const PuppyEyesControllerPtr first = puppy->eyesController;
    const int controllers = puppy->bodyMesh->getControllerQuantity();

    TexturePtr other(new Texture(16, 16, PixelFormat::RGBA8888, true, 0));
    puppy->setEyesTexture(other);
    EXPECT_EQ(first, puppy->eyesController);
    // Setting a second sheet swaps only the texture. It keeps the same controller and adds no new
    // one to the mesh.
    EXPECT_EQ(controllers, puppy->bodyMesh->getControllerQuantity());
    EXPECT_EQ(other, puppy->bodyMesh->textures[1]);

    // Mood and closing are passed on to the controller that the puppy holds.
    puppy->setEyeMood(PuppyEyeEmotions::ANGRY);
    EXPECT_EQ(PuppyEyeEmotions::ANGRY, first->emotion);
    puppy->closeEyes(true);
    EXPECT_EQ(1, first->pendingState);
}

TEST_F(PuppyFixture, EyesNeedABody)
{
    PuppyPtr puppy = barePuppy("", "", "");
    puppy->setEyesTexture(scenes.getTexture("jackrussell/jack_russell_eye_sheet.png"));
    // Without a body mesh no controller is made, and the later calls must still return without
    // effect.
    EXPECT_FALSE(puppy->eyesController);
    puppy->setEyeMood(PuppyEyeEmotions::SAD); // no controller: nothing
    puppy->closeEyes(true);
}

} // namespace
