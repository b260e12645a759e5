/*
 * Empty constructor and destructor for the abstract per-puppy AI state base.
 */
#include "Behaviour/AIState.h"

namespace Tolvane {

AIState::AIState() {}

AIState::~AIState() {}

} // namespace Tolvane
