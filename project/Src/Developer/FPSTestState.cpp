/*
 * A developer state that loads the house room, its props and food bags, three puppies, a check-box
 * menu and a frame-time meter. load builds everything in order and calls the base load last.
 * InitSpots fills propsNode and may swap two model files based on the player's micro-download
 * switches. Each check box hides or shows one node through cullFor. processButtonEvent reads the
 * held-button bits to toggle the menu, leave the state, or move the camera from a snapshot of its
 * look-at. Touching a puppy's petting button freezes or frees that puppy.
 */
#include "Developer/FPSTestState.h"

#include "Behaviour/PuppyAIController.h"
#include "Developer/FPSMeter.h"
#include "Progress/MicroDownloadName.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"
#include "Puppy/PuppyDataMap.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/Checkbox.h>

#include <vector>

namespace Tolvane {

// The first PROP_COUNT (14) entries are props and the remaining 9 are food bags. InitSpots may
// replace entries 0 and 2 in its own copy.
const char* const FPSTestState::SPOT_FILES[SPOT_COUNT] = {
    "varrow/house_map/toybox_yellow.VR2",      "varrow/house_map/piggybank.VR2",
    "varrow/house_map/food_bowl_red.VR2",      "varrow/house_map/water_bowl.VR2",
    "varrow/house_map/water_pitcher.VR2",      "varrow/house_map/bathroom_door.VR2",
    "varrow/house_map/closet_door.VR2",        "varrow/house_map/kitchen_door.VR2",
    "varrow/house_map/livingroom_door.VR2",    "varrow/house_map/trophy_case.VR2",
    "varrow/house_map/collectables_case.VR2",  "varrow/house_map/picture_frames.VR2",
    "varrow/house_map/picture_frames2.VR2",    "varrow/house_map/fridge.VR2",
    "varrow/house_map/food_bag_bone_01.VR2",   "varrow/house_map/food_bag_crown_02.VR2",
    "varrow/house_map/food_bag_heart_03.VR2",  "varrow/house_map/food_bag_star_04.VR2",
    "varrow/house_map/food_bag_stripe_05.VR2", "varrow/house_map/food_bag_bone_06.VR2",
    "varrow/house_map/food_bag_crown_07.VR2",  "varrow/house_map/food_bag_star_08.VR2",
    "varrow/house_map/food_bag_stripe_09.VR2"};
const char* const FPSTestState::TOYBOX_AQUA = "varrow/house_map/toybox_aqua.VR2";
const char* const FPSTestState::FOOD_BOWL_GREEN = "varrow/house_map/food_bowl_green.VR2";

namespace {

typedef UIBase::UIEvent::MethodDelegate<FPSTestState> UICallback;
typedef Event<void, bool>::MethodDelegate<FPSTestState> ToggleCallback;

const PuppyAnimSeqType HAPPY_ALT = static_cast<PuppyAnimSeqType>(4);
const PuppyAnimSeqType NO_COMMAND = static_cast<PuppyAnimSeqType>(73);
// The value puppyCallback writes to an AI controller's busy field to freeze a puppy. It toggles
// between this value and 0.
const int32_t FROZEN = 1;

// The idle list every puppy of this state gets: none.
std::vector<PuppyAnimSeqType> noAnimations;

// Converts each float to 16.16 raw fixed point, truncating toward zero. For example, 1.5 becomes
// raw 98304.
Vector3<tFixed> spotPosition(float x, float y, float z)
{
    return Vector3<tFixed>(tFixed::fromRaw(static_cast<int32_t>(x * 65536.0)),
                           tFixed::fromRaw(static_cast<int32_t>(y * 65536.0)),
                           tFixed::fromRaw(static_cast<int32_t>(z * 65536.0)));
}

// A checked box hides its node (always culled), and an unchecked box draws it (never culled).
CullingMode::Type cullFor(bool checked)
{
    return checked ? CullingMode::ALWAYS : CullingMode::NEVER;
}

void setCull(const boost::shared_ptr<Spatial>& node, bool checked)
{
    if (node) {
        node->cullMode = cullFor(checked);
    }
}

// A prop: its mesh (none when the model cannot be read) and a picture-less button
// sharing the mesh's bound.
NodePtr makeSpot(const std::string& file, boost::shared_ptr<Button>& button)
{
    NodePtr node(new Node());
    boost::shared_ptr<varrow_file> model = varrow_helper::openSceneFile(file);
    DeformingMeshPtr mesh;
    // If the file info cannot be read, no mesh is added. The button then keeps its own default
    // bound.
    if (varrow_helper::getFileInfo(model)) {
        mesh.reset(new DeformingMesh(model, ""));
        node->addChild(mesh);
    }
    // The three empty spatials give a button with no picture. Only its bound makes it touchable.
    button.reset(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    if (mesh) {
        // The button takes the mesh's world bound, so its touch area covers the model.
        button->worldBound = mesh->worldBound;
    }
    node->setPosition(spotPosition(0.0f, 0.0f, 0.0f));
    node->addChild(button);
    return node;
}

// A hidden pouring marker: the character on a billboard facing the camera.
NodePtr makeMarker(SceneManager& scenes, const boost::shared_ptr<Camera>& camera, const std::string& name,
                   const Vector3<tFixed>& offset)
{
    // The billboard keeps the character turned toward the camera.
    boost::shared_ptr<Billboard> billboard(new Billboard(camera));
    CharacterPtr character = scenes.getCharacter(name);
    if (character) {
        billboard->addChild(character);
        character->setUniformScale(tFixed(0.5));
    }
    billboard->movePosition(offset);
    // Markers start hidden.
    billboard->cullMode = CullingMode::ALWAYS;
    return billboard;
}

} // namespace

FPSTestState::FPSTestState() = default;

FPSTestState::~FPSTestState()
{
    puppy3.reset();
    puppy2.reset();
    puppy1.reset();
    propsNode.reset();
    menuNode.reset();
    sceneNode.reset();
}

void FPSTestState::enter()
{
    // The mask is set before the base enter runs. 0xFF covers the camera bits 0x1 through 0x80 but
    // not the menu bit 0x200 or the leave bit 0x100.
    buttonRepeatMask = REPEAT_MASK;
    SnorvelGameState::enter();
}

void FPSTestState::load()
{
    sceneManager.addSceneInfo("FPS");

    // If the house cannot be loaded, an empty node stands in, so the scene check box and culling
    // still have a target.
    sceneNode = varrow_helper::loadStaticScene("varrow/house_map/house_inside.VR2");
    if (!sceneNode) {
        sceneNode.reset(new Node());
    }
    sceneRoot->addChild(sceneNode);

    InitSpots();

    // Slot 0 of the player's puppies is used. When there is no player, or it yields nothing, a
    // default puppy is built instead.
    if (player) {
        puppy1 = player->getPlayerPuppy(audioPlayer, sceneManager, camera, 0, true, false, &noAnimations);
    }
    if (!puppy1) {
        puppy1.reset(new Puppy(audioPlayer, sceneManager, camera, false, &noAnimations));
    }
    puppy1->addAnimationSequence(HAPPY_ALT);
    puppy1->pushAnimationSequence(HAPPY_ALT, -1, tFixed(-1), 0.0f);
    if (puppy1->pettingButton) {
        // puppyCallback finds the touched puppy through this button's parent.
        puppy1->pettingButton->releaseEvent += new UICallback(this, &FPSTestState::puppyCallback);
    }
    puppy1->setHat("varrow/hats/beanie.VR2");
    sceneRoot->addChild(puppy1);

    PuppyDataMap looks;
    {
        // The JSON file is scoped to this block, so it is released once looks has been filled.
        Zuq::CJSonFile file(System::getPath() + "data/npc_puppies_map.json", 0);
        file.Load();
        looks.load(file.GetRoot());
    }
    // Pointers to the members let one loop fill puppy2 and puppy3 in place. keys[i] chooses each
    // puppy's look from the map.
    boost::shared_ptr<Puppy>* neighbours[2] = {&puppy2, &puppy3};
    const char* const keys[2] = {"cupcake", "buddy"};
    for (int i = 0; i < 2; ++i) {
        boost::shared_ptr<Puppy>& puppy = *neighbours[i];
        puppy.reset(new Puppy(audioPlayer, sceneManager, camera, looks.getPuppyData(keys[i]), true, &noAnimations));
        puppy->addAnimationSequence(HAPPY_ALT);
        puppy->pushAnimationSequence(HAPPY_ALT, -1, tFixed(-1), 0.0f);
        if (puppy->pettingButton) {
            puppy->pettingButton->releaseEvent += new UICallback(this, &FPSTestState::puppyCallback);
        }
        // puppy2 moves 50 units along x and puppy3 moves 100.
        puppy->movePosition(tFixed(50 * (i + 1)), tFixed(0), tFixed(0));
    }
    sceneRoot->addChild(puppy2);
    sceneRoot->addChild(puppy3);

    menuNode.reset(new Node());
    menuNode->worldBound.reset(new BoundingRectangle());
    menuNode->boundCurrent = false;
    // Never culling the menu keeps it drawn whatever its empty rectangle bound says, until button
    // 0x200 toggles it.
    menuNode->cullMode = CullingMode::NEVER;
    // boxes and handlers are parallel arrays. For example, index 2 builds FPS/puppy2_up.png and
    // FPS/puppy2_active.png and wires puppy2CullCallback.
    const char* const boxes[5] = {"scene", "puppy1", "puppy2", "puppy3", "props"};
    void (FPSTestState::*const handlers[5])(bool) = {
        &FPSTestState::sceneCullCallback, &FPSTestState::puppy1CullCallback, &FPSTestState::puppy2CullCallback,
        &FPSTestState::puppy3CullCallback, &FPSTestState::propsCullCallback};
    std::vector<boost::shared_ptr<Checkbox>> checkboxes;
    for (int i = 0; i < 5; ++i) {
        const std::string stem = std::string("FPS/") + boxes[i];
        boost::shared_ptr<Checkbox> box(
            new Checkbox(sceneManager.getSprite(stem + "_up.png", PixelFormat::RGBA4444), SpatialPtr(), SpatialPtr(),
                         sceneManager.getSprite(stem + "_active.png", PixelFormat::RGBA4444), false));
        box->checkEvent += new ToggleCallback(this, handlers[i]);
        checkboxes.push_back(box);
    }
    menuNode->addChild(sceneManager.getSprite("FPS/menu.png", PixelFormat::RGBA4444));
    for (const boost::shared_ptr<Checkbox>& box : checkboxes) {
        menuNode->addChild(box);
    }
    uiRoot->addChild(menuNode);

    // The meter shows mean frame time rather than FPS and refreshes once per second. It uses the
    // state's default font if its own font cannot be loaded.
    FPSMeterPtr meter(new FPSMeter(false, 1.0f, getDefaultFont()));
    meter->movePosition(Vector3<tFixed>(tFixed(0), tFixed(25), tFixed(0)));
    uiRoot->addChild(meter);

    Vector3<tFixed> eye, target, up;
    camera->getLookAt(eye, target, up);
    camera->setLookAt(Vector3<tFixed>(tFixed(0), tFixed::fromRaw(static_cast<int32_t>(0xFF0AC51Fu)), tFixed(75)),
                      Vector3<tFixed>(tFixed(0), tFixed::fromRaw(0x00AA1C29), tFixed::fromRaw(0x001E122D)), up);
    // The frustum uses a 45 field of view, a 4:3 aspect ratio, a near plane of 10 and a far plane
    // of 2500.
    camera->setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(2500));

    uiManager.setActiveUIScene(root, true);

    // The base load runs last, after every node is attached.
    SnorvelGameState::load();
}

void FPSTestState::InitSpots()
{
    // These scene infos are added before makeMarker looks up the "water" and "food" characters.
    sceneManager.addSceneInfo("food");
    sceneManager.addSceneInfo("water");
    propsNode.reset(new Node());

    // A local copy is used so the swaps below leave the static table unchanged.
    std::vector<std::string> files(SPOT_FILES, SPOT_FILES + SPOT_COUNT);
    if (player) {
        // A switch value of 0 swaps the yellow toybox for the aqua one (switch 9) and the red food
        // bowl for the green one (switch 10). Without a player, the defaults stay.
        if (player->microDownloadSwitches[MicroDownloadName::Type(9)] == 0) {
            files[0] = TOYBOX_AQUA;
        }
        if (player->microDownloadSwitches[MicroDownloadName::Type(10)] == 0) {
            files[2] = FOOD_BOWL_GREEN;
        }
    }

    // Rows 0 to 13 are props. Each button stays inside its spot node, so the local handle can be
    // dropped.
    for (int row = 0; row < PROP_COUNT; ++row) {
        boost::shared_ptr<Button> button;
        propsNode->addChild(makeSpot(files[static_cast<size_t>(row)], button));
    }
    propsNode->addChild(
        makeMarker(sceneManager, camera, "water", Vector3<tFixed>(tFixed(340), tFixed(-12), tFixed(5))));
    // Rows 14 to 22 are food bags. userData runs from 0 to 8; for example, row 16
    // (food_bag_heart_03) gets 2. Each bag is never culled and is followed by its own hidden food
    // marker at the same offset.
    for (int row = PROP_COUNT; row < SPOT_COUNT; ++row) {
        boost::shared_ptr<Button> button;
        NodePtr bag = makeSpot(files[static_cast<size_t>(row)], button);
        button->userData = row - PROP_COUNT;
        bag->cullMode = CullingMode::NEVER;
        propsNode->addChild(bag);
        propsNode->addChild(
            makeMarker(sceneManager, camera, "food", Vector3<tFixed>(tFixed(400), tFixed(15), tFixed(0))));
    }
    sceneRoot->addChild(propsNode);
}

void FPSTestState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void FPSTestState::begin()
{
    SnorvelGameState::begin();
}

void FPSTestState::exit()
{
    SnorvelGameState::exit();
}

// Each of the five check-box handlers passes its checked state through setCull. setCull ignores a
// node that is null.
void FPSTestState::sceneCullCallback(bool checked)
{
    setCull(sceneNode, checked);
}

void FPSTestState::propsCullCallback(bool checked)
{
    setCull(propsNode, checked);
}

void FPSTestState::puppy1CullCallback(bool checked)
{
    setCull(puppy1, checked);
}

void FPSTestState::puppy2CullCallback(bool checked)
{
    setCull(puppy2, checked);
}

void FPSTestState::puppy3CullCallback(bool checked)
{
    setCull(puppy3, checked);
}

// The sender is a petting button whose parent is the puppy. typeCast yields null when that parent
// is not a Puppy.
void FPSTestState::puppyCallback(const UIEventArgs& args)
{
    if (!args.sender || !args.sender->parent) {
        return;
    }
    Puppy* puppy = typeCast<Puppy>(args.sender->parent);
    if (!puppy || !puppy->aiController) {
        return;
    }
    // A frozen puppy is freed and goes back to the happy sequence. Any other puppy is frozen,
    // given the NO_COMMAND sequence and stopped.
    if (puppy->aiController->busy == FROZEN) {
        puppy->aiController->busy = 0;
        puppy->pushAnimationSequence(HAPPY_ALT, -1, tFixed(-1), 0.0f);
    } else {
        puppy->aiController->busy = FROZEN;
        puppy->pushAnimationSequence(NO_COMMAND, -1, tFixed(-1), 0.0f);
        puppy->stopAnimation();
    }
}

void FPSTestState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t held = buttons.buttonState;
    if ((held & 0x200) && menuNode) {
        menuNode->cullMode = menuNode->cullMode == CullingMode::NEVER ? CullingMode::ALWAYS : CullingMode::NEVER;
    }
    if (held & 0x100) {
        popGameState();
    }

    // Every step offsets the snapshot rather than the last result. So when several direction bits
    // are held, only the last matching entry in STEPS decides the final eye or target.
    Vector3<tFixed> eyeSnapshot, targetSnapshot, up;
    camera->getLookAt(eyeSnapshot, targetSnapshot, up);
    Vector3<tFixed> eye = eyeSnapshot;
    Vector3<tFixed> target = targetSnapshot;
    const bool moveTarget = (held & 0x10) != 0;
    // When 0x10 and 0x20 are both held, 0x10 wins and only the target moves.
    const bool moveBoth = !moveTarget && (held & 0x20) != 0;
    struct Step {
        uint32_t bit;
        int axis; // 0 x, 1 y, 2 z
        int delta;
    };
    // Each entry maps a button bit to an axis and a delta: 0x1 is z+10, 0x2 is z−10, 0x8 is x−10,
    // 0x4 is x+10, 0x40 is y+10 and 0x80 is y−10.
    static const Step STEPS[6] = {{0x1, 2, 10}, {0x2, 2, -10}, {0x8, 0, -10},
                                  {0x4, 0, 10}, {0x40, 1, 10}, {0x80, 1, -10}};
    for (const Step& step : STEPS) {
        // When moving eye and target together, y steps are skipped, so 0x20 with 0x40 held moves
        // nothing.
        if (!(held & step.bit) || (moveBoth && step.axis == 1)) {
            continue;
        }
        Vector3<tFixed> offset;
        (step.axis == 0 ? offset.x : step.axis == 1 ? offset.y : offset.z) = tFixed(step.delta);
        if (moveTarget) {
            target = targetSnapshot + offset;
        } else if (moveBoth) {
            eye = eyeSnapshot + offset;
            target = targetSnapshot + offset;
        } else {
            eye = eyeSnapshot + offset;
        }
        camera->setLookAt(eye, target, up);
    }
}

} // namespace Tolvane
