// The player's puppy of a save slot, built from a temporary profile and the sample
// title.

#include "PuppyFixture.h"
#include "ScriptedRandom.h"
#include "TempPlayerData.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/PuppyEyesController.h"

#include <Tolvane/Scene/Camera.h>

using namespace PuppyTest;

namespace {

// Fixture that asks a temporary profile for the puppy of a save slot. The camera is shared, and
// the first and last arguments are null.
class PlayerPuppy : public PuppyFixture {
protected:
    PuppyPtr make(int slot, bool dressed, bool houseMode = false)
    {
        return data.profile()->getPlayerPuppy(nullptr, scenes, camera, slot, dressed, houseMode, nullptr);
    }
    TempPlayerData data;
    ScriptedRandom random{{0}};
    boost::shared_ptr<Camera> camera{new Camera()};
};

// After onReset, slot 1 gives the default look. Its stems are the fixture's paths without the
// ".VR2" suffix, and its skin texture is the puppy's painted copy rather than the shared file.
TEST_F(PlayerPuppy, AResetSlotGivesTheDefaultPuppy)
{
    SnorvelPlayer* profile = data.profile();
    profile->onReset();
    PuppyPtr puppy = make(1, true);
    ASSERT_TRUE(puppy);
    EXPECT_EQ("+++", puppy->name);
    EXPECT_EQ("varrow/husky/ears_tipped", puppy->earsFileStem);
    EXPECT_EQ("varrow/husky/tail_med", puppy->tailFileStem);
    ASSERT_TRUE(puppy->bodyMesh);
    // The Jack Russell skin (256 x 256) as the puppy's own copy, and the eyes.
    ASSERT_TRUE(puppy->skinCopy);
    EXPECT_EQ(256, puppy->skinCopy->getWidth());
    EXPECT_EQ(puppy->paintedSkin, puppy->bodyMesh->textures[0]);
    EXPECT_EQ(scenes.getTexture("jackrussell/jack_russell_eye_sheet.png"), puppy->bodyMesh->textures[1]);
    EXPECT_TRUE(puppy->eyesController);
    EXPECT_FALSE(puppy->hasHat() || puppy->hasGlasses() || puppy->hasShirt());
    EXPECT_EQ(1, puppy->getSize());
    // Idle lists loaded, the brain idle, the needs model on the slot's clocks.
    EXPECT_TRUE(puppy->aiController->isIdle());
    ASSERT_TRUE(puppy->aiController->needs);
    // The needs model points at the profile's own row of clocks, so it reads and writes the
    // profile directly. The next test relies on this.
    EXPECT_EQ(profile->needClocks[1], puppy->aiController->needs->clocks);
}

// The slot's outfit and size are set on the profile first. The undressed puppy drops hat, glasses
// and shirt but still takes size 0.
TEST_F(PlayerPuppy, TheOutfitOnlyWhenDressed)
{
    SnorvelPlayer* profile = data.profile();
    profile->onReset();
    FixedText::setOrRefuse(profile->puppyHats[0], "varrow/hats/cowboy hat.VR2");
    FixedText::setOrRefuse(profile->puppyGlasses[0], "varrow/glasses/round_glasses.VR2");
    FixedText::setOrRefuse(profile->puppyShirts[0], "shirts/shirt_blue.png");
    FixedText::setOrRefuse(profile->puppyEars[0], "varrow/husky/ears_long.VR2");
    profile->puppySizes[0] = 0;
    PuppyPtr plain = make(0, false);
    EXPECT_FALSE(plain->hasHat() || plain->hasGlasses() || plain->hasShirt());
    EXPECT_EQ(0, plain->getSize());
    PuppyPtr dressed = make(0, true);
    EXPECT_TRUE(dressed->hasHat());
    EXPECT_TRUE(dressed->hasGlasses());
    EXPECT_TRUE(dressed->hasShirt());
    EXPECT_TRUE(dressed->hatNode->getChild(1)); // the hat ears of long ears
    // The shirt is in the dressed puppy's skin only.
    const Texture::Color blue = dressed->bodyMesh->textures[0]->getPixel(40, 128);
    const Texture::Color bare = plain->bodyMesh->textures[0]->getPixel(40, 128);
    EXPECT_EQ(224, blue.b); // 230 in RGBA4444
    EXPECT_NE(blue.b, bare.b);
}

// Two puppies of slot 2 share one clock row. A need set through the first shows in the profile and
// in the second, slot 1's row is untouched, and a direct write to the profile is read back through
// the first puppy.
TEST_F(PlayerPuppy, CareChangesTheProfilesClocksInPlace)
{
    SnorvelPlayer* profile = data.profile();
    profile->onReset();
    PuppyPtr first = make(2, true, true);
    PuppyPtr second = make(2, true, true);
    EXPECT_TRUE(first->aiController->setNeed(NEED_SLEEPY, 1234));
    EXPECT_EQ(1234, profile->needClocks[2][NEED_SLEEPY]);
    EXPECT_EQ(1234, second->aiController->getNeedLevel(NEED_SLEEPY));
    EXPECT_NE(1234, profile->needClocks[1][NEED_SLEEPY]);
    profile->needClocks[2][0] = 77;
    EXPECT_EQ(77, first->aiController->getNeedLevel(0));
}

// Only slots 0 to 2 give a puppy; -1 and 3 give null.
TEST_F(PlayerPuppy, ASlotOutsideTheThreeGivesNoPuppy)
{
    data.profile()->onReset();
    EXPECT_FALSE(make(-1, true));
    EXPECT_FALSE(make(3, true));
}

} // namespace
