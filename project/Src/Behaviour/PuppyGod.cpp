/*
 * Keeps a location's puppies in a list that runs index for index with idleTimers, puppyGridRows
 * and puppyGridColumns, plus a list of named circular obstacles. handleCollisions_Radius tests one
 * puppy against every other puppy and then every obstacle. Each test works from the position
 * corrected by the tests before it. A grid of 16-bit cells marks each puppy by its index bit and
 * is printed to stdout when a puppy changes cell.
 */
#include "Behaviour/PuppyGod.h"

#include <Tolvane/Mathematics/SafeMath.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace Tolvane {

namespace {

// Only x and y of the local translation are used; z is dropped.
Vector2<tFixed> groundPosition(const Spatial* s)
{
    return Vector2<tFixed>(s->localTransform.translation.x, s->localTransform.translation.y);
}

tFixed radiusForSize(int size)
{
    // Sizes 0 and 1 give 8 and size 2 gives 12; every other size, negative ones included, gives
    // 15.
    tFixed r(15);
    if (size == 0 || size == 1) {
        r = tFixed(8);
    } else if (size == 2) {
        r = tFixed(12);
    }
    return r;
}

} // namespace

PuppyGod::PuppyGod()
    : sceneTime(0), primaryPuppy(-1), secondaryPuppy(-1), sceneStep(0), scene(0), gridFirstPass(true), gridOrigin(0, 0),
      gridColumns(0), gridRows(0), house(nullptr)
{
}

PuppyGod::~PuppyGod()
{
    clearAllPuppies();
}

void PuppyGod::addPuppy(PuppyActorPtr puppy, SceneManager& scenes)
{
    if (!puppy) {
        return;
    }
    puppy->puppyGod = this;
    puppies.push_back(puppy);
    // Every addition pushes to all parallel vectors, and removePuppy erases at the same index, so
    // the vectors stay aligned.
    puppyGridRows.push_back(0);
    puppyGridColumns.push_back(0);
    // The marker is loaded only when missing, and it is attached only if loading produced one.
    if (!puppy->collisionMarker) {
        puppy->loadCollisionMarker(scenes);
    }
    if (puppy->collisionMarker) {
        addChild(puppy->collisionMarker);
    }
    idleTimers.push_back(0);
}

void PuppyGod::removePuppy(PuppyActorPtr puppy)
{
    for (std::size_t i = 0; i < puppies.size(); ++i) {
        // Matches by pointer identity and removes only the first match; a puppy that is not listed
        // changes nothing.
        if (puppies[i].get() != puppy.get()) {
            continue;
        }
        if (puppy) {
            puppy->puppyGod = nullptr;
            if (puppy->collisionMarker) {
                removeChild(puppy->collisionMarker);
            }
        }
        puppies.erase(puppies.begin() + i);
        idleTimers.erase(idleTimers.begin() + i);
        puppyGridRows.erase(puppyGridRows.begin() + i);
        puppyGridColumns.erase(puppyGridColumns.begin() + i);
        return;
    }
}

void PuppyGod::clearAllPuppies()
{
    puppies.clear();
    idleTimers.clear();
    puppyGridRows.clear();
    puppyGridColumns.clear();
    // This removes every child of this node, not only the collision markers.
    removeAllChildren();
}

PuppyActorPtr PuppyGod::getPuppy(const unsigned int& index) const
{
    if (index >= puppies.size()) {
        return PuppyActorPtr();
    }
    return puppies[index];
}

void PuppyGod::addObstacle(const std::string& name, const Vector2<tFixed>& centre, const tFixed& radius)
{
    // A duplicate name is ignored, so the first entry keeps its centre and radius.
    for (const ObstacleInfo& o : obstacles) {
        if (o.name == name) {
            return;
        }
    }
    ObstacleInfo info;
    info.name = name;
    info.centre = centre;
    info.radius = radius;
    obstacles.push_back(info);
}

void PuppyGod::removeObstacle(const std::string& name)
{
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        if (obstacles[i].name == name) {
            obstacles.erase(obstacles.begin() + i);
            return;
        }
    }
}

tFixed PuppyGod::getPuppyCollisionRadius(const PuppyActor* puppy) const
{
    return radiusForSize(puppy->getSize());
}

bool PuppyGod::handleCollisions_Radius(PuppyActor* puppy, Vector2<tFixed>& corrected)
{
    corrected = groundPosition(puppy);
    bool result = false;
    const tFixed r1 = radiusForSize(puppy->getSize());

    // One circle against the correction so far: box first, then squared distance.
    auto test = [&](const Vector2<tFixed>& o, tFixed r2, const ObstacleInfo* obstacle) {
        // Reads corrected on each call, so the test sees the pushes made by earlier overlaps.
        const Vector2<tFixed> c = corrected;
        // A cheap bounding-box rejection runs before the squared distance is computed.
        if (o.x + r2 < c.x - r1 || o.x - r2 > c.x + r1 || o.y + r2 < c.y - r1 || o.y - r2 > c.y + r1) {
            return;
        }
        const tFixed d2 = SafeMath::safeLengthSquared(Vector3<tFixed>(o.x - c.x, o.y - c.y, tFixed(0)));
        const tFixed sum = r1 + r2;
        // Touching counts as overlap. For example, radii 8 and 12 sum to 20, so centres up to 20
        // apart (d2 ≤ 400) collide.
        if (d2 > sum * sum) {
            return;
        }
        if (obstacle != nullptr) {
            corrected = puppyCollidedWithObstacle(puppy, *obstacle, d2);
        } else {
            // Another puppy is wrapped as an unnamed temporary obstacle so that the same push-out
            // code handles it.
            ObstacleInfo other;
            other.centre = o;
            other.radius = r2;
            corrected = puppyCollidedWithObstacle(puppy, other, d2);
        }
        result = true;
    };

    for (const PuppyActorPtr& other : puppies) {
        if (!other || other.get() == puppy) {
            continue;
        }
        test(groundPosition(other.get()), radiusForSize(other->getSize()), nullptr);
    }
    // Obstacles are tested after puppies, so an obstacle's push is applied last.
    for (const ObstacleInfo& obstacle : obstacles) {
        test(obstacle.centre, obstacle.radius, &obstacle);
    }
    return result;
}

Vector2<tFixed> PuppyGod::puppyCollidedWithObstacle(PuppyActor* puppy, const ObstacleInfo& obstacle,
                                                    const tFixed& distanceSquared)
{
    // The new spot is reach from the obstacle centre: the obstacle radius plus a 15-unit margin,
    // regardless of the puppy's own radius.
    const tFixed reach = obstacle.radius + tFixed::fromRaw(PUSH_OUT_MARGIN_RAW);
    const Vector2<tFixed> p = groundPosition(puppy);
    // The direction comes from the puppy's actual ground position, while distanceSquared was
    // measured from the corrected one. For example, obstacle (0,0) radius 10 and puppy (3,4) give
    // dir (0.6,0.8) and result (15,20).
    if (distanceSquared.raw() >= MIN_DISTANCE_SQUARED_RAW) {
        Vector2<tFixed> dir = p - obstacle.centre;
        SafeMath::safeNormalize(dir);
        if (dir.x.raw() != 0 || dir.y.raw() != 0) {
            return obstacle.centre + dir * reach;
        }
        // The real position is on the centre although the tested one was not
        // (an earlier correction moved it): no direction, use the facing.
    }
    std::puts("COLLISION ERROR");
    const Matrix<tFixed>& m = puppy->worldTransform.matrix;
    // With no usable direction, the negated matrix elements serve as the facing, and the puppy is
    // put reach from the centre on the side opposite it.
    const Vector2<tFixed> facing(-m.getElementRef(4), -m.getElementRef(5));
    return obstacle.centre - facing * reach;
}

void PuppyGod::handleCollisions_Radius()
{
    // Compared with a squared 3D distance, so puppies within 15 units of another count as near.
    const tFixed limit(225);
    for (std::size_t i = 0; i < puppies.size(); ++i) {
        const PuppyActorPtr& p = puppies[i];
        if (!p) {
            continue;
        }
        bool near = false;
        // The scan stops at the first near neighbour.
        for (std::size_t j = 0; j < puppies.size() && !near; ++j) {
            if (j == i || !puppies[j]) {
                continue;
            }
            const Vector3<tFixed> d = puppies[j]->localTransform.translation - p->localTransform.translation;
            near = d.x * d.x + d.y * d.y + d.z * d.z <= limit;
        }
        if (p->collisionMarker) {
            p->collisionMarker->setPosition(p->localTransform.translation);
            // Near puppies get a never-culled marker; all others get an always-culled one.
            p->collisionMarker->cullMode = near ? CullingMode::NEVER : CullingMode::ALWAYS;
        }
    }
}

Vector3<tFixed> PuppyGod::getSafeApproachLoc(Vector3<tFixed> from, Vector3<tFixed> target, tFixed distance) const
{
    // Converts the 16.16 raw values to floats; atan2 of from minus target gives the direction from
    // target toward from.
    const float dy = static_cast<float>((from.y - target.y).raw()) / 65536.0f;
    const float dx = static_cast<float>((from.x - target.x).raw()) / 65536.0f;
    const float angle = std::atan2(dy, dx);
    // The angle is truncated to 16.16 precision before cos and sin. For example, from (100,0),
    // target (0,0) and distance 75 give angle 0 and result (75,0,0).
    const double a = static_cast<double>(static_cast<int32_t>(angle * 65536.0f)) / 65536.0;
    const tFixed c = tFixed::fromRaw(static_cast<int32_t>(std::cos(a) * 65536.0));
    const tFixed s = tFixed::fromRaw(static_cast<int32_t>(std::sin(a) * 65536.0));
    return Vector3<tFixed>(target.x + c * distance, target.y + s * distance, tFixed(0));
}

void PuppyGod::createCollisionGrid(const int& columns, const int& rows, const Vector2<short>& origin)
{
    gridColumns = columns;
    gridRows = rows;
    gridOrigin = origin;
    // Rows are appended to collisionGrid; a negative column count gives empty rows, and rows ≤ 0
    // adds none.
    for (int r = 0; r < rows; ++r) {
        collisionGrid.push_back(std::vector<uint16_t>(columns > 0 ? columns : 0, 0));
    }
}

bool PuppyGod::isGridIDValid(const int& row, const int& column) const
{
    // Checks the stated dimensions and the real vector sizes, so either can be smaller without an
    // out-of-range access.
    return row >= 0 && row < gridRows && column >= 0 && column < gridColumns &&
           static_cast<std::size_t>(row) < collisionGrid.size() &&
           static_cast<std::size_t>(column) < collisionGrid[row].size();
}

void PuppyGod::getGridCell(const Vector3<tFixed>& position, int& row, int& column) const
{
    // Whole part (floor) of the 16.16 difference, then division toward zero.
    const int32_t fy = (position.y - tFixed(static_cast<int32_t>(gridOrigin.y))).raw() >> 16;
    const int32_t fx = (position.x - tFixed(static_cast<int32_t>(gridOrigin.x))).raw() >> 16;
    // With gridRows 10 and origin y 0, y 95 gives 95/40 = 2, so row 7. y -30 and y 30 both give 0,
    // so both land in row 5.
    row = fy / GRID_CELL + gridRows / 2;
    column = fx / GRID_CELL + gridColumns / 2;
}

void PuppyGod::markGridPosition(const Vector3<tFixed>& position, const short& id)
{
    int row = 0;
    int column = 0;
    getGridCell(position, row, column);
    // The id must name one of the cell's 16 bits; positions off the grid are ignored.
    if (!isGridIDValid(row, column) || id < 0 || id >= 16) {
        return;
    }
    // Bits are OR-ed, so several puppies can share a cell.
    collisionGrid[row][column] = static_cast<uint16_t>(collisionGrid[row][column] | (1u << id));
}

void PuppyGod::handleCollisions_Grid()
{
    bool changed = false;
    for (std::size_t i = 0; i < puppies.size(); ++i) {
        if (!puppies[i]) {
            continue;
        }
        const int storedRow = puppyGridRows[i];
        const int storedColumn = puppyGridColumns[i];
        // On the first pass no bit has been set yet; only the first 16 puppies own a bit, and the
        // old bit is cleared before the new one is marked.
        if (!gridFirstPass && i < 16 && isGridIDValid(storedRow, storedColumn)) {
            collisionGrid[storedRow][storedColumn] =
                static_cast<uint16_t>(collisionGrid[storedRow][storedColumn] & ~(1u << i));
        }
        const Vector3<tFixed>& position = puppies[i]->localTransform.translation;
        markGridPosition(position, static_cast<short>(i));
        int row = 0;
        int column = 0;
        getGridCell(position, row, column);
        // On the first pass the stored cell is the (0,0) pushed by addPuppy, so any other cell
        // counts as a change.
        if (row != storedRow || column != storedColumn) {
            changed = true;
        }
        // The stored cell changes only for an in-grid cell, so a puppy off the grid keeps its last
        // valid cell.
        if (isGridIDValid(row, column)) {
            puppyGridRows[i] = static_cast<uint16_t>(row);
            puppyGridColumns[i] = static_cast<uint16_t>(column);
        }
    }
    gridFirstPass = false;
    if (changed) {
        // The grid is printed only when some puppy moved to a different cell.
        printCollisionGrid();
    }
}

void PuppyGod::printCollisionGrid() const
{
    // The leading control sequence is written only when stdout is a terminal.
    if (isatty(STDOUT_FILENO)) {
        std::fputs("\x1b[2J\x1b[H", stdout);
    }
    std::puts("COLLISION GRID");
    // Prints the last row first; an empty cell is "-" and any other cell is its bit mask in
    // decimal, with no separators.
    for (std::size_t r = collisionGrid.size(); r-- > 0;) {
        std::fputs("\t", stdout);
        for (uint16_t cell : collisionGrid[r]) {
            if (cell == 0) {
                std::fputs("-", stdout);
            } else {
                std::printf("%u", static_cast<unsigned>(cell));
            }
        }
        std::fputs("\n", stdout);
    }
    std::fflush(stdout);
}

} // namespace Tolvane
