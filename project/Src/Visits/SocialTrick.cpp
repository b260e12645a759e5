/*
 * Registers as the TRICK kind; loadData and update do nothing.
 */
#include "Visits/SocialTrick.h"

namespace Tolvane {

SocialTrick::SocialTrick()
{
    kind = TRICK;
}

SocialTrick::~SocialTrick() {}

void SocialTrick::loadData(const Zuq::Value&) {}

void SocialTrick::update(unsigned) {}

} // namespace Tolvane
