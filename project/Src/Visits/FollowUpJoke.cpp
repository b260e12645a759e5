/*
 * The friend barks, speaks the joke clip, then a quarter-second silence plays, the player's puppy
 * looks curious, the friend barks again and speaks the punch line, and both puppies finish with
 * laughs picked by drawLaughs. The first call only pushes the bark. From then on each update call
 * waits while speech is playing and otherwise runs one step, so each clip ends before the next
 * step starts. The two clip names come from the "joke" and "punch" entries of the extra data
 * passed to init.
 */
#include "Visits/FollowUpJoke.h"

#include <Tolvane/Framework/AudioPlayer.h>

namespace Tolvane {

FollowUpJoke::~FollowUpJoke() {}

void FollowUpJoke::init(const Zuq::Value& extraData)
{
    friendPuppy->addAnimation("bark");
    for (const PuppyPtr& puppy : {friendPuppy, playerPuppy}) {
        puppy->addAnimation("giggle");
        puppy->addAnimation("laugh1");
        puppy->addAnimation("laugh2");
    }
    playerPuppy->addAnimation("curious");
    jokeClip = extraData["joke"].asString();
    punchClip = extraData["punch"].asString();
}

bool FollowUpJoke::update(unsigned)
{
    if (step == 0) {
        push(friendPuppy, "bark", 0);
        step = 1;
        return false;
    }
    // With no audio player nothing ever waits, and the steps run one per update call.
    if (audioPlayer != nullptr && audioPlayer->isSpeechPlaying()) {
        return false;
    }
    switch (step) {
    case 1:
        // Removes the bark pushed at step 0 before the joke is spoken.
        friendPuppy->popAnimation();
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech(jokeClip);
        }
        step = 2;
        return false;
    case 2:
        if (audioPlayer != nullptr) {
            // This silence clip is the pause before step 3: the speech check above holds the scene
            // until it ends.
            audioPlayer->playSpeech("quarter_second_silence.ogg");
        }
        step = 3;
        return false;
    case 3:
        push(playerPuppy, "curious", 0);
        step = 4;
        return false;
    case 4:
        push(friendPuppy, "bark", 0);
        step = 5;
        return false;
    case 5:
        friendPuppy->popAnimation();
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech(punchClip);
        }
        step = 6;
        return false;
    case 6: {
        std::string friendLaugh, playerLaugh;
        drawLaughs(friendLaugh, playerLaugh);
        // Removes the "curious" animation pushed at step 3, so the player's laugh replaces it.
        playerPuppy->popAnimation();
        push(playerPuppy, playerLaugh, 1);
        push(friendPuppy, friendLaugh, 1);
        step = 7;
        return false;
    }
    default:
        return finished(7);
    }
}

} // namespace Tolvane
