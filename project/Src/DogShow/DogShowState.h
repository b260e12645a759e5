#ifndef SNORVEL_DOGSHOWSTATE_H
#define SNORVEL_DOGSHOWSTATE_H

#include "Puppy/PuppyData.h"
#include "Puppy/PuppyDataMap.h"
#include "Shell/SnorvelGameState.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quendral {
namespace Kavo {
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Zuq {
class CJSonFile;
} // namespace Zuq

namespace Tolvane {

class Puppy;
class SceneManager;

// The dog show's sequencer.  It has no scene of its own: it keeps the player's
// outfit, picks two contestants from "data/dogshow_puppies_map.json", and each
// time it becomes current it pushes the next stage (parade, bath, dress-up,
// counting, results).  After the results, or once a stage sets quitShow, it pops.
// Every stage gets it by reference (the bath by pointer) and reports through it.
class DogShowState : public SnorvelGameState {
public:
    static const int STAGE_COUNT = 3;
    static const int MAX_STARS = 3;
    // The results ceremony has a spoken name for the first eight entries only.
    static const int MAX_CONTESTANT_ENTRIES = 8;
    static const char* const CONTESTANT_FILE;

    // Phases of update: 1 parade, 2 bath, 3 dress-up, 4 counting, 5 results, 6 leave.
    enum Phase : int32_t {
        PHASE_INTRO = 1,
        PHASE_BATH = 2,
        PHASE_DRESSUP = 3,
        PHASE_COUNTING = 4,
        PHASE_RESULTS = 5,
        PHASE_LEAVE = 6
    };

    // Reads the contestant file and picks the two contestants (main thread).
    DogShowState();
    // Clears the profile's first-show flag (so does the exit of the visit that pops).
    ~DogShowState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Keeps the stars (0-3) of stage 0-2; anything else is ignored.
    void setResultForStage(const int& stage, const int& stars);
    // Stars kept for stage 0-2 (0 otherwise).
    int getResultForStage(int stage) const;
    // Contestant 0 or 1 as an index into the file's "map" array; -1 otherwise.
    int getNPCPuppyID(const int& which) const;
    // The look of entry `index` of the file (by its "name"); an empty look for an
    // index the file does not have.
    PuppyData getNPCPuppyData(const int& index);
    // Puts the non-empty dress-up fields on a built puppy: hat, glasses, then the
    // shirt texture from `scenes`.  The profile is not touched.
    void loadDressupClothes(boost::shared_ptr<Puppy> puppy, SceneManager& scenes);
    // Writes the saved outfit back into the profile's active slot: glasses, hat, shirt.
    void restoreOriginalClothes();
    // True once this visit's pop is asked for (at once or pending): nothing more is pushed.
    bool isLeaving() const;

    // Phase 1: copies the active slot's hat, glasses and shirt into the original fields.
    void saveOriginalClothes();
    // The active puppy slot of the profile, 0 when it is out of range.
    int activeSlot() const;

    // Tests only: when set, a phase 1-5 pushes what this returns (null: nothing)
    // instead of the game's stage.
    typedef GameState* (*StageFactory)(DogShowState& show, int32_t phase);
    static StageFactory stageFactory;

    // Reads a contestant file (a look list) into npcPuppiesFile and npcPuppiesMap and
    // picks the two contestants.  The constructor reads the title's file.
    void loadContestants(const std::string& path);
    // The contestant choice over the breeds of the file's entries (in file order)
    // and the player's breed; draws through Tolvane::Random and fills `ids` with
    // entry indices.  Entries past the first eight are never chosen; an empty list
    // gives 0 and 0.  When no entry of another breed is left the choice relaxes
    // step by step: the first contestant's breed is allowed again, then the
    // player's, and last the first contestant is reused.
    static void chooseContestants(const std::vector<std::string>& breeds, const std::string& playerBreed,
                                  int32_t ids[2]);

    int32_t showPhase;
    // Set by a stage that was left with the leave button: the show ends too.
    bool quitShow;
    std::string originalHat;
    std::string originalGlasses;
    std::string originalShirt;
    // The outfit chosen in the dress-up round (model and texture file names, "" for none).
    std::string dressupHat;
    std::string dressupGlasses;
    std::string dressupShirt;
    int32_t stageResults[STAGE_COUNT];
    std::unique_ptr<Zuq::CJSonFile> npcPuppiesFile;
    PuppyDataMap npcPuppiesMap;
    int32_t npcPuppyIDs[2];
};

} // namespace Tolvane

#endif
