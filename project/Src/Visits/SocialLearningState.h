#ifndef SNORVEL_SOCIALLEARNINGSTATE_H
#define SNORVEL_SOCIALLEARNINGSTATE_H

#include "Shell/SnorvelGameState.h"

#include <string>

namespace Tolvane {

// A friend visit for one activity file (a path under the title folder without
// ".json"), on sidewalk scene 1-3, with the named friend (empty: the file's own).
// For now it leaves again as soon as it begins.
class SocialLearningState : public SnorvelGameState {
public:
    SocialLearningState(std::string const& name, int scene, std::string const& friendName);
    ~SocialLearningState() override;

    void begin() override;
};

} // namespace Tolvane

#endif
