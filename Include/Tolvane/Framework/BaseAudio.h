#ifndef TOLVANE_BASEAUDIO_H
#define TOLVANE_BASEAUDIO_H

namespace Tolvane {

// The fixed system sounds of AudioPlayer::playSfx.
struct BaseAudio {
    enum Type { WRONG_ANSWER = 0, SELECT = 1, CORRECT_ANSWER = 2, ACHIEVEMENT_NOTIFICATION = 3, LIMIT = 4 };
};

} // namespace Tolvane

#endif
