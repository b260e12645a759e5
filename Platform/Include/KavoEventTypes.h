#ifndef PLATFORM_KAVOEVENTTYPES_H
#define PLATFORM_KAVOEVENTTYPES_H

#include <cstdint>

namespace Quendral {
namespace Kavo {

typedef uint32_t tEventType;
typedef int32_t tEventStatus;

// What a listener answers.
const tEventStatus kEventStatusOK = 0;         // not handled
const tEventStatus kEventStatusOKConsumed = 1; // handled

// Audio events.  A group's "all" value has the group's high word and every low bit
// of the group's types set.
const tEventType kAudioCompletedEvent = 0x10000401;
const tEventType kAllAudioEvents = 0x100007ff;

typedef uint32_t tAudioID;
const tAudioID kNoAudioID = 0xFFFFFFFF;

typedef uint8_t tAudioPriority;
typedef uint8_t tAudioVolume; // 0..127; larger values count as 127
typedef int8_t tAudioPan;     // -127 left, 0 centre, 127 right
typedef uint32_t tAudioPayload;
typedef uint32_t tAudioOptionsFlags;

// StartAudio flags.
const tAudioOptionsFlags kAudioOptionDoneMsgAfterComplete = 1; // report the natural end
const tAudioOptionsFlags kAudioOptionLooped = 2;               // play until stopped

const tAudioVolume kAudioMaxVolume = 127;

} // namespace Kavo
} // namespace Quendral

#endif
