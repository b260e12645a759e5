// The dig follow-up drawn headless in a real visit on the sample title: the mound
// between the two puppies as the dig starts, and the picture above the sunk mound.
// (A joke visit hosts it: the scene is stepped by the test after the walk-in.)

#include "VisitKit.h"

#include "Visits/FollowUpDig.h"

using namespace Tolvane;
using namespace VisitKit;

TEST(DigFollowUpRun, TheMoundBetweenThePuppiesAndThePictureAboveIt)
{
    SocialJoke::firstActivation = 0;
    Visit v(
        "data/social_joke_7", "charlie", [](SnorvelPlayer& p) { p.friendship[6] = 10; }, true, 1);
    ASSERT_TRUE(v.activity());
    BaseSocial& a = *v.activity();
    GameRun& run = *v.run;
    ASSERT_TRUE(v.until([&] { return !v.state->introducing; }, 20000));
    // As the mood activity does before its scene: the brain goes.
    a.playerPuppy->removeAllControllers();
    std::unique_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create("dig", a.playerPuppy, a.friendPuppy));
    f->setManagers(a.audioPlayer, a.sceneManager);
    f->setNodes(a.uiRoot, a.sceneRoot);
    f->setCamera(a.camera);
    f->init(Zuq::Value::Parse(R"({"digspot_item": "digspot/pupponium.png"})"));
    FollowUpDig& dig = static_cast<FollowUpDig&>(*f);
    ASSERT_TRUE(dig.digSpot);
    ASSERT_GT(dig.itemBillboard->getChild(0) ? 1 : 0, 0);

    bool done = false;
    bool digShot = false;
    const uint32_t end = run.now() + 30000;
    while (!done && run.now() < end && !v.left()) {
        run.frame();
        done = f->update(run.now());
        if (!digShot && f->step == 2) {
            digShot = true;
            run.frame();
            f->update(run.now());
            run.screenshot("followup_dig_mound.png");
        }
        if (f->step == 5) {
            run.screenshot("followup_dig_picture.png");
        }
    }
    EXPECT_TRUE(digShot);
    ASSERT_TRUE(done);
    EXPECT_EQ(CullingMode::NEVER, dig.itemBillboard->cullMode);
    EXPECT_LE(dig.itemBillboard->localTransform.translation.z, tFixed(7));
    EXPECT_LT(dig.digSpot->getChild(0)->localTransform.translation.z, tFixed(-5));
    run.frame();
    f.reset(); // guarded: later events reach nothing
    run.runFor(500);
}
