// The house's props, shelf, pouring pictures and windows as loading builds them.

#include "HouseKit.h"

#include "Windows/StoreWindow.h"

#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/UI/Button.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using HouseTest::HouseRun;

namespace {

// Index order follows the spot table. Only entries 0 (toy box) and 2 (food bowl) depend on a
// switch.
const char* const DEFAULT_SPOTS[14] = {"varrow/house_map/toybox_yellow.VR2",     "varrow/house_map/piggybank.VR2",
                                       "varrow/house_map/food_bowl_red.VR2",     "varrow/house_map/water_bowl.VR2",
                                       "varrow/house_map/water_pitcher.VR2",     "varrow/house_map/bathroom_door.VR2",
                                       "varrow/house_map/closet_door.VR2",       "varrow/house_map/kitchen_door.VR2",
                                       "varrow/house_map/livingroom_door.VR2",   "varrow/house_map/trophy_case.VR2",
                                       "varrow/house_map/collectables_case.VR2", "varrow/house_map/picture_frames.VR2",
                                       "varrow/house_map/picture_frames2.VR2",   "varrow/house_map/fridge.VR2"};

} // namespace

TEST(HouseProps, FourteenSpotsInOrderForEverySwitchValue)
{
    // For each switch, value 0 selects the other model (aqua toy box, green bowl). Values 1 and 2
    // keep the defaults.
    for (int toyBox = 0; toyBox <= 2; ++toyBox) {
        for (int bowl = 0; bowl <= 2; ++bowl) {
            const std::vector<std::string> files = HouseMenu::spotModels(toyBox, bowl);
            ASSERT_EQ(14u, files.size());
            for (int i = 0; i < 14; ++i) {
                std::string expected = DEFAULT_SPOTS[i];
                if (i == 0 && toyBox == 0) {
                    expected = "varrow/house_map/toybox_aqua.VR2";
                }
                if (i == 2 && bowl == 0) {
                    expected = "varrow/house_map/food_bowl_green.VR2";
                }
                EXPECT_EQ(expected, files[i]) << toyBox << " " << bowl << " " << i;
            }
        }
    }
}

TEST(HouseProps, ShelfRule)
{
    struct Case {
        int counts[5];
        std::vector<int> shelf;
    };
    // The basic bag 0 always comes first. Types 1 to 4 are then dealt round-robin by their counts:
    // {2 of type 1, 1 of type 3} gives 1, 3, 1. Fancy bags stop at eight: 9 of type 1 gives eight
    // 1s, and 3 of each type gives two rounds.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {0}},
        {{0, 2, 0, 1, 0}, {0, 1, 3, 1}},
        {{0, 0, 0, 0, 1}, {0, 4}},
        {{0, 3, 3, 3, 3}, {0, 1, 2, 3, 4, 1, 2, 3, 4}}, // twelve bags: eight fancy
        {{0, 9, 0, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{0, 0, 2, 0, 1}, {0, 2, 4, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shelf, HouseMenu::shelfTypes(c.counts));
    }
}

TEST(HouseProps, LoadBuildsPropsWithSharedBoundsAndHiddenPictures)
{
    for (int switchValue = 0; switchValue <= 2; ++switchValue) {
        HouseRun h(1);
        // Switches 9 and 10 are the ones that feed spotModels' toy-box and bowl choices. This load
        // builds the props under each value.
        h.run.player().microDownloadSwitches[9] = switchValue;
        h.run.player().microDownloadSwitches[10] = switchValue;
        HouseMenu* house = h.start();
        ASSERT_EQ(14u, house->spotNodes.size());
        for (const NodePtr& prop : house->spotNodes) {
            ASSERT_EQ(2, prop->getQuantity());
            DeformingMesh* mesh = typeCast<DeformingMesh>(prop->getChild(0).get());
            Button* button = typeCast<Button>(prop->getChild(1).get());
            ASSERT_TRUE(mesh != nullptr && button != nullptr);
            // The mesh and the button share one bound object, so a tap on the mesh's area hits the
            // button.
            EXPECT_EQ(mesh->worldBound.get(), button->worldBound.get());
            EXPECT_EQ(0, button->userData);
            EXPECT_FALSE(button->releasedGeo || button->pressedGeo || button->highlightGeo);
            EXPECT_EQ(0, prop->localTransform.translation.x.raw());
        }
        // The basic bag only, shown, tagged with its type, at its slot.
        ASSERT_EQ(1u, house->foodBagNodes.size());
        const NodePtr& bag = house->foodBagNodes[0];
        EXPECT_EQ(CullingMode::NEVER, bag->cullMode);
        EXPECT_EQ(290 * 65536, bag->localTransform.translation.x.raw());
        EXPECT_EQ(0, typeCast<Button>(bag->getChild(1).get())->userData);

        ASSERT_TRUE(house->waterPour && house->foodPour);
        EXPECT_EQ(CullingMode::ALWAYS, house->waterPour->cullMode);
        EXPECT_EQ(CullingMode::ALWAYS, house->foodPour->cullMode);
        EXPECT_EQ(340 * 65536, house->waterPour->localTransform.translation.x.raw());
        EXPECT_EQ(400 * 65536, house->foodPour->localTransform.translation.x.raw());
        EXPECT_EQ(1, house->waterPour->getQuantity()); // the "water" character
        EXPECT_EQ(1, house->foodPour->getQuantity());
        EXPECT_EQ(CullingMode::ALWAYS, house->toyBoxWindow->cullMode);
        EXPECT_EQ(CullingMode::ALWAYS, house->dogPickerWindow->cullMode);
        EXPECT_EQ(StoreWindow::STORE_TOY_BOX, house->toyBoxWindow->storeType);
        EXPECT_EQ(StoreWindow::STORE_DOG_PICKER, house->dogPickerWindow->storeType);
        ASSERT_TRUE(house->toyNode);
        EXPECT_EQ(0, house->toyNode->getQuantity());
    }
}

TEST(HouseProps, ShelfFromTheBagsOwned)
{
    HouseRun h(1);
    // These counts match the second ShelfRule case, so the shelf is {0, 1, 3, 1}. Each bag's
    // button carries its type and sits at foodbag_pos for its slot.
    h.run.player().foodBags[1] = 2;
    h.run.player().foodBags[3] = 1;
    HouseMenu* house = h.start();
    const int expected[4] = {0, 1, 3, 1};
    ASSERT_EQ(4u, house->foodBagNodes.size());
    for (int slot = 0; slot < 4; ++slot) {
        const NodePtr& bag = house->foodBagNodes[slot];
        EXPECT_EQ(expected[slot], typeCast<Button>(bag->getChild(1).get())->userData);
        EXPECT_EQ(tFixed(HouseMenu::foodbag_pos[slot][0]).raw(), bag->localTransform.translation.x.raw());
        EXPECT_EQ(tFixed(HouseMenu::foodbag_pos[slot][2]).raw(), bag->localTransform.translation.z.raw());
    }
}
