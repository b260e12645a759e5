#ifndef SNORVEL_SOCIALTRICK_H
#define SNORVEL_SOCIALTRICK_H

#include "Visits/BaseSocial.h"

namespace Tolvane {

// An activity that does nothing and never finishes.
class SocialTrick : public BaseSocial {
public:
    SocialTrick();
    ~SocialTrick() override;
    void loadData(const Zuq::Value& data) override;
    void update(unsigned now) override;
};

} // namespace Tolvane

#endif
