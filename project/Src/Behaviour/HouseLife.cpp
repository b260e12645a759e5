/*
 * Defines the shared first-time-explanation flags, all starting cleared, and the destructor.
 */
#include "Behaviour/HouseLife.h"

namespace Tolvane {

uint8_t HouseLife::first_act[NEED_CLOCK_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

HouseLife::~HouseLife() {}

} // namespace Tolvane
