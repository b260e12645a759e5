// The paw meter: which paws show for a count and how addPaw lights the next one.
#include "Visits/SocialFriendshipMeter.h"

#include "../Puppy/PuppyFixture.h"

#include <Tolvane/Scene/Sprite.h>

using namespace PuppyTest;

namespace {

// Fixture over PuppyFixture; its `scenes` member must get the "social" scene info before any meter
// is built from it.
class FriendshipMeter : public PuppyFixture {
protected:
    // Cull modes of slots 0-10.
    static std::vector<int> culls(const SocialFriendshipMeter& meter)
    {
        std::vector<int> modes;
        // Slots 0-10 are read, slot 0 being the background and 1-10 the paws; a missing child
        // reads -1, so a meter with too few children fails the vector compare instead of crashing.
        for (int i = 0; i <= 10; ++i) {
            SpatialPtr child = meter.getChild(i);
            modes.push_back(child ? child->cullMode : -1);
        }
        return modes;
    }
};

} // namespace

TEST_F(FriendshipMeter, CountsShowTheirPawsAndAddPawLightsTheNext)
{
    scenes.addSceneInfo("social");
    struct Case {
        int count;
        int pawCount;
        std::vector<int> culls;    // slots 0-10 after construction
        std::vector<int> afterAdd; // after one addPaw
    };
    // pawCount is the count clamped to 0-10, so 12 gives 10 and -3 gives 0. Paws present at
    // construction read 0 and unlit ones 1; addPaw sets the first unlit paw to 2 and changes
    // nothing once all ten are present, as the 10 and 12 rows show.
    const std::vector<Case> cases = {
        {0, 0, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {9, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {10, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {12, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Clamped: the background is never touched.
        {-3, 0, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SocialFriendshipMeterPtr meter(new SocialFriendshipMeter(scenes, c.count));
        // Eleven children whatever the count: the background plus ten paws.
        EXPECT_EQ(11, meter->getQuantity());
        EXPECT_EQ(c.pawCount, meter->pawCount);
        EXPECT_EQ(c.culls, culls(*meter));
        meter->addPaw();
        EXPECT_EQ(c.afterAdd, culls(*meter));
        // From 10, another addPaw leaves the count at 10.
        EXPECT_EQ(std::min(c.pawCount + 1, 10), meter->pawCount);
    }

    // Eleven calls from empty: paws 1-10 in turn, the eleventh changes nothing.
    SocialFriendshipMeterPtr meter(new SocialFriendshipMeter(scenes, 0));
    // Call n lights paw n for n up to 10; call 11 must leave every paw at 2 and the count at 10.
    for (int call = 1; call <= 11; ++call) {
        meter->addPaw();
        const int lit = std::min(call, 10);
        EXPECT_EQ(lit, meter->pawCount);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(i <= lit ? 2 : 1, meter->getChild(i)->cullMode) << "call " << call << " paw " << i;
        }
    }
    EXPECT_EQ(0, meter->getChild(0)->cullMode);
    EXPECT_EQ(&SocialFriendshipMeter::RuntimeType, &meter->getType());
    EXPECT_STREQ("Tolvane.SocialFriendshipMeter", meter->getType().getName());
    // getSharedPointer must return the very object the SocialFriendshipMeterPtr holds.
    EXPECT_EQ(meter, meter->getSharedPointer());
}
