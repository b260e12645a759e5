// Characters drawn through the OpenGL ES back end (headless) and read back.

#include "../Scene/CharacterTestUtil.h"
#include "RendererFixture.h"

#include <CharacterDirectoryWriter.h>

#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

using namespace RenderTest;
using namespace Tolvane;

namespace {

class CharacterPixelTest : public RendererFixture {
protected:
    // One frame of the interface tree at application time now.
    void frame(const NodePtr& ui, uint32_t now)
    {
        ui->update(now);
        ui->updateRenderStates();
        GraphicsCuller scene;
        GraphicsCuller interface;
        interface.computeVisible(ui);
        clearFrame(*renderer);
        renderer->drawScene(scene, interface);
    }
};

void writeSolid(const std::string& path, const RGBA& c)
{
    Texture t(16, 16, PixelFormat::RGBA8888, true, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            t.setPixel(Texture::Color((unsigned char)c[0], (unsigned char)c[1], (unsigned char)c[2], 255), x, y);
        }
    }
    ASSERT_TRUE(t.savePng(path));
}

} // namespace

// "idle" loops red, green; "wave" plays blue, white once.  Only the current frame of
// a shown animation reaches the screen.
TEST_F(CharacterPixelTest, OnlyTheCurrentFrameOfShownAnimationsIsDrawn)
{
    CharTest::TempDir dir;
    const std::string title = dir.mkdir("title");
    dir.mkdir("title/images/textures");
    dir.mkdir("title/images/f");
    dir.mkdir("title/metadata");
    writeSolid(title + "images/textures/checker.png", {128, 128, 128, 255});
    const RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const RGBA black{0, 0, 0, 255};
    writeSolid(title + "images/f/pup_idle_001.png", red);
    writeSolid(title + "images/f/pup_idle_002.png", green);
    writeSolid(title + "images/f/pup_wave_001.png", blue);
    writeSolid(title + "images/f/pup_wave_002.png", white);
    ASSERT_TRUE(ContentWriters::writeCharacterDirectory(title + "metadata/pets.chr",
                                                        {{"pup", {{"f", "idle", 2}, {"f", "wave", 2}}}}));
    SceneManager scenes(title);
    scenes.addSceneInfo("pets");
    CharacterPtr pup = scenes.getCharacter("pup");
    ASSERT_TRUE(pup);
    pup->setPosition(Vector3<tFixed>(F(100), F(100), F(0))); // frames cover 100..116
    CharacterControllerPtr controller(new CharacterController());
    pup->addController(controller);
    NodePtr ui(new Node());
    ui->addChild(pup);

    frame(ui, 1000);
    EXPECT_EQ(str(black), str(pixel(108, 108))); // nothing played yet
    controller->play();
    frame(ui, 1010); // the idle loop starts
    EXPECT_EQ(str(red), str(pixel(108, 108)));
    EXPECT_EQ(str(black), str(pixel(120, 108)));
    frame(ui, 1010 + 83);
    EXPECT_EQ(str(green), str(pixel(108, 108)));
    frame(ui, 1010 + 166); // the window's end still shows the last frame
    EXPECT_EQ(str(green), str(pixel(108, 108)));
    frame(ui, 1010 + 170);
    EXPECT_EQ(str(red), str(pixel(108, 108)));

    controller->pushAnimation("wave");
    frame(ui, 1200);
    EXPECT_EQ(str(blue), str(pixel(108, 108)));
    frame(ui, 1283);
    EXPECT_EQ(str(white), str(pixel(108, 108)));
    frame(ui, 1400); // wave runs out on its last frame ...
    EXPECT_EQ(str(white), str(pixel(108, 108)));
    frame(ui, 1416); // ... seen at the next update: the idle loop from its first frame
    EXPECT_EQ(str(red), str(pixel(108, 108)));
}
