// The town map's meeting spots: which friend waits at each, with which lesson, the
// friend lines, and the visit each spot launches.
#include "Town/MainMap.h"

#include "Progress/SnorvelPlayer.h"
#include "Visits/SocialLearningState.h"
#include "Windows/FriendsListWindow.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <CJSonFile.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolvane {

namespace {

const int FRIEND_COUNT = 10;

// Limits value to low..high, so clampTo(7, 1, 4) gives 4 and clampTo(0, 1, 4) gives 1.
int clampTo(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// A friend's index 0-9 when the profile knows that friend (10 otherwise).
int friendIndex(const std::string& name)
{
    return SnorvelPlayer::getNPCEnumFromName(name);
}

// True when there is no player or all ten friendship values are 0 or less; callers then treat the
// map as a first visit and fall back to the cupcake lesson 1_1_1.
bool noFriendMet(const SnorvelPlayer* player)
{
    if (player == nullptr) {
        return true;
    }
    for (int i = 0; i < FRIEND_COUNT; ++i) {
        if (player->friendship[i] > 0) {
            return false;
        }
    }
    return true;
}

// Takes and removes a random element of a question list.
int takeQuestion(std::vector<int>& list)
{
    // The list must not be empty, and every caller checks that first; removing the taken entry
    // means each listed question is offered at most once per chooseMeetingFriends call.
    const int index = Random::next(static_cast<int>(list.size()));
    const int question = list[static_cast<size_t>(index)];
    list.erase(list.begin() + index);
    return question;
}

} // namespace

// Reads the lesson file for one question, e.g. level 2, sublevel 3, question 5 reads lessonFolder
// + "data/social_learning_2_3_5.json", and returns its social.npc_puppy name.
std::string MainMap::getPuppyInQuestion(int level, int subLevel, int question)
{
    const std::string path = lessonFolder + "data/social_learning_" + std::to_string(level) + "_" +
                             std::to_string(subLevel) + "_" + std::to_string(question) + ".json";
    Zuq::CJSonFile file(path, 0);
    file.Load();
    std::string name = file.GetRoot()["social"]["npc_puppy"].asString();
    // Everything from the last underscore on is dropped, so a value such as "cupcake_happy"
    // becomes "cupcake"; a name without an underscore stays whole.
    const std::string::size_type cut = name.rfind('_');
    if (cut != std::string::npos) {
        name.erase(cut);
    }
    // The name later names picture files: only a plain name is taken.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        return std::string();
    }
    return name;
}

// Fills the four meeting vectors in step, one entry per meeting spot, so the same index gives a
// spot's friend, level, sublevel and question; the vectors are cleared first so a second call
// replaces the earlier choice.
void MainMap::chooseMeetingFriends()
{
    meetingFriends.clear();
    meetingLevels.clear();
    meetingSubLevels.clear();
    meetingQuestions.clear();

    // Level 4 stands for a mixed review: a level and sublevel from 1 to 3 are drawn once and
    // shared by all spots.
    const int storedLevel = player != nullptr ? clampTo(player->selLevel, 1, 4) : 1;
    int level = storedLevel;
    int subLevel = player != nullptr ? clampTo(player->selSubLevel, 1, 4) : 1;
    if (level == 4) {
        level = Random::next(3) + 1;
        subLevel = Random::next(3) + 1;
    }
    // Without a player count is 0, which sends every spot to the cupcake lesson below.
    const int count = player != nullptr ? player->getMaxQuestionsInSublevel(level, subLevel) : 0;

    std::vector<int> unasked;
    std::vector<int> retry;
    // For level 4 the answer history is not consulted, so every question there comes from a random
    // draw.
    if (storedLevel != 4 && player != nullptr) {
        for (int question = 1; question <= count; ++question) {
            const SELQuestionState::Type status = player->getSELQuestionStatus(question);
            if (status == SELQuestionState::NOT_ASKED) {
                unasked.push_back(question);
            } else if (status == SELQuestionState::WRONG) {
                retry.push_back(question);
            }
        }
    }

    const bool firstVisit = noFriendMet(player);
    for (int spot = 0; spot < MEETING_SPOT_COUNT; ++spot) {
        if (firstVisit || count <= 0) {
            meetingFriends.push_back("cupcake");
            meetingLevels.push_back(1);
            meetingSubLevels.push_back(1);
            meetingQuestions.push_back(1);
            continue;
        }
        // Questions never asked first, then those answered after a wrong answer, then
        // any.  Once the lists are used up, 3 x count random draws that find no new
        // friend let a friend wait at two spots.
        int randomDraws = 0;
        // A question from the two lists whose friend already waits at another spot is dropped and
        // the next is tried. Only random draws count toward the limit: with count 2, the sixth
        // random draw is accepted even if its friend is taken.
        for (;;) {
            int question;
            bool drawn = false;
            if (!unasked.empty()) {
                question = takeQuestion(unasked);
            } else if (!retry.empty()) {
                question = takeQuestion(retry);
            } else {
                question = Random::next(count) + 1;
                drawn = true;
                ++randomDraws;
            }
            const std::string name = getPuppyInQuestion(level, subLevel, question);
            const bool taken = std::find(meetingFriends.begin(), meetingFriends.end(), name) != meetingFriends.end();
            if (!taken || (drawn && randomDraws >= 3 * count)) {
                meetingFriends.push_back(name);
                meetingLevels.push_back(level);
                meetingSubLevels.push_back(subLevel);
                meetingQuestions.push_back(question);
                break;
            }
        }
    }
}

void MainMap::meetingSpotSpeech(int spot, bool entering)
{
    // Spot numbers start at FIRST_MEETING_SPOT; the spot < FIRST_MEETING_SPOT test stops a lower
    // spot from wrapping into a huge unsigned index.
    const size_t index = static_cast<size_t>(spot - FIRST_MEETING_SPOT);
    if (audioPlayer == nullptr || spot < FIRST_MEETING_SPOT || index >= meetingFriends.size()) {
        return;
    }
    const int n = friendIndex(meetingFriends[index]);
    // A name that is none of the ten friends is a new friend without a name clip.
    const bool known = n < FRIEND_COUNT && player != nullptr && player->friendship[n] > 0;
    if (!known) {
        // entering picks the selected-spot lines, otherwise the arrival lines; one of three is
        // drawn.
        const char* const* lines = entering ? selectedNewPuppySpeech : introNewPuppySpeech;
        audioPlayer->playSpeech(lines[Random::next(3)]);
        return;
    }
    const char* const* lines = entering ? selectedKnownPuppySpeech : introKnownPuppySpeech;
    // A known friend gets two clips played in order: a greeting line, then that friend's name
    // callout.
    std::vector<std::string> list;
    list.push_back(lines[Random::next(3)]);
    list.push_back(FriendsListWindow::FriendsCalloutAudioFilenames[n]);
    audioPlayer->playSpeechList(list);
}

// Chooses the visit for a spot in this order: a pending joke for the spot's friend, then the first
// lesson when the spot has no friend or no friend has been met yet, otherwise the lesson chosen
// for the spot. It also sets the player's current question. The path has no ".json", e.g.
// "data/social_learning_2_1_4".
std::string MainMap::meetingVisitFile(int spot, std::string& friendName)
{
    friendName.clear();
    const size_t index = static_cast<size_t>(spot - FIRST_MEETING_SPOT);
    const bool chosen = spot >= FIRST_MEETING_SPOT && index < meetingFriends.size();
    const std::string name = chosen ? meetingFriends[index] : std::string();
    const int n = friendIndex(name);
    if (chosen && n < FRIEND_COUNT && player != nullptr && player->jokePending[n] != 0) {
        // The joke flag is cleared as soon as a joke is chosen, so each pending joke is played
        // only once; friendName is set only in this case.
        player->jokePending[n] = 0;
        friendName = name;
        return "data/social_joke_" + std::to_string(Random::next(24) + 1);
    }
    if (!chosen || noFriendMet(player)) {
        if (player != nullptr) {
            player->currentSELQuestion = 1;
        }
        return "data/social_learning_1_1_1";
    }
    if (player != nullptr) {
        player->currentSELQuestion = meetingQuestions[index];
    }
    return "data/social_learning_" + std::to_string(meetingLevels[index]) + "_" +
           std::to_string(meetingSubLevels[index]) + "_" + std::to_string(meetingQuestions[index]);
}

GameState* MainMap::makeMeetingVisit(int spot)
{
    lastVisitFile = meetingVisitFile(spot, lastVisitFriend);
    // For the friend-picture spots 7 to 9 the scene is 1 to 3; the file, scene and friend are kept
    // in members for use after the visit is created.
    lastVisitScene = spot - 6;
    Debug::write(lastVisitFile, 1);
    return new SocialLearningState(lastVisitFile, lastVisitScene, lastVisitFriend);
}

} // namespace Tolvane
