#ifndef SNORVEL_SOCIALLEARNINGDATA_H
#define SNORVEL_SOCIALLEARNINGDATA_H

#include "Progress/JSONData.h"

#include <string>

namespace Tolvane {

// One activity record: its type (0 mood, 1 joke, 2 dig) and, for a mood, its name
// and mood (0-14).  Fields stay -1 / empty until a load sets them.
class SocialLearningData : public JSONData {
public:
    SocialLearningData() = default;
    virtual ~SocialLearningData() = default;

    void load(const Zuq::Value& value) override;
    void loadMoodData(const Zuq::Value& data);
    void loadJokeData(const Zuq::Value& data);
    void loadDigData(const Zuq::Value& data);

    // The mood word's number, -1 for a word outside the table.
    static int moodFromName(const std::string& word);

    static const char* const WRONG_TYPE;
    static const char* const WRONG_MOOD;

    int activityType = -1;
    std::string dataName;
    int mood = -1;
};

} // namespace Tolvane

#endif
