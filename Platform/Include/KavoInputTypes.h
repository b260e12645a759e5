#ifndef PLATFORM_KAVOINPUTTYPES_H
#define PLATFORM_KAVOINPUTTYPES_H

#include "CEventMessage.h"

#include <cstdint>

namespace Quendral {
namespace Kavo {

// Input events.
const tEventType kTouchEvent = 0x10000801;
const tEventType kAllTouchEvents = 0x10000fff;
const tEventType kButtonEvent = 0x10001001;
const tEventType kAllButtonEvents = 0x100017ff;

// One touch record: state (0 released, non-zero pressed), position in pixels of the
// 320x240 screen (x from the left, y from the top), time stamp.
struct tTouchData {
    uint16_t touchState;
    int16_t x;
    int16_t y;
    uint16_t reserved;
    uint32_t timeSeconds;
    uint32_t timeMicroseconds;
};
static_assert(sizeof(tTouchData) == 16, "touch record is 16 bytes");

// One button record: buttons held, buttons that changed with this record, time stamp.
struct tButtonData2 {
    uint32_t buttonState;
    uint32_t buttonTransition;
    uint32_t timeSeconds;
    uint32_t timeMicroseconds;
};
static_assert(sizeof(tButtonData2) == 16, "button record is 16 bytes");

// Hardware buttons.
const uint32_t kButtonUp = 0x1;
const uint32_t kButtonDown = 0x2;
const uint32_t kButtonRight = 0x4;
const uint32_t kButtonLeft = 0x8;
const uint32_t kButtonA = 0x10;
const uint32_t kButtonB = 0x20;
const uint32_t kButtonLeftShoulder = 0x40;
const uint32_t kButtonRightShoulder = 0x80;
const uint32_t kButtonMenu = 0x100;
const uint32_t kButtonHint = 0x200;

class CTouchMessage : public CEventMessage {
public:
    explicit CTouchMessage(const tTouchData& data) : CEventMessage(kTouchEvent, sizeof(CTouchMessage)), data(data) {}
    const tTouchData& GetTouchData() const { return data; }

private:
    tTouchData data;
};

class CButtonMessage : public CEventMessage {
public:
    explicit CButtonMessage(const tButtonData2& data) : CEventMessage(kButtonEvent, sizeof(CButtonMessage)), data(data)
    {
    }
    const tButtonData2& GetButtonData() const { return data; }

private:
    tButtonData2 data;
};

} // namespace Kavo
} // namespace Quendral

#endif
