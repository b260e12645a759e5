#ifndef SNORVEL_FOLLOWUPJOKE_H
#define SNORVEL_FOLLOWUPJOKE_H

#include "Visits/SocialMoodFollowUp.h"

namespace Tolvane {

// The friend tells a joke and its punch line, then both laugh; paced by speech.
class FollowUpJoke : public SocialMoodFollowUp {
public:
    ~FollowUpJoke() override;
    void init(const Zuq::Value& extraData) override;
    bool update(unsigned now) override;

    std::string jokeClip;
    std::string punchClip;
};

} // namespace Tolvane

#endif
