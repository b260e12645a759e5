#include "Visits/SocialLearningState.h"

namespace Tolvane {

SocialLearningState::SocialLearningState(std::string const&, int, std::string const&) {}

SocialLearningState::~SocialLearningState() {}

void SocialLearningState::begin()
{
    SnorvelGameState::begin();
    popGameState();
}

} // namespace Tolvane
