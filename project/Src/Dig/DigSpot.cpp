/*
 * Builds one dig mound: it loads the mound and ring models into their child slots and, after each
 * load, replaces the touch button in slot 2 with a new one that takes the mound's world bound. The
 * owner reads dug, collectible and reward, and calls arriveCallback once the reveal starts.
 */
#include "Dig/DigSpot.h"

#include <Tolvane/Scene/VarrowHelper.h>

namespace Tolvane {

const char* const DigSpot::MOUND_FILE = "varrow/digspot/digspot_mound.VR2";
const char* const DigSpot::RING_FILE = "varrow/digspot/digspot_ring.VR2";

DigSpot::DigSpot(CollectibleType::Type collectible, RewardType::Type reward)
    : collectible(collectible), reward(reward), dug(false)
{
    setMound(MOUND_FILE);
    // The ring load builds a second button that replaces the first, so handlers can only be
    // attached after construction.
    setRing(RING_FILE);
}

DigSpot::DigSpot() : DigSpot(CollectibleType::NONE, RewardType::NOTHING) {}

DigSpot::~DigSpot()
{
    ring.reset();
    mound.reset();
    button.reset();
}

DeformingMeshPtr DigSpot::loadMesh(const std::string& path, int slot)
{
    DeformingMeshPtr mesh(new DeformingMesh(varrow_helper::openSceneFile(path), ""));
    setChild(mesh, slot);
    return mesh;
}

void DigSpot::setMound(const std::string& path)
{
    mound = loadMesh(path, MOUND_SLOT);
    initialize();
}

void DigSpot::setRing(const std::string& path)
{
    ring = loadMesh(path, RING_SLOT);
    initialize();
}

void DigSpot::initialize()
{
    button.reset(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    if (mound) {
        button->worldBound = mound->worldBound;
    }
    setChild(button, BUTTON_SLOT);
}

void DigSpot::arriveCallback()
{
    dug = true;
}

} // namespace Tolvane
