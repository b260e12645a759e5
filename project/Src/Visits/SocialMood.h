#ifndef SNORVEL_SOCIALMOOD_H
#define SNORVEL_SOCIALMOOD_H

#include "Visits/BaseSocial.h"

#include <string>

namespace Tolvane {

// STAND-IN for the mood question: it keeps its three texts, builds nothing and
// raises `finished` as soon as it is started, so a mood visit goes straight to the
// visit's closing.  The mood question itself is to be built in this class.
class SocialMood : public BaseSocial {
public:
    SocialMood(const std::string& level, const std::string& questionId, const std::string& file);
    ~SocialMood() override;

    void loadData(const Zuq::Value& data) override;
    void start() override;

    std::string loggingLevel;
    std::string loggingQuestionId;
    std::string activityFile;

private:
    bool raised;
};

} // namespace Tolvane

#endif
