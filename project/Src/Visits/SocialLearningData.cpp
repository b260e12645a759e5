/*
 * Reads one activity record: load sets the type number from the "type" word and passes "data" to
 * the matching loader. Only the mood loader reads any fields; the joke and dig loaders leave the
 * record untouched. An unknown type or mood word raises an assertion and keeps the values held
 * before.
 */
#include "Visits/SocialLearningData.h"

#include <Tolvane/Foundation/Debug.h>

namespace Tolvane {

const char* const SocialLearningData::WRONG_TYPE = "Incorrect type for social learning data";
const char* const SocialLearningData::WRONG_MOOD = "Incorrect mood for mood data";

namespace {

// The position in this table is the stored mood number, so reordering it changes the meaning of
// saved moods; for example, "curious" is 5.
const char* const MOODS[15] = {"happy",   "sad",     "mad",     "bored",      "confused",
                               "curious", "friendly", "jealous", "scared",     "angry",
                               "excited", "frustrated", "nervous", "proud", "shy"};

} // namespace

int SocialLearningData::moodFromName(const std::string& word)
{
    // This is a linear search with an exact, case-sensitive match.
    for (int i = 0; i < 15; ++i) {
        if (word == MOODS[i]) {
            return i;
        }
    }
    return -1;
}

void SocialLearningData::load(const Zuq::Value& value)
{
    const std::string type = value["type"].asString();
    if (type == "mood") {
        activityType = 0;
        loadMoodData(value["data"]);
    } else if (type == "joke") {
        activityType = 1;
        loadJokeData(value["data"]);
    } else if (type == "dig") {
        activityType = 2;
        loadDigData(value["data"]);
    } else {
        // On an unknown type, activityType keeps its earlier value, which is -1 on a fresh record.
        Debug::assertion(false, WRONG_TYPE);
    }
}

void SocialLearningData::loadMoodData(const Zuq::Value& data)
{
    // dataName is set before the mood is checked, so a bad mood word still keeps the name.
    dataName = data["name"].asString();
    const int found = moodFromName(data["mood"].asString());
    if (found < 0) {
        // The return leaves mood at its earlier value rather than storing -1.
        Debug::assertion(false, WRONG_MOOD);
        return;
    }
    mood = found;
}

void SocialLearningData::loadJokeData(const Zuq::Value&) {}

void SocialLearningData::loadDigData(const Zuq::Value&) {}

} // namespace Tolvane
