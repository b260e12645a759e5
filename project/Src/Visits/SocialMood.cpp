#include "Visits/SocialMood.h"

namespace Tolvane {

SocialMood::SocialMood(const std::string& level, const std::string& questionId, const std::string& file)
    : loggingLevel(level), loggingQuestionId(questionId), activityFile(file), raised(false)
{
    kind = MOOD;
}

SocialMood::~SocialMood() {}

void SocialMood::loadData(const Zuq::Value& data)
{
    (void)data;
}

void SocialMood::start()
{
    // Stand-in: the question is over at once.
    if (!raised) {
        raised = true;
        finished(VOID());
    }
}

} // namespace Tolvane
