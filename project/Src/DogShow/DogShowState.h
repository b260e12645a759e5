#ifndef SNORVEL_DOGSHOWSTATE_H
#define SNORVEL_DOGSHOWSTATE_H

#include "Shell/SnorvelGameState.h"

#include <cstdint>

namespace Tolvane {

// The dog show's sequencer.  For now only what the bath reports to it: the stars of
// a stage and the request to leave the show.
class DogShowState : public SnorvelGameState {
public:
    static const int STAGE_COUNT = 3;
    static const int MAX_STARS = 3;

    DogShowState();
    ~DogShowState() override;

    // Keeps the stars (0-3) of stage 0-2; anything else is ignored.
    void setResultForStage(const int& stage, const int& stars);
    // Stars kept for stage 0-2 (0 otherwise).
    int getResultForStage(int stage) const;

    int32_t stageResults[STAGE_COUNT];
    // Set by a stage that was left with the leave button: the show ends too.
    bool quitShow;
};

} // namespace Tolvane

#endif
