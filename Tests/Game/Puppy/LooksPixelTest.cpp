// Puppies drawn headless through the OpenGL ES back end: two of one cached skin, the
// one in a shirt and a cowboy hat shows the shirt's colour, the other none of it; and
// every breed of the sample title's adoption file, each in its own coat, shows a
// shirt on its back and chest.  Frames are written to build/Testing/looks_*.png.

#include "PuppyFixture.h"
#include "TitleFolder.h"

#include "PngWriter.h"
#include "RendererFixture.h"
#include "ScriptedRandom.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/GraphicsCuller.h>

#include <CJSonFile.h>

#include <GLES/gl.h>

#include <sys/stat.h>

using namespace PuppyTest;
using RenderTest::RGBA;

namespace {

class LooksPixelTest : public RenderTest::RendererFixture {
protected:
    LooksPixelTest() : scenes(sampleTitle()) {}

    void SetUp() override
    {
        RendererFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        useTitleFolder(sampleTitle());
        DeformingMesh::textureManager = &scenes;
        camera.reset(new Camera());
        camera->setPerspectiveFrustum(tFixed(45), 4.0f / 3.0f, tFixed(10), tFixed(1500));
        // z up; from the puppy's left (-x), so its forward (-y) is to the right.
        camera->setLookAt(Vector3<tFixed>(tFixed(-170), tFixed(0), tFixed(22)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(22)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
        renderer->setCamera(camera);
    }
    void TearDown() override
    {
        // Renderer copies go before the renderer does.
        root.reset();
        DeformingMesh::textureManager = nullptr;
        RendererFixture::TearDown();
    }

    // A puppy `across` units right of the frame's middle.
    PuppyPtr puppyAt(int across)
    {
        PuppyPtr p(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), false, nullptr));
        p->setBody(BODY);
        p->setEars("varrow/husky/ears_long.VR2");
        p->setTail(TAIL);
        p->setSkinTexture(scenes.getTexture("jackrussell/jack_russell_skin.png"));
        p->setEyesTexture(scenes.getTexture("jackrussell/jack_russell_eye_sheet.png"));
        p->setPosition(tFixed(0), tFixed(-across), tFixed(0));
        root->addChild(p);
        return p;
    }

    static bool shirtBlue(const RGBA& c) { return c[2] > 180 && c[0] < 60 && c[1] < 120; }

    // The frame drawn last, row by row from the bottom.
    static std::vector<RGBA> frame()
    {
        std::vector<RGBA> pixels;
        for (int py = 0; py < 240; ++py) {
            for (int px = 0; px < 320; ++px) {
                pixels.push_back(RenderTest::pixel(px, py));
            }
        }
        return pixels;
    }

    static int count(int fromX, int toX, bool (*test)(const RGBA&))
    {
        int n = 0;
        for (int py = 0; py < 240; ++py) {
            for (int px = fromX; px < toX; ++px) {
                n += test(RenderTest::pixel(px, py)) ? 1 : 0;
            }
        }
        return n;
    }

    void draw()
    {
        RenderTest::clearFrame(*renderer, 0.2f, 0.6f, 0.2f);
        GraphicsCuller scene;
        GraphicsCuller ui;
        root->onGetVisibleSet(scene, true);
        renderer->drawScene(scene, ui);
        glFinish();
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
        EXPECT_TRUE(ImageTest::writePngFixture(folder + "/looks_" + name + ".png", spec));
    }

    ScriptedRandom random{{0}};
    SceneManager scenes;
    boost::shared_ptr<Camera> camera;
    NodePtr root{new Node()};
};

} // namespace

TEST_F(LooksPixelTest, OnlyTheDressedPuppyShowsTheShirt)
{
    PuppyPtr dressed = puppyAt(-45);
    PuppyPtr plain = puppyAt(45);
    dressed->setShirt(scenes.getTexture("shirts/shirt_blue.png"));
    dressed->setHat("varrow/hats/cowboy hat.VR2");
    ASSERT_TRUE(dressed->hasShirt());
    ASSERT_TRUE(dressed->hasHat());
    for (uint32_t t = 1000; t <= 1160; t += 16) {
        root->update(t);
    }
    draw();
    save("dressed_and_plain");
    const int left = count(0, 160, &shirtBlue);
    const int right = count(160, 320, &shirtBlue);
    EXPECT_GT(left, 300) << "the shirt on the dressed puppy";
    EXPECT_EQ(0, right) << "no shirt on the other";
    // The undressed puppy's white coat is there.
    EXPECT_GT(count(160, 320, [](const RGBA& c) { return c[0] > 230 && c[1] > 230 && c[2] > 220; }), 300);
}

// Each adoption breed, seen from its left: a shirt painted into its skin changes the
// torso and neck on screen (columns 125-199, rows 100-139 from the bottom), not the
// head or the legs; and no two breeds look the same without one.
TEST_F(LooksPixelTest, EveryBreedWearsAShirtOnItsBackAndChestAndTheBreedsDiffer)
{
    Zuq::CJSonFile file(sampleTitle() + "data/puppy_breed_data.json", 0);
    ASSERT_TRUE(file.Load());
    const Zuq::Value breeds = file.GetRoot()["breed"];
    ASSERT_EQ(6u, breeds.size());
    std::vector<std::vector<RGBA>> plainFrames;
    for (unsigned i = 0; i < breeds.size(); ++i) {
        PuppyData look;
        look.load(breeds[i]);
        look.size.clear(); // all of one size, so the frames compare
        SCOPED_TRACE(look.name);
        root.reset(new Node());
        PuppyPtr puppy(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), look, false, nullptr));
        root->addChild(puppy);
        root->update(1000);
        draw();
        const std::vector<RGBA> plain = frame();
        puppy->setShirt(scenes.getTexture("shirts/shirt_stripes.png"));
        ASSERT_TRUE(puppy->hasShirt());
        root->update(1000);
        draw();
        save("shirt_" + look.name);
        const std::vector<RGBA> dressed = frame();
        int onBody = 0, elsewhere = 0;
        for (int py = 0; py < 240; ++py) {
            for (int px = 0; px < 320; ++px) {
                const size_t at = static_cast<size_t>(py) * 320 + px;
                if (plain[at] != dressed[at]) {
                    (px >= 125 && px < 200 && py >= 100 && py < 140 ? onBody : elsewhere) += 1;
                }
            }
        }
        EXPECT_GT(onBody, 800) << "the shirt on the torso and neck (about 1700 pixels)";
        EXPECT_EQ(0, elsewhere) << "nothing but the body changes";
        puppy->removeShirt();
        plainFrames.push_back(plain);
    }
    for (size_t a = 0; a < plainFrames.size(); ++a) {
        for (size_t b = a + 1; b < plainFrames.size(); ++b) {
            int differing = 0;
            for (size_t at = 0; at < plainFrames[a].size(); ++at) {
                differing += plainFrames[a][at] != plainFrames[b][at] ? 1 : 0;
            }
            EXPECT_GT(differing, 1000) << "breeds " << a << " and " << b;
        }
    }
}
