// Skin, shirt, eyes, hats, glasses, toys and the ear rules of the puppy.

#include "Puppy/Puppy.h"

#include "Puppy/PuppyEyesController.h"
#include "Puppy/ShirtPainter.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <algorithm>
#include <cmath>

namespace Tolvane {

namespace {

// Loaded by setEyeUVs only to borrow the first texture-coordinate set of its mesh.
const char* const EYE_MODEL = "varrow/eyetest.VR2";
const char* const HAT_EARS_MODEL = "varrow/hats/ears_floppy_hats.VR2";
// Compared with earsFileStem. These two stems read the longEars column of EAR_RULES, and every
// other stem reads otherEars.
const char* const LONG_EARS = "varrow/husky/ears_long";
const char* const FLOPPY_EARS = "varrow/husky/ears_floppy";

// Raw caps for copied eye coordinates: a raw u above 0x3FFF, or a raw v above 0x1FFF, is written
// as 1 instead of being copied.
const int32_t EYE_U_LIMIT = 0x3FFF;
const int32_t EYE_V_LIMIT = 0x1FFF;

// One hat keyword and the ear states it sets. State 2 hides the puppy's ears and adds the hat-ear
// model, 1 shows the puppy's ears, and 0 hides all ears.
struct EarRule {
    const char* keyword;
    int longEars;
    int otherEars;
};

// First keyword found decides.
const EarRule EAR_RULES[] = {
    {"cowboy", 2, 0}, {"pirate", 2, 0}, {"baseball", 2, 0}, {"tiara", 1, 1},  {"nurses", 2, 0}, {"insect", 1, 1},
    {"cub", 2, 0},    {"bowler", 2, 0}, {"top", 2, 0},      {"sailor", 2, 0}, {"bunny", 1, 1},  {"fedora", 2, 0},
    {"beanie", 2, 0}, {"sun", 2, 0},    {"beret", 2, 0},    {"toupee", 0, 0}, {"wig", 0, 0},    {"chefs", 2, 0},
    {"crown", 2, 0},  {"flower", 2, 0}, {"pin", 2, 0},      {"show", 1, 1},   {"hide", 0, 0},
};

// A quarter turn about Z: w = cos 45 degrees, z = sin 45 degrees, truncated.
Quaternion<tFixed> quarterTurnAboutZ()
{
    const double angle = std::acos(-1.0) / 4.0;
    return Quaternion<tFixed>(tFixed::fromRaw(static_cast<int32_t>(std::cos(angle) * 65536.0)), tFixed(0), tFixed(0),
                              tFixed::fromRaw(static_cast<int32_t>(std::sin(angle) * 65536.0)));
}

// The product of the axis-angle turns (X, 0), (Y, 0), (Z, 90).
Quaternion<tFixed> axisProductQuarterTurn()
{
    const Quaternion<tFixed> x(Vector3<tFixed>(tFixed(1), tFixed(0), tFixed(0)), tFixed(0));
    const Quaternion<tFixed> y(Vector3<tFixed>(tFixed(0), tFixed(1), tFixed(0)), tFixed(0));
    const Quaternion<tFixed> z(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)), tFixed(90));
    return x * y * z;
}

void removeSlot(const NodePtr& node, int slot)
{
    if (node && node->getChild(slot)) {
        node->setChild(SpatialPtr(), slot);
    }
}

} // namespace

void Puppy::setPartTextures(const TexturePtr& texture)
{
    for (const DeformingMeshPtr& mesh : {bodyMesh, earsMesh, tailMesh}) {
        if (mesh) {
            mesh->setTexture(texture, 0);
        }
    }
}

// Returns the puppy's private skin copy. It is made from the body's shown texture on first use, or
// after the body was given another texture, and is null when the body has none. Later calls return
// the same copy, so painting it changes what body, ears and tail all show.
TexturePtr Puppy::ownSkin()
{
    if (!bodyMesh || !bodyMesh->textures[0]) {
        return TexturePtr();
    }
    const TexturePtr shown = bodyMesh->textures[0];
    if (shown != paintedSkin) {
        // A texture the puppy was given (shared through the texture cache) is never painted.
        paintedSkin = shown->copy();
        paintedSkin->minFilter = shown->minFilter;
        paintedSkin->magFilter = shown->magFilter;
        paintedSkin->wrapS = shown->wrapS;
        paintedSkin->wrapT = shown->wrapT;
        paintedSkin->wrapR = shown->wrapR;
        setPartTextures(paintedSkin);
    }
    return paintedSkin;
}

// Keeps two copies of the given skin. paintedSkin is shown on all parts and painted by shirts.
// skinCopy stays unpainted and is what shirts, shirt removal and hat ears read. A null skin
// changes nothing.
void Puppy::setSkinTexture(TexturePtr skin)
{
    if (!skin) {
        return;
    }
    // The caller's texture is changed too, before copying, so skinCopy also carries filter 1.
    skin->minFilter = 1;
    skin->magFilter = 1;
    paintedSkin = skin->copy();
    paintedSkin->minFilter = 1;
    paintedSkin->magFilter = 1;
    paintedSkin->wrapS = skin->wrapS;
    paintedSkin->wrapT = skin->wrapT;
    paintedSkin->wrapR = skin->wrapR;
    setPartTextures(paintedSkin);
    skinCopy = skin->copy();
}

// Needs setSkinTexture first: without skinCopy nothing happens and shirtOn keeps its value. The
// shirt is painted over the owned copy, never the given texture, and that copy is put back on the
// body.
void Puppy::setShirt(TexturePtr shirt)
{
    if (!shirt || !bodyMesh || !bodyMesh->textures[0] || !skinCopy) {
        return;
    }
    const TexturePtr target = ownSkin();
    ShirtPainter::paint(*target, *shirt, *skinCopy);
    bodyMesh->setTexture(target, 0);
    shirtOn = true;
}

void Puppy::removeShirt()
{
    if (!bodyMesh) {
        return;
    }
    if (bodyMesh->textures[0] && skinCopy) {
        const TexturePtr target = ownSkin();
        ShirtPainter::restore(*target, *skinCopy);
    }
    // Cleared even when there was no skin to restore, but not when the body is missing.
    shirtOn = false;
}

// Reloads the eye model on every call, and the loaded mesh lives only for this call. Does nothing
// if the body, its buffer, the file or the eye buffer is missing.
void Puppy::setEyeUVs()
{
    if (!bodyMesh || !bodyMesh->vertexBuffer) {
        return;
    }
    boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile(EYE_MODEL);
    if (!file) {
        return;
    }
    DeformingMesh eyes(file, "");
    if (!eyes.vertexBuffer) {
        return;
    }
    copyEyeUVs(*bodyMesh->vertexBuffer, *eyes.vertexBuffer);
}

void Puppy::copyEyeUVs(VertexBuffer& body, const VertexBuffer& eyes)
{
    const tFixed* from = eyes.getTextureCoordinates(0);
    tFixed* to = body.getTextureCoordinates(1);
    if (from == nullptr || to == nullptr || from == to) {
        return;
    }
    // Only the vertices both models have.
    const int32_t count = std::min(body.vertexCount, eyes.vertexCount);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t u = from[2 * i].raw();
        const int32_t v = from[2 * i + 1].raw();
        // Example: raw u 0x5000 exceeds 0x3FFF and is written as 1, while raw u 0x2000 is copied
        // unchanged.
        to[2 * i] = u > EYE_U_LIMIT ? tFixed(1) : tFixed::fromRaw(u);
        to[2 * i + 1] = v > EYE_V_LIMIT ? tFixed(1) : tFixed::fromRaw(v);
    }
    body.dataChanged = true;
}

// Puts the eye sheet in texture unit 1 with wrapping set to 0. It keeps one eye controller,
// attached to whichever body mesh is current.
void Puppy::setEyesTexture(TexturePtr eyes)
{
    if (!bodyMesh || !eyes) {
        return;
    }
    eyes->wrapS = 0;
    eyes->wrapT = 0;
    eyes->wrapR = 0;
    bodyMesh->setTexture(eyes, 1);
    // A new controller starts with frame 0, NORMAL and zero applied offsets, so attaching it
    // shifts nothing.
    if (!eyesController) {
        eyesController.reset(new PuppyEyesController());
        bodyMesh->addController(eyesController);
    } else if (eyesController->getObject() != bodyMesh.get()) {
        // A new body: its coordinates carry no offsets yet.
        if (eyesController->getObject() != nullptr) {
            eyesController->getObject()->removeController(eyesController);
        }
        eyesController->appliedU = tFixed(0);
        eyesController->appliedV = tFixed(0);
        bodyMesh->addController(eyesController);
        // Since the applied offsets were just zeroed, this shifts the new body by the full current
        // frame and emotion offsets.
        eyesController->updateEyeUVs();
    }
}

void Puppy::setEyeMood(PuppyEyeEmotions::Type emotion)
{
    if (eyesController) {
        eyesController->setEmotion(emotion);
    }
}

void Puppy::closeEyes(bool closed)
{
    if (eyesController) {
        eyesController->closeEyes(closed);
    }
}

DeformingMeshPtr Puppy::loadItem(const std::string& file)
{
    boost::shared_ptr<varrow_file> model = varrow_helper::openSceneFile(file);
    if (!model) {
        return DeformingMeshPtr();
    }
    return DeformingMeshPtr(new DeformingMesh(model, ""));
}

void Puppy::setHat(const std::string& file)
{
    if (!hatNode) {
        return;
    }
    DeformingMeshPtr hat = loadItem(file);
    if (!hat) {
        return;
    }
    // The path becomes the hat's name, which changeEars matches against the EAR_RULES keywords.
    hat->name = file;
    setHat(hat);
}

void Puppy::setHat(SpatialPtr hat)
{
    if (!hat || !hatNode) {
        return;
    }
    hat->setRotation(quarterTurnAboutZ());
    hatNode->setChild(hat, 0);
    if (earsMesh) {
        changeEars(hat);
    }
}

void Puppy::removeHat()
{
    if (hatNode) {
        // This also clears the hat ears in slot 1, which is why the puppy's own ears are shown
        // again.
        hatNode->removeAllChildren();
    }
    setShown(earsMesh, true);
}

bool Puppy::hasHat() const
{
    return hatNode && hatNode->getChild(0);
}

void Puppy::setGlasses(const std::string& file)
{
    if (!glassesNode) {
        return;
    }
    DeformingMeshPtr glasses = loadItem(file);
    if (glasses) {
        setGlasses(glasses);
    }
}

void Puppy::setGlasses(SpatialPtr glasses)
{
    if (!glasses || !glassesNode) {
        return;
    }
    glasses->setRotation(axisProductQuarterTurn());
    glassesNode->setChild(glasses, 0);
}

void Puppy::removeGlasses()
{
    if (glassesNode) {
        glassesNode->removeAllChildren();
    }
}

bool Puppy::hasGlasses() const
{
    return glassesNode && glassesNode->getChild(0);
}

void Puppy::setToy(const std::string& file)
{
    if (!toyNode) {
        return;
    }
    DeformingMeshPtr toy = loadItem(file);
    if (toy) {
        setToy(toy);
    }
}

void Puppy::setToy(SpatialPtr toy)
{
    if (!toy || !toyNode) {
        return;
    }
    if (Node* parent = typeCast<Node>(toy->parent)) {
        parent->removeChild(toy);
    }
    // An identity local transform puts the toy at the toy node's origin, and its world transform
    // is marked stale so it is recomputed.
    toy->localTransform.makeIdentity();
    toy->setWorldCurrent(false);
    toyNode->setChild(toy, 0);
}

// Moves the held toy under newParent without moving it in the world. When newParent is null, the
// toy is only removed.
void Puppy::detachToy(NodePtr newParent)
{
    if (!toyNode) {
        return;
    }
    const SpatialPtr toy = toyNode->getChild(0);
    if (!toy) {
        return;
    }
    toyNode->removeChild(toy);
    if (newParent) {
        // Local transform = inverse(parent world) * toy world. This keeps the toy's world
        // placement as it was while it was held.
        toy->localTransform = newParent->worldTransform.getInverse() * toy->worldTransform;
        toy->setWorldCurrent(false);
        newParent->addChild(toy);
    }
}

bool Puppy::hasToy() const
{
    return toyNode && toyNode->getChild(0);
}

void Puppy::getEarStateForHat(const std::string& name, int& longEarsState, int& otherEarsState)
{
    // Table order, not position in the name, decides. For example, "pirate_show" hits "pirate"
    // before "show" and gives {2, 0}.
    for (const EarRule& rule : EAR_RULES) {
        if (name.find(rule.keyword) != std::string::npos) {
            longEarsState = rule.longEars;
            otherEarsState = rule.otherEars;
            return;
        }
    }
    Debug::assertion(false, "unrecognized hat name");
}

void Puppy::changeEars(SpatialPtr hat)
{
    if (!hat || !hatNode) {
        return;
    }
    // -1 is in no rule. When no keyword matches, the switch default and the otherState test both
    // leave the ears as they are.
    int longState = -1;
    int otherState = -1;
    // A nameless hat (from a look record) matches no keyword and leaves the ears alone.
    getEarStateForHat(hat->name, longState, otherState);
    if (earsFileStem == LONG_EARS || earsFileStem == FLOPPY_EARS) {
        switch (longState) {
        // Example: a "cowboy" hat on long ears hides the puppy's ears and shows the hat-ear model
        // in slot 1 with the unpainted skin. If that model fails to load, slot 1 is emptied and no
        // ears show.
        case 2: {
            setShown(earsMesh, false);
            DeformingMeshPtr hatEars = loadItem(HAT_EARS_MODEL);
            if (hatEars) {
                hatEars->setRotation(axisProductQuarterTurn());
                hatEars->movePosition(Vector3<tFixed>(tFixed(0.5), tFixed(2.5), tFixed(-6.5)));
                if (skinCopy) {
                    hatEars->setTexture(skinCopy, 0);
                }
                hatNode->setChild(hatEars, 1);
            } else {
                removeSlot(hatNode, 1);
            }
            break;
        }
        case 1:
            removeSlot(hatNode, 1);
            setShown(earsMesh, true);
            break;
        case 0:
            removeSlot(hatNode, 1);
            setShown(earsMesh, false);
            break;
        default:
            break;
        }
    } else if (otherState == 0 || otherState == 1) {
        removeSlot(hatNode, 1);
        setShown(earsMesh, otherState == 1);
    }
}

} // namespace Tolvane
