// The puppy's mood idle lists, the preloading of the brain's clips and its commands.

#include "Puppy/Puppy.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsNotification.h"

#include <iterator>

namespace Tolvane {

namespace {

typedef PuppyAnimSeqType S;

// Entries repeat within a list, and fillIdleLists copies them as they are, repeats included.
const S defaultIdleAnims[] = {S(20), S(20), S(20), S(20), S(65), S(65), S(65),
                              S(29), S(40), S(32), S(33), S(34), S(38)};
const S defaultHAPPYAnims[] = {S(65), S(65), S(65), S(65), S(65), S(52), S(20), S(20), S(20), S(20),
                               S(54), S(29), S(34), S(38), S(40), S(66), S(67), S(68), S(70)};
const S defaultSADAnims[] = {S(37), S(37), S(37), S(30), S(72)};
const S defaultTIREDAnims[] = {S(39), S(39), S(39), S(10), S(34), S(50), S(68)};
const S defaultEXHAUSTEDAnims[] = {S(39), S(27), S(56)};
const S defaultAGITATEDAnims[] = {S(41), S(55), S(55), S(10), S(27), S(30), S(66), S(72)};
const S defaultEXCITEDAnims[] = {S(29), S(35), S(35), S(53), S(69), S(70)};
const S defaultFRISKYAnims[] = {S(47), S(47), S(35), S(35), S(54), S(69), S(70)};
const S defaultSHOWOFFAnims[] = {S(24), S(53), S(53), S(54)};
const S defaultSILLYAnims[] = {S(29), S(32), S(33), S(71)};
const S defaultCURIOUSAnims[] = {S(1), S(2), S(2), S(1), S(1), S(40), S(67)};
const S defaultLONELYAnims[] = {S(37), S(37), S(37), S(30), S(34), S(72)};

struct IdleTable {
    const S* begin;
    const S* end;
};

// Indexed by mood value: the i-th entry serves mood i, so the order must follow the mood
// numbering.
const IdleTable MOOD_TABLES[MOOD_COUNT] = {
    {std::begin(defaultHAPPYAnims), std::end(defaultHAPPYAnims)},
    {std::begin(defaultSADAnims), std::end(defaultSADAnims)},
    {std::begin(defaultTIREDAnims), std::end(defaultTIREDAnims)},
    {std::begin(defaultEXHAUSTEDAnims), std::end(defaultEXHAUSTEDAnims)},
    {std::begin(defaultAGITATEDAnims), std::end(defaultAGITATEDAnims)},
    {std::begin(defaultEXCITEDAnims), std::end(defaultEXCITEDAnims)},
    {std::begin(defaultFRISKYAnims), std::end(defaultFRISKYAnims)},
    {std::begin(defaultSHOWOFFAnims), std::end(defaultSHOWOFFAnims)},
    {std::begin(defaultSILLYAnims), std::end(defaultSILLYAnims)},
    {std::begin(defaultCURIOUSAnims), std::end(defaultCURIOUSAnims)},
    {std::begin(defaultLONELYAnims), std::end(defaultLONELYAnims)},
};

} // namespace

// Rebuilds every mood's list. A given idleList is copied into all moods; otherwise moodIdles picks
// each mood's own table; otherwise every mood gets defaultIdleAnims.
void Puppy::fillIdleLists(bool moodIdles, const std::vector<PuppyAnimSeqType>* idleList)
{
    for (int mood = 0; mood < MOOD_COUNT; ++mood) {
        std::vector<PuppyAnimSeqType>& list = moodIdleLists[mood];
        list.clear();
        if (idleList != nullptr) {
            list = *idleList;
        } else if (moodIdles) {
            list.assign(MOOD_TABLES[mood].begin, MOOD_TABLES[mood].end);
        } else {
            list.assign(std::begin(defaultIdleAnims), std::end(defaultIdleAnims));
        }
    }
}

// Registers a sequence for each need from 0 through NEED_WARNING_LAST. For each mood it then
// registers the AI's idle for that mood and every entry of that mood's list, repeats included.
// fillIdleLists must run first for its lists to be preloaded, and the method ends by putting the
// AI into idle.
void Puppy::initIdlesList()
{
    for (int need = 0; need <= NEED_WARNING_LAST; ++need) {
        aiController->addAnimationSeqForMoodChange(static_cast<PuppyNeedsNotification>(need));
    }
    for (int mood = 0; mood < MOOD_COUNT; ++mood) {
        addAnimationSequence(PuppyAIController::getIdleForMood(static_cast<PuppyMoodType>(mood)));
        for (PuppyAnimSeqType sequence : moodIdleLists[mood]) {
            addAnimationSequence(sequence);
        }
    }
    aiController->idle();
}

void Puppy::pushCommand(PuppyAnimSeqType sequence, Path* path)
{
    // A busy value of 8 is woken before the command: through the needs model when there is one,
    // and otherwise by hand.
    if (aiController->busy == 8) {
        if (aiController->needs) {
            aiController->needs->rest(false);
        } else {
            // Woken as the needs model would wake it; there are no clocks to touch.
            closeEyes(false);
            aiController->busy = 10;
            popAnimation();
        }
    }
    // The command is pushed whatever busy was.
    aiController->pushCommand(sequence, path);
}

} // namespace Tolvane
