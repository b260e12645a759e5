// The sample title's puppy (the reset slot's body, ears and tail) drawn through the
// OpenGL ES back end headless and read back: it stands at the frame's centre, and a
// bark lifts its head.  Frames are written to build/Testing/puppy_*.png.

#include "PuppyFixture.h"
#include "TitleFolder.h"

#include "PngWriter.h"
#include "RendererFixture.h"
#include "TempPlayerData.h"

#include "Behaviour/PuppyAIController.h"
#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/GraphicsCuller.h>

#include <GLES/gl.h>

#include <cmath>

#include <sys/stat.h>

using namespace PuppyTest;
using RenderTest::RGBA;

namespace {

class PuppyPixelTest : public RenderTest::RendererFixture {
protected:
    PuppyPixelTest() : scenes(sampleTitle()) {}

    void SetUp() override
    {
        RendererFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        useTitleFolder(sampleTitle());
        DeformingMesh::textureManager = &scenes;
        // From the side, 150 units away, level with the puppy's back.
        camera.reset(new Camera());
        camera->setPerspectiveFrustum(tFixed(45), 4.0f / 3.0f, tFixed(10), tFixed(1500));
        // z up; from the puppy's left (-x), so its forward (-y) is to the right.
        camera->setLookAt(Vector3<tFixed>(tFixed(-150), tFixed(0), tFixed(22)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(22)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
        renderer->setCamera(camera);
    }
    void TearDown() override
    {
        DeformingMesh::textureManager = nullptr;
        RendererFixture::TearDown();
    }

    PuppyPtr resetSlotPuppy()
    {
        PuppyData look;
        {
            TempPlayerData data;
            SnorvelPlayer* profile = data.profile();
            look.body = profile->puppyBodies[0];
            look.ears = profile->puppyEars[0];
            look.tail = profile->puppyTails[0];
        }
        // The player data's platform settings are gone with it.
        useTitleFolder(sampleTitle());
        EXPECT_EQ(BODY, look.body);
        EXPECT_EQ(EARS, look.ears);
        EXPECT_EQ(TAIL, look.tail);
        return PuppyPtr(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), look, false, nullptr));
    }

    void draw(const PuppyPtr& puppy)
    {
        RenderTest::clearFrame(*renderer, 0.2f, 0.4f, 0.7f);
        GraphicsCuller scene;
        GraphicsCuller ui;
        puppy->onGetVisibleSet(scene, true);
        renderer->drawScene(scene, ui);
        glFinish();
    }

    // Frames 16 ms apart up to `until`.
    void run(const PuppyPtr& puppy, uint32_t until)
    {
        for (; now <= until; now += 16) {
            puppy->update(now);
        }
    }

    static bool brown(const RGBA& c)
    {
        return std::abs(c[0] - 140) < 25 && std::abs(c[1] - 80) < 25 && std::abs(c[2] - 30) < 25;
    }

    // Centre of the head's brown pixels right of the frame's centre (the tail is left of it).
    static bool headCentre(double& x, double& y, int& count)
    {
        double sx = 0;
        double sy = 0;
        count = 0;
        for (int py = 0; py < 240; ++py) {
            for (int px = 160; px < 320; ++px) {
                if (brown(RenderTest::pixel(px, py))) {
                    sx += px;
                    sy += py;
                    ++count;
                }
            }
        }
        if (count == 0) {
            return false;
        }
        x = sx / count;
        y = sy / count;
        return true;
    }

    static void save(const std::string& name)
    {
        ImageTest::PngSpec spec;
        spec.width = 320;
        spec.height = 240;
        for (int py = 239; py >= 0; --py) {
            std::vector<png_byte> row;
            for (int px = 0; px < 320; ++px) {
                const RGBA c = RenderTest::pixel(px, py);
                row.push_back(static_cast<png_byte>(c[0]));
                row.push_back(static_cast<png_byte>(c[1]));
                row.push_back(static_cast<png_byte>(c[2]));
            }
            spec.rows.push_back(row);
        }
        const std::string folder = std::string(TOLVANE_BUILD_DIR) + "/Testing";
        mkdir(folder.c_str(), 0755);
        EXPECT_TRUE(ImageTest::writePngFixture(folder + "/puppy_" + name + ".png", spec));
    }

    SceneManager scenes;
    boost::shared_ptr<Camera> camera;
    uint32_t now = 1000;
};

} // namespace

TEST_F(PuppyPixelTest, TheSamplePuppyStandsAtTheCentreAndBarksWithItsHead)
{
    Puppy::forgetClipFiles();
    PuppyPtr puppy = resetSlotPuppy();
    ASSERT_TRUE(puppy->bodyMesh->model);
    ASSERT_TRUE(puppy->earsMesh->model);
    ASSERT_TRUE(puppy->tailMesh->model);
    // The base idle alone: a random idle drawn in between would move the head.
    puppy->aiController->randomIdlesEnabled = false;
    puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(20));

    run(puppy, 1500);
    ASSERT_EQ("happy", puppy->getBodyTopClipName());
    draw(puppy);
    save("idle");
    const RGBA centre = RenderTest::pixel(160, 120);
    EXPECT_TRUE(centre[0] > 230 && centre[1] > 230 && centre[2] > 220) << "the white body: " << RenderTest::str(centre);
    double x0 = 0;
    double y0 = 0;
    int n0 = 0;
    ASSERT_TRUE(headCentre(x0, y0, n0));
    EXPECT_GT(n0, 200) << "the head is in view";

    // Without a bark the head stays where it is (the idle moves a paw).
    run(puppy, 2000);
    draw(puppy);
    double xIdle = 0;
    double yIdle = 0;
    int nIdle = 0;
    ASSERT_TRUE(headCentre(xIdle, yIdle, nIdle));
    EXPECT_NEAR(x0, xIdle, 0.5);
    EXPECT_NEAR(y0, yIdle, 0.5);

    // 500 ms into a bark the head is lifted: its pixels went back and up.
    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(20), -1, tFixed(-1), 0.0f);
    const uint32_t barkStart = now;
    run(puppy, barkStart + 500);
    ASSERT_EQ("bark", puppy->getBodyTopClipName());
    draw(puppy);
    save("bark");
    double x1 = 0;
    double y1 = 0;
    int n1 = 0;
    ASSERT_TRUE(headCentre(x1, y1, n1));
    EXPECT_LT(x1, xIdle - 2.0) << "from " << xIdle << " to " << x1;
    const RGBA oldNose = RenderTest::pixel(static_cast<int>(xIdle), static_cast<int>(yIdle));
    EXPECT_GT(std::hypot(x1 - xIdle, y1 - yIdle), 2.0) << RenderTest::str(oldNose);
}
