#include "DogShow/DogShowState.h"

namespace Tolvane {

DogShowState::DogShowState() : stageResults{0, 0, 0}, quitShow(false) {}

DogShowState::~DogShowState() {}

void DogShowState::setResultForStage(const int& stage, const int& stars)
{
    if (stage < 0 || stage >= STAGE_COUNT || stars < 0 || stars > MAX_STARS) {
        return;
    }
    stageResults[stage] = stars;
}

int DogShowState::getResultForStage(int stage) const
{
    return stage >= 0 && stage < STAGE_COUNT ? stageResults[stage] : 0;
}

} // namespace Tolvane
