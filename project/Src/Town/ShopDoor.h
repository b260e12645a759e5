#ifndef SNORVEL_SHOPDOOR_H
#define SNORVEL_SHOPDOOR_H

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

namespace Tolvane {

// Leaving a shop by its door: the pressed button (or, from the keys, the door
// button) goes inactive, all audio stops and the door sound plays; `done` is told
// when it ends.
inline void leaveThroughShopDoor(const UIEventArgs& args, Button* doorButton, AudioPlayer& audio,
                                 AudioPlayer::AudioDelegate* done)
{
    if (args.sender != nullptr) {
        args.sender->active = false;
    } else if (doorButton != nullptr) {
        doorButton->active = false;
    }
    audio.stopAllAudio();
    audio.playWav("HouseDoor_Sfx.wav", false, done);
}

} // namespace Tolvane

#endif
