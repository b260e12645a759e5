/*
 * Loads the logo character from the generated sample title through SceneManager and runs it under
 * a CharacterController; the test skips when the build has no sample title. It first checks that
 * every frame listed for the logo has a sprite entry in the title's sheets and is narrowed to
 * RGBA4444. It then queues "on" and "off" and records which animation is shown at each 16 ms step.
 */
#include <CharacterDirectoryWriter.h>

#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace Tolvane;

// The studio logo of the generated sample title, built and run the way the logo
// state does it.
TEST(SampleTitle, LogoCharacterFromTheGadrowScene)
{
    const std::string title = std::string(TOLVANE_BUILD_DIR) + "/SampleTitle/";
    // The title is build output, so without its gadrow.chr the test skips instead of failing.
    if (!std::ifstream(title + "metadata/gadrow.chr")) {
        GTEST_SKIP() << "no sample title in " << title;
    }
    SceneManager scenes(title);
    scenes.addSceneInfo("gadrow");
    CharacterPtr logo = scenes.getCharacter("logo");
    ASSERT_TRUE(logo);
    SceneManager::CharacterInfo entry;
    ASSERT_TRUE(scenes.findCharacterInfo("logo", entry));
    EXPECT_TRUE(logo->hasAnimation("on"));
    EXPECT_TRUE(logo->hasAnimation("off"));
    for (const SceneManager::AnimationInfo& listed : entry.animations) {
        const std::string& name = listed.name;
        SCOPED_TRACE(name);
        auto animation = boost::dynamic_pointer_cast<AnimatedSprite>(logo->getAnimation(name));
        ASSERT_TRUE(animation);
        ASSERT_GT(animation->getFrameCount(), 0);
        for (int i = 0; i < animation->getFrameCount(); ++i) {
            auto frame = boost::dynamic_pointer_cast<Geometry>(animation->getChild(i));
            ASSERT_TRUE(frame && frame->textures[0]);
            // Cut from a sheet the title lists, not the checkerboard stand-in.
            SpriteInfo info;
            // Frame names count from 1, so frame i is looked up under number i + 1.
            EXPECT_TRUE(
                scenes.findSpriteInfo(ContentWriters::characterFrameName(listed.directory, "logo", name, i + 1), info));
            EXPECT_EQ(PixelFormat::RGBA4444, frame->textures[0]->getFormat());
        }
    }

    CharacterControllerPtr controller(new CharacterController());
    logo->addController(controller);
    NodePtr ui(new Node());
    ui->addChild(logo);
    controller->play();
    controller->pushAnimation("on");
    controller->pushAnimation("off");
    std::vector<std::string> seen;
    for (uint32_t now = 16; now <= 4000; now += 16) {
        ui->update(now);
        // An animation counts as shown when its cullMode is NEVER; no culler runs here.
        const bool on = logo->getAnimation("on")->cullMode == CullingMode::NEVER;
        const bool off = logo->getAnimation("off")->cullMode == CullingMode::NEVER;
        const std::string shown = on && off ? "both" : on ? "on" : off ? "off" : "none";
        // Only changes are logged, so the result is the order of states rather than their lengths;
        // both animations shown at once would appear as "both".
        if (seen.empty() || seen.back() != shown) {
            seen.push_back(shown);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"on", "off", "none"}), seen);
}
