#ifndef SNORVEL_PUPPYGOD_H
#define SNORVEL_PUPPYGOD_H

#include "Behaviour/ObstacleInfo.h"
#include "Behaviour/PuppyActor.h"

#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Node.h>

#include <tFixed.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class HouseLife;
class SceneManager;

// The puppies of one location: their list, the obstacles, overlap resolution,
// approach points and a developer collision grid; in the house also the puppies'
// life of their own (update).  Only the puppies' collision markers hang under this
// node; the puppies stay in the location's scene.
class PuppyGod : public Node {
public:
    PuppyGod();
    ~PuppyGod() override;

    void addPuppy(PuppyActorPtr puppy, SceneManager& scenes);
    void removePuppy(PuppyActorPtr puppy);
    void clearAllPuppies();
    // Empty past the end.
    PuppyActorPtr getPuppy(const unsigned int& index) const;

    // A name already listed changes nothing.
    void addObstacle(const std::string& name, const Vector2<tFixed>& centre, const tFixed& radius);
    void removeObstacle(const std::string& name);

    tFixed getPuppyCollisionRadius(const PuppyActor* puppy) const;
    // True when the puppy overlaps another puppy or an obstacle; corrected gets
    // where it should stand (its own x, y when nothing overlaps).
    bool handleCollisions_Radius(PuppyActor* puppy, Vector2<tFixed>& corrected);
    Vector2<tFixed> puppyCollidedWithObstacle(PuppyActor* puppy, const ObstacleInfo& obstacle,
                                              const tFixed& distanceSquared);
    // Places and shows the collision markers of puppies close to another.
    void handleCollisions_Radius();

    // The point at distance from target on the side of from; z 0.
    Vector3<tFixed> getSafeApproachLoc(Vector3<tFixed> from, Vector3<tFixed> target, tFixed distance) const;

    // Developer collision grid (40-unit cells, origin at its centre).
    void createCollisionGrid(const int& columns, const int& rows, const Vector2<short>& origin);
    bool isGridIDValid(const int& row, const int& column) const;
    void markGridPosition(const Vector3<tFixed>& position, const short& id);
    void handleCollisions_Grid();
    void printCollisionGrid() const;
    // The cell of a position (not range-checked).
    void getGridCell(const Vector3<tFixed>& position, int& row, int& column) const;

    // The house's frame: play scenes between two puppies in play mode, idle
    // wandering, toy play and bringing puppies back into view.  Nothing without a
    // house.
    void update(unsigned int& now);

    // y of the line wandering and returning puppies are sent to.
    static const tFixed PLAYER_Y;

    static const int32_t PUSH_OUT_MARGIN_RAW = 15 << 16;
    static const int32_t MIN_DISTANCE_SQUARED_RAW = 656;
    static const int32_t GRID_CELL = 40;

    std::vector<PuppyActorPtr> puppies;
    std::vector<ObstacleInfo> obstacles;
    std::vector<int32_t> viewPuppies;
    std::vector<uint32_t> idleTimers;
    uint32_t sceneTime;
    int32_t primaryPuppy;
    int32_t secondaryPuppy;
    int32_t sceneStep;
    int32_t scene;
    bool gridFirstPass;
    Vector2<short> gridOrigin;
    int32_t gridColumns;
    int32_t gridRows;
    std::vector<std::vector<uint16_t>> collisionGrid;
    std::vector<uint16_t> puppyGridRows;
    std::vector<uint16_t> puppyGridColumns;
    // The house while the puppies are in it (not owned); null elsewhere.
    HouseLife* house;

private:
    void playSceneStep(uint32_t now);
    void performSceneStep(uint32_t now);
    void endScene(uint32_t now);
    void idleBehaviour(uint32_t now);
    bool puppyIdle(std::size_t index) const;
    // A scene puppy's brain switches (random idles and mood effects).
    void setScenePuppyFree(int32_t index, bool free);
    void runTo(int32_t index, const Vector3<tFixed>* points, std::size_t count);
    void lookAt(int32_t index, const Vector3<tFixed>& point);
    void command(int32_t index, int sequence);

    // Reused for the run paths handed to the brains.
    std::vector<Vector3<tFixed>> scratchPath;
};

typedef boost::shared_ptr<PuppyGod> PuppyGodPtr;

} // namespace Tolvane

#endif
