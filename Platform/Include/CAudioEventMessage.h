#ifndef PLATFORM_CAUDIOEVENTMESSAGE_H
#define PLATFORM_CAUDIOEVENTMESSAGE_H

#include "CEventMessage.h"

namespace Quendral {
namespace Kavo {

// An audio report: after the header, the sound's id and the payload it was
// started with.
class CAudioEventMessage : public CEventMessage {
public:
    CAudioEventMessage(tEventType type, tAudioID id, tAudioPayload payload)
        : CEventMessage(type, sizeof(CAudioEventMessage)), audioID(id), payload(payload)
    {
    }

    tAudioID GetAudioID() const { return audioID; }
    tAudioPayload GetPayload() const { return payload; }

private:
    tAudioID audioID;
    tAudioPayload payload;
};

} // namespace Kavo
} // namespace Quendral

#endif
