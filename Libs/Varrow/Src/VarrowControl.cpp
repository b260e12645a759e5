// Animation controls: clocks, loops, weights, easing and the global list of live controls.
#include "VarrowControl.h"

#include <cmath>
#include <cstring>

#include "VarrowGlobalList.h"

namespace varrow {

namespace {

const float OneOver255 = FloatFromBits(0x3B808081u);

// Rounds by adding 0.5 before the int conversion: 0.5 gives 127.5 + 0.5 = 128. Only the low eight
// bits are kept.
inline uint32_t EaseByte(float v)
{
    return uint32_t(int(v * 255.0f + 0.5f)) & 0xFFu;
}
// p0 goes in the lowest byte and p3 in the highest; EaseValue(Values, i) reads byte i back.
inline uint32_t PackEase(float p0, float p1, float p2, float p3)
{
    return EaseByte(p0) | (EaseByte(p1) << 8) | (EaseByte(p2) << 16) | (EaseByte(p3) << 24);
}
inline float EaseValue(uint32_t Values, int i)
{
    return float((Values >> (8 * i)) & 0xFFu) * OneOver255;
}

// A cubic Bezier in Bernstein form over u = (t - s) / (e - s), held at p0 before s and at p3 after
// e. At u = 0.5 it gives (p0 + 3p1 + 3p2 + p3) / 8. A zero-length span gives p0 when t is before s
// and p3 otherwise.
float EaseCurve(uint32_t Values, float s, float e, float t)
{
    float p0 = EaseValue(Values, 0), p3 = EaseValue(Values, 3);
    if (e == s) return s > t ? p0 : p3;
    float u = (t - s) / (e - s);
    if (u < 0) return p0;
    if (u > 1) return p3;
    float p1 = EaseValue(Values, 1), p2 = EaseValue(Values, 2);
    float v = 1 - u;
    return p0 * v * v * v + p1 * 3 * u * v * v + p2 * 3 * u * u * v + p3 * u * u * u;
}

// Whole loops in x loop lengths, toward zero, without overflowing an int.
inline int32_t TruncLoops(float x)
{
    // NaN gives 0. Values beyond ±1e9 are clamped before the conversion, because converting a
    // float outside int's range is undefined.
    if (!(x == x)) return 0;
    if (x > 1.0e9f) return 1000000000;
    if (x < -1.0e9f) return -1000000000;
    return int32_t(x);
}

// LoopCount 0 means the control loops without end, and loop indices are never clamped.
inline bool Finite(const control& c)
{
    return c.LoopCount != 0;
}

inline int32_t ClampLoop(const control& c, int32_t Index)
{
    if (!Finite(c)) return Index;
    if (Index > c.LoopCount - 1) Index = c.LoopCount - 1;
    if (Index < 0) Index = 0;
    return Index;
}

// Folds the model time not yet seen into the local clock and loop index.
void FoldIn(control& c)
{
    // With no pending delta nothing is renormalised, even if the clock is already out of range.
    if (c.PendingClockDelta == 0) return;
    c.LocalClock += c.PendingClockDelta * c.Speed;
    c.PendingClockDelta = 0;
    if (!(c.LocalDuration > 0)) return; // a control without length never wraps
    int32_t NewIndex;
    if (c.LocalClock < 0) {
        if (Finite(c) && c.LoopIndex < 1) return;
        NewIndex = ClampLoop(c, c.LoopIndex + TruncLoops(c.LocalClock / c.LocalDuration) - 1);
    } else if (c.LocalClock >= c.LocalDuration) {
        if (Finite(c) && c.LoopIndex >= c.LoopCount - 1) return;
        NewIndex = ClampLoop(c, c.LoopIndex + TruncLoops(c.LocalClock / c.LocalDuration));
    } else {
        return;
    }
    if (NewIndex != c.LoopIndex) {
        c.LocalClock -= float(NewIndex - c.LoopIndex) * c.LocalDuration;
        c.LoopIndex = NewIndex;
    }
}

// Every binding in the ring is told whether the control now has an effect.
void RelinkAll(control& c)
{
    bool Effect = ControlHasEffect(c);
    for (model_control_binding* b = c.BindingSentinel.ControlNext; b != &c.BindingSentinel; b = b->ControlNext)
        RelinkModelSideOfControlBinding(*b, Effect);
}

// Removes the control from the global list before its binding ring and memory are freed, so
// iteration never meets a freed control.
void FreeControlNow(control* c)
{
    global_list<control>::Remove(*c);
    c->Flags &= ~uint32_t(ControlActive | ControlCheckCompletion | ControlFreeOnceUnused);
    FreeControlRing(c->BindingSentinel);
    VarrowAnimFree(c);
}

} // namespace

// Returns null if the allocation fails. The control starts active, at speed 1, with one loop and
// weight 1, and is added to the global list.
control* CreateControl(float StartClock, float LocalDuration)
{
    control* c = static_cast<control*>(VarrowAnimAllocate(16, int(sizeof(control))));
    if (!c) return nullptr;
    std::memset(static_cast<void*>(c), 0, sizeof(control));
    InitializeSentinel(c->BindingSentinel);
    c->Flags = ControlActive;
    c->Clock = StartClock;
    c->Speed = 1;
    c->LocalDuration = LocalDuration;
    c->LoopCount = 1;
    c->Weight = 1;
    // In PackEase's byte order, ease-in rises from byte 0 to byte 255 and ease-out falls from 255
    // to 0. Both stay unused until their flags are set.
    c->EaseInValues = 0xFFFF0000u;
    c->EaseOutValues = 0x0000FFFFu;
    global_list<control>::Add(*c);
    return c;
}

void FreeControl(control* Control)
{
    if (Control) FreeControlNow(Control);
}

// Frees at once when no binding remains; otherwise the flag lets FreeControlIfUnused free the
// control later.
void FreeControlOnceUnused(control& Control)
{
    Control.Flags |= ControlFreeOnceUnused;
    if (ControlIsUnused(Control)) FreeControlNow(&Control);
}

bool FreeControlIfUnused(control* Control)
{
    if (!Control || !(Control->Flags & ControlFreeOnceUnused) || !ControlIsUnused(*Control)) return false;
    FreeControlNow(Control);
    return true;
}

bool FreeControlIfComplete(control* Control)
{
    if (!Control || !ControlIsComplete(*Control)) return false;
    FreeControlNow(Control);
    return true;
}

// Unused means the binding ring holds only its sentinel.
bool ControlIsUnused(const control& Control)
{
    return Control.BindingSentinel.ControlNext == &Control.BindingSentinel;
}

// Local time advances lazily: the clock difference is stored here and applied by FoldIn on the
// next local read. SetControlClockOnly moves the clock without adding any pending time.
void SetControlClock(control& c, float t)
{
    c.PendingClockDelta += t - c.Clock;
    c.Clock = t;
}
void SetControlClockOnly(control& c, float t)
{
    c.Clock = t;
}
float GetControlClock(const control& c)
{
    return c.Clock;
}

// Discards any pending time, so the value set is read back as it stands.
void SetControlRawLocalClock(control& c, float t)
{
    c.LocalClock = t;
    c.PendingClockDelta = 0;
}
float GetControlRawLocalClock(control& c)
{
    FoldIn(c);
    return c.LocalClock;
}
float GetControlClampedLocalClock(control& c)
{
    FoldIn(c);
    float t = c.LocalClock;
    if (t > c.LocalDuration) t = c.LocalDuration;
    if (t < 0) t = 0;
    return t;
}
int32_t GetControlLoopIndex(control& c)
{
    FoldIn(c);
    return c.LoopIndex;
}
// Pending time is not folded in first, so it is applied later relative to the new index.
void SetControlLoopIndex(control& c, int32_t Index)
{
    c.LoopIndex = Index;
}

// A forced clamp reports no looping, and an endless control reports both. Otherwise, with
// LoopCount 3, index 1 reports both, while index 2 reports underflow only.
void GetControlLoopState(control& c, bool& UnderflowLoop, bool& OverflowLoop)
{
    FoldIn(c);
    if (c.Flags & ControlForceClampedLooping) {
        UnderflowLoop = OverflowLoop = false;
    } else if (!Finite(c)) {
        UnderflowLoop = OverflowLoop = true;
    } else {
        UnderflowLoop = c.LoopIndex > 0;
        OverflowLoop = c.LoopIndex < c.LoopCount - 1;
    }
}

int32_t GetControlLoopCount(const control& c)
{
    return c.LoopCount;
}
void SetControlLoopCount(control& c, int32_t Count)
{
    c.LoopCount = Count;
}
float GetControlLocalDuration(const control& c)
{
    return c.LocalDuration;
}
float GetControlSpeed(const control& c)
{
    return c.Speed;
}
void SetControlSpeed(control& c, float Speed)
{
    c.Speed = Speed;
}

// Going forward, the time left is the rest of the current loop plus the whole loops after it.
// LocalDuration 2, clock 0.5, speed 1, LoopCount 3 and index 1 give 1.5 + 2 = 3.5. Going backward,
// it is the time to reach local 0 plus the loops before.
float GetControlDurationLeft(control& c)
{
    FoldIn(c);
    if (!Finite(c) || c.Speed == 0) return InfiniteValue();
    if (c.Speed > 0) {
        if (c.LoopIndex >= c.LoopCount) return 0;
        return (c.LocalDuration - c.LocalClock) / c.Speed +
               (c.LocalDuration / c.Speed) * float(c.LoopCount - c.LoopIndex - 1);
    }
    if (c.LoopIndex < 0) return 0;
    return c.LocalClock / -c.Speed + (c.LocalDuration / -c.Speed) * float(c.LoopIndex);
}

// LocalDuration 2 at speed -0.5 over 3 loops gives 2 / 0.5 * 3 = 12.
float GetControlDuration(const control& c)
{
    if (c.LoopCount == 0 || c.Speed == 0) return InfiniteValue();
    return c.LocalDuration / std::fabs(c.Speed) * float(c.LoopCount);
}

float GetControlCycleDuration(const control& c)
{
    if (c.Speed == 0) return InfiniteValue();
    return c.LocalDuration / std::fabs(c.Speed);
}

// Sets the local clock back by (TargetClock - CurrentClock) * Speed, so that it reads LocalClock
// once the clock reaches TargetClock. It then moves whole loops into the index. LocalClock 1 with
// a gap of 2 at speed 1 gives -1: k = 0 - 1, the index drops by 1 and the local clock becomes 1. A
// finite control's clamp limits how far the clock shifts.
void SetControlTargetState(control& c, float CurrentClock, float TargetClock, float LocalClock, int32_t LoopIndex)
{
    c.Clock = CurrentClock;
    c.PendingClockDelta = 0;
    c.LoopIndex = LoopIndex;
    c.LocalClock = LocalClock - (TargetClock - CurrentClock) * c.Speed;
    if (!(c.LocalDuration > 0)) return;
    int32_t k = TruncLoops(c.LocalClock / c.LocalDuration);
    if (c.LocalClock < 0) k -= 1;
    int32_t NewIndex = ClampLoop(c, LoopIndex + k);
    if (NewIndex != LoopIndex) {
        c.LocalClock -= float(NewIndex - LoopIndex) * c.LocalDuration;
        c.LoopIndex = NewIndex;
    }
}

void SetControlForceClampedLooping(control& c, bool On)
{
    if (On)
        c.Flags |= ControlForceClampedLooping;
    else
        c.Flags &= ~uint32_t(ControlForceClampedLooping);
}

// Only model-time clocks move; LocalClock and the pending delta are untouched, so no local time
// passes.
void RecenterControlClocks(control& c, float dt)
{
    c.Clock += dt;
    c.CompletionClock += dt;
    c.EaseInStartClock += dt;
    c.EaseInEndClock += dt;
    c.EaseOutStartClock += dt;
    c.EaseOutEndClock += dt;
}

void RecenterAllControlClocks(float dt)
{
    global_list<control>::ForEach([dt](control& c) { RecenterControlClocks(c, dt); });
}

void SetControlCompletionCheckFlag(control& c, bool On)
{
    if (On)
        c.Flags |= ControlCheckCompletion;
    else
        c.Flags &= ~uint32_t(ControlCheckCompletion);
}
bool GetControlCompletionCheckFlag(const control& c)
{
    return (c.Flags & ControlCheckCompletion) != 0;
}
void CompleteControlAt(control& c, float t)
{
    c.CompletionClock = t;
    c.Flags |= ControlCheckCompletion;
}
float GetControlCompletionClock(const control& c)
{
    return c.CompletionClock;
}
// Complete only while checking is on and Clock has reached CompletionClock.
bool ControlIsComplete(const control& c)
{
    return (c.Flags & ControlCheckCompletion) && c.CompletionClock <= c.Clock;
}

void SetControlActive(control& c, bool On)
{
    // Returns early when the state is unchanged, so bindings are relinked only when
    // ControlHasEffect can change.
    if (((c.Flags & ControlActive) != 0) == On) return;
    if (On)
        c.Flags |= ControlActive;
    else
        c.Flags &= ~uint32_t(ControlActive);
    RelinkAll(c);
}
bool ControlIsActive(const control& c)
{
    return (c.Flags & ControlActive) != 0;
}

void SetControlWeight(control& c, float Weight)
{
    bool WasZero = c.Weight == 0;
    c.Weight = Weight;
    // Relinks only when the weight crosses zero, the one weight change ControlHasEffect can see.
    if (WasZero != (Weight == 0)) RelinkAll(c);
}
float GetControlWeight(const control& c)
{
    return c.Weight;
}
bool ControlHasEffect(const control& c)
{
    return (c.Flags & ControlActive) && c.Weight != 0;
}

// When ease-in starts first, ease-out applies from its start and ease-in overrides up to its end.
// Otherwise, with both enabled: the out curve runs until its end, then a linear bridge runs to the
// in curve's first value, then the in curve, then 1. With out ending at 2 and in starting at 4, t
// = 3 gives the mean of out's p3 and in's p0.
float GetControlEaseCurveMultiplier(const control& c)
{
    const float t = c.Clock;
    const bool In = (c.Flags & ControlEaseIn) != 0;
    const bool Out = (c.Flags & ControlEaseOut) != 0;
    auto InValue = [&] { return EaseCurve(c.EaseInValues, c.EaseInStartClock, c.EaseInEndClock, t); };
    auto OutValue = [&] { return EaseCurve(c.EaseOutValues, c.EaseOutStartClock, c.EaseOutEndClock, t); };
    if (c.EaseInStartClock < c.EaseOutStartClock) {
        float m = 1;
        if (Out && c.EaseOutStartClock <= t) m = OutValue();
        if (In && t <= c.EaseInEndClock) m = InValue();
        return m;
    }
    if (!Out) return (In && t <= c.EaseInEndClock) ? InValue() : 1.0f;
    if (!In) return c.EaseOutStartClock <= t ? OutValue() : 1.0f;
    if (t <= c.EaseOutEndClock) return OutValue();
    if (t <= c.EaseInStartClock) {
        float u = (t - c.EaseOutEndClock) / (c.EaseInStartClock - c.EaseOutEndClock);
        return EaseValue(c.EaseOutValues, 3) * (1 - u) + EaseValue(c.EaseInValues, 0) * u;
    }
    if (t <= c.EaseInEndClock) return InValue();
    return 1;
}

float GetControlEffectiveWeight(const control& c)
{
    // An inactive control weighs 0. An active one weighs the multiplier times Weight, which is
    // plain Weight when no ease applies.
    return (c.Flags & ControlActive) ? GetControlEaseCurveMultiplier(c) * c.Weight : 0.0f;
}

void SetControlEaseIn(control& c, bool On)
{
    if (On)
        c.Flags |= ControlEaseIn;
    else
        c.Flags &= ~uint32_t(ControlEaseIn);
}
void SetControlEaseOut(control& c, bool On)
{
    if (On)
        c.Flags |= ControlEaseOut;
    else
        c.Flags &= ~uint32_t(ControlEaseOut);
}

void SetControlEaseInCurve(control& c, float Start, float End, float p0, float p1, float p2, float p3)
{
    c.EaseInStartClock = Start;
    c.EaseInEndClock = End;
    // Setting a curve does not enable it; SetControlEaseIn and SetControlEaseOut toggle the flags.
    c.EaseInValues = PackEase(p0, p1, p2, p3);
}
void SetControlEaseOutCurve(control& c, float Start, float End, float p0, float p1, float p2, float p3)
{
    c.EaseOutStartClock = Start;
    c.EaseOutEndClock = End;
    c.EaseOutValues = PackEase(p0, p1, p2, p3);
}

// Starts from the current multiplier, or 0, held for the first two control points and rising to 1.
// The start value is quantised to a byte. Ease-out is turned off. Returns the clock at which the
// ease ends.
float EaseControlIn(control& c, float Duration, bool FromCurrent)
{
    float t = c.Clock;
    float m = FromCurrent ? GetControlEaseCurveMultiplier(c) : 0.0f;
    c.EaseInValues = PackEase(m, m, 1, 1);
    c.Flags |= ControlEaseIn;
    c.Flags &= ~uint32_t(ControlEaseOut);
    c.EaseInStartClock = t;
    c.EaseInEndClock = t + Duration;
    return t + Duration;
}

float EaseControlOut(control& c, float Duration)
{
    float t = c.Clock;
    // The multiplier is read before the flags change, so the ease-out starts from whatever easing
    // was in effect.
    float m = GetControlEaseCurveMultiplier(c);
    c.Flags |= ControlEaseOut;
    c.Flags &= ~uint32_t(ControlEaseIn);
    c.EaseOutStartClock = t;
    c.EaseOutEndClock = t + Duration;
    c.EaseOutValues = PackEase(m, m, 0, 0);
    return t + Duration;
}

model_control_binding& GetControlBindingSentinel(control& c)
{
    return c.BindingSentinel;
}
void** GetControlUserDataArray(control& c)
{
    return c.UserData;
}

namespace {
// Gives an answer only when the control has exactly one binding that supplies the selected
// callback. No binding, several bindings or a null callback give false. The returned pointer is
// always &c.
control* OnlyBindingCheck(control& c, bool (*model_control_callbacks::*Slot)(model_control_binding&), bool& Result)
{
    Result = false;
    model_control_binding* b = c.BindingSentinel.ControlNext;
    if (b == &c.BindingSentinel || b->ControlNext != &c.BindingSentinel) return &c;
    if (b->Callbacks && b->Callbacks->*Slot) Result = (b->Callbacks->*Slot)(*b);
    return &c;
}
} // namespace

bool ControlIsMirrored(control& c)
{
    bool r;
    OnlyBindingCheck(c, &model_control_callbacks::ControlIsMirrored, r);
    return r;
}
bool ControlIsRetargeted(control& c)
{
    bool r;
    // Retargeting is answered by the binding's ControlIsRebased callback.
    OnlyBindingCheck(c, &model_control_callbacks::ControlIsRebased, r);
    return r;
}

// Iterate with Begin, Next and End; FreeControl removes a control from this list.
control* GetGlobalControlsBegin()
{
    return global_list<control>::Begin();
}
control* GetGlobalControlsEnd()
{
    return global_list<control>::End();
}
control* GetGlobalNextControl(control* c)
{
    return global_list<control>::Next(c);
}

} // namespace varrow
