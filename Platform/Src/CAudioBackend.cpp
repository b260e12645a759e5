/*
 * Hands out audio IDs from one atomic counter shared by all threads, skipping zero and kNoAudioID
 * even after wrap-around.
 */
#include "CAudioBackend.h"

#include <atomic>

namespace Quendral {
namespace Kavo {

tAudioID CAudioBackend::NextAudioID()
{
    static std::atomic<tAudioID> counter{0};
    for (;;) {
        tAudioID id = ++counter;
        if (id != kNoAudioID && id != 0) {
            return id;
        }
    }
}

} // namespace Kavo
} // namespace Quendral
