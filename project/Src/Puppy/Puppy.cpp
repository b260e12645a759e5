/*
 * Assembles the 3D puppy from model files. setPart loads a body, ears or tail mesh and either
 * moves the part's existing animation controller onto it, releasing its playing controls and
 * clips, or makes a new one. setBody then calls initialize, which rebuilds the petting button and
 * derives the hat, glasses and toy attachment nodes from the new body's head and jaw bones. Both
 * constructors make the brain first and the waypoint path last; the look constructor dresses the
 * puppy in between. Body animation events reach listeners through onBodyEvent, whose delegate is
 * registered once and removed in the destructor.
 */
#include "Puppy/Puppy.h"

#include "Behaviour/BezierPath.h"
#include "Behaviour/PuppyAIController.h"
#include "Puppy/PuppyData.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Transform.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <algorithm>

namespace Tolvane {

namespace {

// cos and sin of 45 degrees in 16.16, truncated.
const int32_t HALF_TURN_COS = 46341;
const int32_t HALF_TURN_SIN = 46340;

// Raw 16.16 scale for small puppies: 52428 / 65536 is just under 0.8.
const int32_t SMALL_SCALE_RAW = 52428;

// An attachment offset: rotate, then translate, in the bone's space.
Matrix<tFixed> attachmentOffset(const Quaternion<tFixed>& rotation, double x, double y, double z)
{
    Transform offset;
    offset.setPosition(Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(z)));
    offset.setRotation(rotation);
    offset.updateTransformMatrix();
    return offset.matrix;
}

// The path up to its last ".", or the whole path.
std::string fileStem(const std::string& file)
{
    // Only the last dot counts, and a dot in a folder name counts too: "ears.v.VR2" gives
    // "ears.v", while "a.b/ears" gives "a".
    const std::string::size_type dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace

// Order matters: the brain exists before setBody so a newly made body controller gets the brain's
// idle callback; the body comes before hat and glasses because initialize makes their nodes; clips
// load only after the parts, since addPartAnimation skips a part with no controller. The camera
// argument is unused.
Puppy::Puppy(AudioPlayer* audio, SceneManager& scenes, boost::shared_ptr<Camera>, const PuppyData& look, bool moodIdles,
             std::vector<PuppyAnimSeqType>* idleList)
    : size(MED), shirtOn(false), playingAnimations(false), pettingEnabled(false), inPlayScene(false),
      lookAtCamera(false)
{
    makeBrain(audio);
    if (!look.name.empty()) {
        name = look.name;
    }
    if (!look.body.empty()) {
        setBody(look.body);
    }
    if (!look.ears.empty()) {
        setEars(look.ears);
    }
    if (!look.tail.empty()) {
        setTail(look.tail);
    }
    if (!look.skin.empty()) {
        setSkinTexture(scenes.getTexture(look.skin));
    }
    if (!look.eyes.empty()) {
        setEyesTexture(scenes.getTexture(look.eyes));
    }
    // An unknown size word asserts and leaves size at MED.
    if (!look.size.empty()) {
        setSize(look.size);
    }
    // The hat and glasses need the attachment nodes, which only a body brings.
    if (!look.hat.empty() && hatNode) {
        DeformingMeshPtr hat(new DeformingMesh(varrow_helper::openSceneFile(look.hat), ""));
        // The mesh took its model's name; a look's hat has none, so it leaves the ears as they are.
        hat->name.clear();
        setHat(hat);
    }
    if (!look.glasses.empty() && glassesNode) {
        DeformingMeshPtr glasses(new DeformingMesh(varrow_helper::openSceneFile(look.glasses), ""));
        setGlasses(glasses);
    }
    if (!look.shirt.empty()) {
        // Set after the skin, because the shirt is painted into the puppy's own skin copy.
        setShirt(scenes.getTexture(look.shirt));
    }
    // fillIdleLists chooses the idle sequences; initIdlesList then loads every clip the brain may
    // push, which needs the part controllers made above.
    fillIdleLists(moodIdles, idleList);
    initIdlesList();
    makePath(scenes);
}

// Makes no parts and loads no clips; until setBody, setEars and setTail run, every push or add on
// a part does nothing because its controller is null.
Puppy::Puppy(AudioPlayer* audio, SceneManager& scenes, boost::shared_ptr<Camera>, bool moodIdles,
             std::vector<PuppyAnimSeqType>* idleList)
    : size(MED), shirtOn(false), playingAnimations(false), pettingEnabled(false), inPlayScene(false),
      lookAtCamera(false)
{
    makeBrain(audio);
    fillIdleLists(moodIdles, idleList);
    makePath(scenes);
}

Puppy::~Puppy()
{
    releasePettingButton();
    // The body controller may outlive the puppy on a mesh held elsewhere.
    if (bodyController && bodyEventDelegate) {
        auto& list = bodyController->animationEvent.delegates;
        // Erase-remove drops this puppy's delegate, matched by pointer, so the controller will not
        // call onBodyEvent on a destroyed puppy.
        list.erase(std::remove(list.begin(), list.end(), bodyEventDelegate), list.end());
    }
}

void Puppy::makeBrain(AudioPlayer* audio)
{
    aiController.reset(new PuppyAIController(this, audio));
    addController(aiController);
    // moodIdle starts as the idle sequence for the brain's current mood.
    moodIdle = PuppyAIController::getIdleForMood(aiController->mood);
}

void Puppy::makePath(SceneManager& scenes)
{
    bezierPath.reset(new BezierPath());
    bezierPath->loadMarkers(scenes, 0);
}

void Puppy::releaseControls(DeformMeshController& controller)
{
    // The playing controls belong to the previous mesh's model, which may go at once;
    // the top entry starts again on the new mesh (or pops if its clip is not added).
    VarrowFreeControl(controller.incomingControl);
    VarrowFreeControl(controller.currentControl);
    // Nulled after freeing so isBodyCrossFading reports false and nothing refers to the freed
    // controls.
    controller.incomingControl = nullptr;
    controller.currentControl = nullptr;
    controller.crossFadeArmed = false;
    controller.lastLoopIndex = 0;
    controller.pending = true;
}

bool Puppy::setPart(const std::string& file, DeformingMeshPtr& mesh, DeformMeshControllerPtr& controller, int slot)
{
    // Holds the old mesh alive until the controller has been removed from it, even though mesh is
    // replaced on the next line.
    const DeformingMeshPtr previous = mesh;
    mesh.reset(new DeformingMesh(varrow_helper::openSceneFile(file), ""));
    // Slot 0 is the body: its eye coordinates are rebuilt from the eye model once the new body
    // mesh is in place.
    if (slot == 0) {
        setEyeUVs();
    }
    bool made = false;
    // A kept controller loses all its clips, so after a part change the clips must be added again
    // before they can be pushed.
    if (controller) {
        if (previous) {
            previous->removeController(controller);
        }
        releaseControls(*controller);
        controller->removeAllAnimations();
    } else {
        // A first controller is created already playing; made tells setBody to register its event
        // delegate only this once.
        controller.reset(new DeformMeshController(1000));
        controller->play();
        made = true;
    }
    mesh->addController(controller);
    return made;
}

void Puppy::setBody(const std::string& file)
{
    const bool made = setPart(file, bodyMesh, bodyController, 0);
    // The brain listens on the puppy; the puppy listens on the body controller, once.
    if (made) {
        bodyEventDelegate.reset(
            new Event<void, const DeformMeshController::DeformMeshEventArgs&>::MethodDelegate<Puppy>(
                this, &Puppy::onBodyEvent));
        bodyController->animationEvent += bodyEventDelegate;
        if (aiController) {
            aiController->setIdleCallback();
        }
    }
    // Slot 0 takes the new mesh; initialize then rebuilds the button and attachment nodes from it,
    // replacing those of the previous body.
    setChild(bodyMesh, 0);
    initialize();
}

void Puppy::setEars(const std::string& file)
{
    setPart(file, earsMesh, earsController, 1);
    setChild(earsMesh, 1);
    // The stem names the ears' clip files (stem_clip.VR2), so it must change with the model;
    // "ears.VR2" gives "ears".
    earsFileStem = fileStem(file);
    // A hat already worn has its ear state applied again to the new ears.
    if (hatNode && hatNode->getChild(0)) {
        changeEars(hatNode->getChild(0));
    }
}

void Puppy::setTail(const std::string& file)
{
    setPart(file, tailMesh, tailController, 2);
    setChild(tailMesh, 2);
    // Tail clip paths are built from this stem, as with the ears.
    tailFileStem = fileStem(file);
}

void Puppy::initialize()
{
    releasePettingButton();
    // The old button's handlers were released above; with pettingEnabled set they are connected
    // again to this new button.
    pettingButton.reset(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    if (pettingEnabled) {
        connectPettingButton(); // a new body keeps petting on
    }
    if (bodyMesh) {
        // The same object: the button is picked by the body's bound as it moves.
        pettingButton->worldBound = bodyMesh->worldBound;
    }
    // The button takes slot 6 even without a body; everything after this needs one.
    setChild(pettingButton, 6);
    if (!bodyMesh) {
        return;
    }
    if (bodyMesh->textures[0]) {
        // The clean copy of the unit-0 skin, kept so a painted shirt can be taken off again.
        skinCopy = bodyMesh->textures[0]->copy();
    }
    const tFixed c = tFixed::fromRaw(HALF_TURN_COS);
    const tFixed s = tFixed::fromRaw(HALF_TURN_SIN);
    // Hat and glasses share the rotation named for negative X, the toy the one for positive Y.
    const Quaternion<tFixed> aboutXNegative(c, -s, tFixed(0), tFixed(0));
    const Quaternion<tFixed> aboutYPositive(c, tFixed(0), s, tFixed(0));
    // Hat and glasses hang from the same head bone with different offsets; a body without that
    // bone leaves the node null, and nothing can be worn there.
    hatNode = bodyMesh->getAttachmentNode("dog_bone_head", attachmentOffset(aboutXNegative, 5.0, 14.5, 0.0));
    if (hatNode) {
        setChild(hatNode, 3);
    }
    glassesNode = bodyMesh->getAttachmentNode("dog_bone_head", attachmentOffset(aboutXNegative, 12.0, 7.0, -0.5));
    if (glassesNode) {
        setChild(glassesNode, 4);
    }
    // The toy follows the jaw bone, so it moves with the mouth.
    toyNode = bodyMesh->getAttachmentNode("dog_bone_jaw", attachmentOffset(aboutYPositive, 4.0, 0.0, 0.0));
    if (toyNode) {
        setChild(toyNode, 5);
    }
}

void Puppy::setSize(PuppySize newSize)
{
    size = newSize;
    if (newSize == SMALL) {
        // SMALL gets about 0.8 (52428 / 65536); MED and LARGE both get 1.0.
        setUniformScale(tFixed::fromRaw(SMALL_SCALE_RAW));
    } else if (newSize == MED || newSize == LARGE) {
        setUniformScale(tFixed(1));
    }
}

void Puppy::setSize(const std::string& word)
{
    if (word == "small") {
        setSize(SMALL);
    } else if (word == "med") {
        setSize(MED);
    } else if (word == "large") {
        setSize(LARGE);
    } else {
        // After the assertion the size stays as it was.
        Debug::assertion(false, "incorrect size string: " + word);
    }
}

int Puppy::getSize() const
{
    return size;
}

void Puppy::setPosition(const Vector3<tFixed>& position)
{
    // Spatial places the puppy; the collision marker, when present, gets the same absolute
    // position.
    Spatial::setPosition(position);
    if (collisionMarker) {
        collisionMarker->setPosition(position);
    }
}

void Puppy::setPosition(tFixed x, tFixed y, tFixed z)
{
    // Routed through the virtual vector overload, so the marker follows and a derived override
    // applies.
    setPosition(Vector3<tFixed>(x, y, z));
}

void Puppy::movePosition(const Vector3<tFixed>& step)
{
    // The marker moves by the same step, so any offset between it and the puppy is kept.
    Spatial::movePosition(step);
    if (collisionMarker) {
        collisionMarker->movePosition(step);
    }
}

void Puppy::movePosition(tFixed x, tFixed y, tFixed z)
{
    movePosition(Vector3<tFixed>(x, y, z));
}

// Leaves the collision marker as it is.
void Puppy::loadCollisionMarker(SceneManager&) {}

int Puppy::getBodyAnimationCount() const
{
    // Depth of the body's animation stack; 0 without a body.
    return bodyController ? static_cast<int>(bodyController->stack.size()) : 0;
}

std::string Puppy::getBodyTopClipName() const
{
    const DeformMeshController::AniStruct* top = bodyController ? bodyController->top() : nullptr;
    // Empty when there is no body or its stack is empty.
    return top != nullptr ? top->name : std::string();
}

bool Puppy::isBodyCrossFading() const
{
    // A non-null incoming control is taken as a cross-fade; releaseControls clears it on a part
    // change.
    return bodyController && bodyController->incomingControl != nullptr;
}

void Puppy::onBodyEvent(const DeformMeshController::DeformMeshEventArgs& args)
{
    // Only the event type is forwarded, as an int32, so listeners need not know the controller.
    const PuppyBodyEventArgs forwarded{static_cast<int32_t>(args.type)};
    bodyAnimationEvent(forwarded);
}

} // namespace Tolvane
