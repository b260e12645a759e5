// The behaviour's hooks reach the real puppy: a fetch game walks a sample puppy to a
// ball, puts it in the puppy's mouth and drops it back in the scene, and a command
// pushed through the behaviour's view of the puppy lands on its brain.

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyFetchController.h"

#include "PuppyFixture.h"

using namespace PuppyTest;

namespace {

class FetchByRealPuppy : public PuppyFixture {};

} // namespace

TEST_F(FetchByRealPuppy, BallGoesThroughTheMouthAndBackIntoTheScene)
{
    NodePtr root(new Node());
    PuppyPtr puppy = barePuppy();
    root->addChild(puppy);
    DeformingMeshPtr ball(new DeformingMesh(varrow_helper::openSceneFile("varrow/toys/ball_red.VR2"), ""));
    ball->setPosition(Vector3<tFixed>(tFixed(60), tFixed(0), tFixed(0)));
    root->addChild(ball);

    PuppyActorPtr actor = puppy;
    PuppyFetchControllerPtr fetch(
        new PuppyFetchController(actor->bezierPath, nullptr, Vector3<tFixed>(tFixed(0), tFixed(-40), tFixed(0))));
    actor->addController(fetch);
    std::vector<int> events;
    struct Listener {
        void on(const PuppyFetchController::FetchEventArgs& args)
        {
            seen->push_back(args.type);
            EXPECT_EQ(puppy, args.puppy.get());
            EXPECT_EQ(ball, args.item.get());
            if (args.type == 0) {
                EXPECT_TRUE(puppy->hasToy()) << "in the mouth";
            }
        }
        std::vector<int>* seen;
        PuppyActor* puppy;
        Spatial* ball;
    } listener{&events, actor.get(), ball.get()};
    fetch->fetchEvent.add(&listener, &Listener::on);
    fetch->setItem(ball);
    fetch->setSpeed(tFixed(100));
    fetch->play();

    uint32_t now = 1000;
    root->update(now);
    for (int i = 0; i < 900 && events.size() < 2; ++i) {
        now += 33;
        root->update(now);
    }
    EXPECT_EQ((std::vector<int>{0, 1}), events);
    EXPECT_FALSE(actor->hasToy());
    EXPECT_EQ(root.get(), ball->parent);

    // A command pushed through the behaviour's view of the puppy reaches its brain.
    const std::size_t queued = puppy->aiController->commands.size();
    std::vector<Vector3<tFixed>> path(1, Vector3<tFixed>(tFixed(5), tFixed(5), tFixed(0)));
    actor->pushCommand(ANIM_RUN, &path);
    EXPECT_EQ(queued + 1, puppy->aiController->commands.size());
    EXPECT_EQ(ANIM_RUN, puppy->aiController->commands.back());
}
