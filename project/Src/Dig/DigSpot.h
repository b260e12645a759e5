#ifndef SNORVEL_DIGSPOT_H
#define SNORVEL_DIGSPOT_H

#include "Dig/RewardType.h"
#include "Progress/CollectibleType.h"

#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/Button.h>

#include <boost/shared_ptr.hpp>

#include <string>

namespace Tolvane {

class DigSpot;
typedef boost::shared_ptr<DigSpot> DigSpotPtr;

// One mound of a dig: the mound model (child slot 0), the ring model (slot 1) and
// an invisible touch button (slot 2) whose bound is the mound mesh's own bound
// object, so the mound alone is the touch area.  Owners add further children from
// slot 3 on.  The button's press, release and roll-off events are the mound's
// touch events; the sender's parent is the mound.
//
// Every setMound / setRing builds a new button: handlers are added after
// construction and again after any later mesh change.
class DigSpot : public Node {
    TOLVANE_RTTI(DigSpot, Node)
public:
    static const char* const MOUND_FILE;
    static const char* const RING_FILE;

    // A mound holding `collectible` (40 none) and `reward` (15 nothing), not dug.
    DigSpot(CollectibleType::Type collectible, RewardType::Type reward);
    // A mound holding nothing (40, 15).
    DigSpot();
    ~DigSpot() override;

    DigSpot(const DigSpot&) = delete;
    DigSpot& operator=(const DigSpot&) = delete;

    // The file's first model into slot 0 at the origin, then a new button.
    void setMound(const std::string& path);
    // The file's first model into slot 1 at the origin, then a new button.
    void setRing(const std::string& path);
    // A new geometry-less button in slot 2, sharing the mound's bound object.
    void initialize();
    // The reveal has started: the mound is dug for good.
    void arriveCallback();

    ButtonPtr button;
    DeformingMeshPtr mound;
    DeformingMeshPtr ring;
    CollectibleType::Type collectible;
    RewardType::Type reward;
    bool dug;

    enum Slot { MOUND_SLOT = 0, RING_SLOT = 1, BUTTON_SLOT = 2 };

private:
    DeformingMeshPtr loadMesh(const std::string& path, int slot);
};

} // namespace Tolvane

#endif
