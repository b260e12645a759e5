// Conversion of a data tree into other record layouts, members matched by name.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowFileLayout.h"
#include "Varrow/VarrowRecords.h"
#include "VarrowFileInternal.h"
#include "VarrowLog.h"

namespace varrow {

namespace {

constexpr int MaxConvertDepth = 1000;

// State shared by one conversion pass. RunConversion makes a measuring pass (Writing false), where
// each allocation is its own scratch buffer and Used totals the rounded sizes, then a writing pass
// that carves the same allocations, in the same order, out of one block of exactly that size.
// Failed latches: once set, later steps return early and the result is discarded.
struct convert_context {
    // Source record address to its converted copy, so records reached by several references, or by
    // a cycle, convert once. RemapPointers also uses it to redirect pointers that were copied
    // verbatim.
    std::unordered_map<const void*, void*> ObjectMap;
    // When true, each target member is reset by MakeEmptyDataTypeMember before matching;
    // MergeSingleObject clears it so members with no source keep their current values.
    bool EmptyFirst = true;
    bool Writing = false;
    // Bytes handed out so far, always a multiple of 8; after the measuring pass it is the block
    // size the writing pass needs.
    size_t Used = 0;
    size_t Capacity = 0;
    uint8_t* Base = nullptr;
    std::vector<std::unique_ptr<uint8_t[]>> Scratch; // measuring pass
    // When set, every source record, array, string and type must lie inside the loaded file; when
    // null, InBounds and TypeIsValid pass everything.
    const section_bounds* Bounds = nullptr;
    // Types already checked or exempted, so each definition graph is walked at most once per
    // context.
    std::unordered_set<const data_type_definition*> ValidTypes;
    bool Failed = false;
    int Depth = 0;
    // Byte budget for the whole output; unlimited unless RunConversion has Bounds.
    size_t OutputLimit = SIZE_MAX;
    // Records converted and records queued for the pointer remap, limited like the output: empty
    // records cost no output, and overlapping arrays would queue the same records over and over.
    size_t Steps = 0;
    size_t StepLimit = SIZE_MAX;

    // Counts one unit of work and returns false once StepLimit is passed, latching Failed so
    // callers can stop at once.
    bool Step()
    {
        if (++Steps > StepLimit) Failed = true;
        return !Failed;
    }

    // Every entry starts 8-aligned so that pointer arrays can be read as such.
    void* Allocate(size_t Size)
    {
        // Rounds up to a multiple of 8, e.g. 13 becomes 16; 0 stays 0.
        Size = (Size + 7) & ~size_t(7);
        // A file whose arrays refer to each other over and over, or whose converted arrays grow
        // far beyond the file, would convert to a tree many times its size, and take as long:
        // refused, and a large block past the limit not even allocated (null).
        if (Used + Size > OutputLimit) {
            Failed = true;
            // Small blocks past the limit are still returned, so the caller can finish writing
            // into memory it owns; Failed already discards the result.
            if (Size > 4096) return nullptr;
        }
        // Measuring: a separate zeroed buffer per request, at least 4 bytes so even an empty
        // request gets usable memory.
        if (!Writing) {
            Scratch.emplace_back(new uint8_t[Size ? Size : 4]());
            Used += Size;
            return Scratch.back().get();
        }
        // The block is full: the pass fails, but the caller still gets scratch memory to write
        // into. SingleObject relies on this with Capacity 0 for number texts.
        if (Used + Size > Capacity) {
            Failed = true;
            Scratch.emplace_back(new uint8_t[Size ? Size : 4]());
            return Scratch.back().get();
        }
        // Used stays a multiple of 8, so every entry keeps Base's alignment.
        void* P = Base + Used;
        Used += Size;
        return P;
    }

    bool InBounds(const void* P, size_t Size) const { return !Bounds || Bounds->Contains(P, Size); }

    // The runtime's own definitions (the target and the curves the conversion makes) need no check.
    void TrustTypes(const data_type_definition* Type)
    {
        // Iterative walk over ReferenceType links; insert returning false stops revisits, so
        // recursive or shared definitions terminate.
        std::vector<const data_type_definition*> Pending{Type};
        while (!Pending.empty()) {
            const data_type_definition* T = Pending.back();
            Pending.pop_back();
            if (!T || !ValidTypes.insert(T).second) continue;
            // A definition is an array of members closed by an EndMember entry.
            for (const data_type_definition* M = T; M->Type != EndMember; ++M)
                if (const data_type_definition* Ref = M->ReferenceType) Pending.push_back(Ref);
        }
    }

    // Every type reachable from Type has its records and names inside the file.
    bool TypeIsValid(const data_type_definition* Type)
    {
        // A null type has no members to read, so it passes; with no Bounds every type passes.
        if (!Type) return true;
        if (!Bounds || ValidTypes.count(Type)) return true;
        std::vector<const data_type_definition*> Pending{Type};
        while (!Pending.empty()) {
            const data_type_definition* T = Pending.back();
            Pending.pop_back();
            if (!T || ValidTypes.count(T)) continue;
            // One definition outside the file fails the whole graph.
            if (!Bounds->ContainsType(T)) return false;
            ValidTypes.insert(T);
            for (const data_type_definition* M = T; M->Type != EndMember; ++M)
                if (const data_type_definition* Ref = M->ReferenceType) Pending.push_back(Ref);
        }
        return true;
    }
};

// Load and Store go through memcpy, so fields may sit at any alignment inside packed records.
template <typename T>
T Load(const uint8_t* P)
{
    T V;
    std::memcpy(&V, P, sizeof(T));
    return V;
}
template <typename T>
void Store(uint8_t* P, T V)
{
    std::memcpy(P, &V, sizeof(T));
}

// Linear scan with a case-insensitive name match (StringsAreEqualLowercase returns 0 for equal).
// Offset sums the sizes of every member before the match, unnamed ones included: for members int32
// "a" then float "b", asking for "B" gives Offset 4. With no match the result is null.
const data_type_definition* FindMember(const data_type_definition* Type, const char* Name, int32_t& Offset)
{
    Offset = 0;
    if (!Type || !Name) return nullptr;
    for (; Type->Type != EndMember; ++Type) {
        if (Type->Name && StringsAreEqualLowercase(Type->Name, Name) == 0) return Type;
        Offset += GetMemberTypeSize(*Type);
    }
    return nullptr;
}

bool IsNumber(member_type Kind)
{
    // Relies on the numeric kinds lying contiguously in member_type from Real32Member to
    // Real16Member.
    return Kind >= Real32Member && Kind <= Real16Member;
}

// A float rounded half up, as the conversion always has, and saturated to [Low, High];
// NaN gives 0.
int64_t RoundSaturated(float V, int64_t Low, int64_t High)
{
    // NaN is the only value unequal to itself.
    if (V != V) return 0;
    // Half up toward positive infinity: 2.5 gives 3, and -2.5 gives -2.0, hence -2.
    const float Rounded = V + 0.5f;
    if (Rounded <= float(Low)) return Low;
    // float(INT32_MAX) rounds up to 2147483648, so values at that limit return High here before
    // the cast could overflow.
    if (Rounded >= float(High)) return High;
    return static_cast<int64_t>(Rounded);
}

// Source value as an integer and as a float.
void ReadValue(convert_context& Ctx, member_type Kind, const uint8_t* P, int32_t& I, float& R)
{
    I = 0;
    R = 0;
    switch (Kind) {
    case StringMember: {
        // Text is parsed only when the pointer lies in the file; strtof and strtol stop at the
        // first character they cannot use, so "12abc" gives 12 and text with no number gives 0.
        const char* Text = Load<const char*>(P);
        if (Text && (!Ctx.Bounds || Ctx.Bounds->ContainsString(Text))) {
            R = std::strtof(Text, nullptr);
            I = static_cast<int32_t>(std::strtol(Text, nullptr, 10));
        }
        break;
    }
    case Real32Member:
        R = Load<float>(P);
        // Rounded half up and saturated, e.g. 1.5 gives 2 and 3e10 gives INT32_MAX.
        I = int32_t(RoundSaturated(R, INT32_MIN, INT32_MAX));
        break;
    case Int8Member:
        I = Load<int8_t>(P);
        R = float(I);
        break;
    case UInt8Member:
        I = Load<uint8_t>(P);
        R = float(I);
        break;
    case BinormalInt8Member: {
        const int8_t V = Load<int8_t>(P);
        // As an integer the value snaps to -1, 0 or 1 at half scale (64 gives 1, 63 gives 0); as a
        // float it is V / 127, so 127 gives 1.0.
        I = V > 63 ? 1 : V < -63 ? -1 : 0;
        R = V / 127.0f;
        break;
    }
    case NormalUInt8Member: {
        const uint8_t V = Load<uint8_t>(P);
        // 128 and above give 1, less gives 0; the float is V / 255.
        I = V > 127 ? 1 : 0;
        R = V / 255.0f;
        break;
    }
    case Int16Member:
        I = Load<int16_t>(P);
        R = float(I);
        break;
    case UInt16Member:
        I = Load<uint16_t>(P);
        R = float(I);
        break;
    case BinormalInt16Member: {
        const int16_t V = Load<int16_t>(P);
        I = V > 16383 ? 1 : V < -16383 ? -1 : 0;
        R = V / 32767.0f;
        break;
    }
    case NormalUInt16Member: {
        const uint16_t V = Load<uint16_t>(P);
        I = V > 32767 ? 1 : 0;
        R = V / 65535.0f;
        break;
    }
    case Int32Member:
        I = Load<int32_t>(P);
        R = float(I);
        break;
    case UInt32Member: {
        const uint32_t V = Load<uint32_t>(P);
        // Values above INT32_MAX wrap to a negative I, while R keeps the unsigned magnitude.
        I = int32_t(V);
        R = float(V);
        break;
    }
    case Real16Member:
        R = Real16ToReal32(Load<uint16_t>(P));
        I = int32_t(RoundSaturated(R, INT32_MIN, INT32_MAX));
        break;
    default:
        break;
    }
}

// Float to integer without undefined behaviour for values out of range.
int64_t Truncate(float V)
{
    // NaN fails V == V and gives 0. 9.2e18 lies just under 2^63, so the cast below stays in range.
    if (!(V == V)) return 0;
    if (V >= 9.2e18f) return INT64_MAX;
    if (V <= -9.2e18f) return INT64_MIN;
    return static_cast<int64_t>(V);
}

bool IsFloat(member_type Kind)
{
    return Kind == Real32Member || Kind == Real16Member;
}

// Writes one element of kind Kind from the pair ReadValue produced. Source is read only when both
// kinds are Real16, so the half-precision bits pass through unchanged.
void WriteValue(member_type Kind, uint8_t* P, member_type SourceKind, const uint8_t* Source, int32_t I, float R)
{
    // Floats become integers saturated to the width written; integers keep their low bits.
    const bool Saturate = IsFloat(SourceKind);
    switch (Kind) {
    case Real32Member:
        Store<float>(P, R);
        break;
    case Int8Member:
        // Float 200.0 into Int8 gives 127; integer 200 from an Int32 keeps its low byte 0xC8,
        // which reads back as -56.
        if (Saturate) I = int32_t(RoundSaturated(R, INT8_MIN, INT8_MAX));
        Store<uint8_t>(P, uint8_t(I));
        break;
    case UInt8Member:
        if (Saturate) I = int32_t(RoundSaturated(R, 0, UINT8_MAX));
        Store<uint8_t>(P, uint8_t(I));
        break;
    case Int16Member:
        if (Saturate) I = int32_t(RoundSaturated(R, INT16_MIN, INT16_MAX));
        Store<uint16_t>(P, uint16_t(I));
        break;
    case UInt16Member:
        if (Saturate) I = int32_t(RoundSaturated(R, 0, UINT16_MAX));
        Store<uint16_t>(P, uint16_t(I));
        break;
    case BinormalInt8Member:
        // Normalized targets always come from R with no saturation: 1.0 gives 127.5, truncated to
        // 127, while out-of-range results keep only their low bits.
        Store<uint8_t>(P, uint8_t(Truncate(R * 127.0f + 0.5f)));
        break;
    case NormalUInt8Member:
        Store<uint8_t>(P, uint8_t(Truncate(R * 255.0f + 0.5f)));
        break;
    case BinormalInt16Member:
        Store<uint16_t>(P, uint16_t(Truncate(R * 32767.0f + 0.5f)));
        break;
    case NormalUInt16Member:
        Store<uint16_t>(P, uint16_t(Truncate(R * 65535.0f + 0.5f)));
        break;
    case Int32Member:
        Store<int32_t>(P, I);
        break;
    case UInt32Member:
        // From floats, saturated to [0, UINT32_MAX]; from integers, I's bits, so -1 becomes
        // 0xFFFFFFFF.
        if (Saturate)
            Store<uint32_t>(P, uint32_t(RoundSaturated(R, 0, UINT32_MAX)));
        else
            Store<int32_t>(P, I);
        break;
    case Real16Member:
        Store<uint16_t>(P, SourceKind == Real16Member ? Load<uint16_t>(Source) : Real32ToReal16(R));
        break;
    default:
        break;
    }
}

bool RestIsCurve(const data_type_definition* Member)
{
    // Compares the member list starting at Member with Curve2Type, names included.
    return DataTypesAreEqualWithNames(Member, Curve2Type);
}

// Declared ahead because ConvertPointers and ConvertObjectInTree recurse into each other.
void* ConvertObjectInTree(convert_context& Ctx, const data_type_definition* SourceType, const void* Source,
                          const data_type_definition* TargetType, void* Target, bool UseMap);

// Values of one record.
void ConvertData(convert_context& Ctx, const data_type_definition* SourceType, const uint8_t* Source,
                 const data_type_definition* TargetType, uint8_t* Target)
{
    // Walks the target's members, finds each source member by name and advances Target by the
    // member's size. Members of the same kind, pointers and strings included, are copied byte for
    // byte here; ConvertPointers then overwrites the pointers it converts.
    for (const data_type_definition* D = TargetType; D && D->Type != EndMember; ++D) {
        const int32_t DSize = GetMemberTypeSize(*D);
        if (Ctx.EmptyFirst) MakeEmptyDataTypeMember(*D, Target);
        int32_t SOffset = 0;
        const data_type_definition* S = FindMember(SourceType, D->Name, SOffset);
        if (!S) {
            // A missing member that starts a curve layout ends the value pass for this record;
            // ConvertPointers rebuilds the curve from the old-style members.
            if (RestIsCurve(D)) return;
            Target += DSize;
            continue;
        }
        const uint8_t* SP = Source + SOffset;
        if (S->Type == InlineMember) {
            if (D->Type == InlineMember) {
                // Element by element over the shorter width; extra target elements keep their
                // emptied values. An inline source against any other target kind copies nothing.
                const int32_t Width = std::min(GetMemberArrayWidth(*S), GetMemberArrayWidth(*D));
                const int32_t SStride = GetTotalObjectSize(S->ReferenceType);
                const int32_t DStride = GetTotalObjectSize(D->ReferenceType);
                for (int32_t i = 0; i < Width; ++i)
                    ConvertData(Ctx, S->ReferenceType, SP + i * SStride, D->ReferenceType, Target + i * DStride);
            }
        } else if (S->Type == D->Type) {
            // Copies the smaller size, so a string target shares the source's text.
            std::memcpy(Target, SP, size_t(std::min(GetMemberTypeSize(*S), DSize)));
        } else if (D->Type == StringMember) {
            if (IsNumber(S->Type)) {
                int32_t I;
                float R;
                ReadValue(Ctx, S->Type, SP, I, R);
                char Text[256];
                // Fractional kinds print with "%f", e.g. 0.5 as "0.500000"; integer kinds print
                // with "%d". Both passes print the same text, so the allocation sizes agree.
                if (S->Type == Real32Member || S->Type == Real16Member || S->Type == BinormalInt8Member ||
                    S->Type == NormalUInt8Member || S->Type == BinormalInt16Member || S->Type == NormalUInt16Member)
                    std::snprintf(Text, sizeof(Text), "%f", double(R));
                else
                    std::snprintf(Text, sizeof(Text), "%d", I);
                char* Copy = static_cast<char*>(Ctx.Allocate(std::strlen(Text) + 1));
                std::strcpy(Copy, Text);
                Store<char*>(Target, Copy);
            }
        } else if (IsNumber(D->Type) && (IsNumber(S->Type) || S->Type == StringMember)) {
            const int32_t Width = std::min(GetMemberArrayWidth(*S), GetMemberArrayWidth(*D));
            const int32_t SUnit = GetMemberUnitSize(*S), DUnit = GetMemberUnitSize(*D);
            for (int32_t i = 0; i < Width; ++i) {
                int32_t I;
                float R;
                ReadValue(Ctx, S->Type, SP + i * SUnit, I, R);
                WriteValue(D->Type, Target + i * DUnit, S->Type, SP + i * SUnit, I, R);
            }
        }
        Target += DSize;
    }
}

// Takes Curve as a type pointer followed by a data pointer, and stores in the data's first byte
// the index of the matching entry in CurveFormatTypeDefinitions, or 0xFF when none matches. Only
// the writing pass stores it.
void InitializeCurveFormat(convert_context& Ctx, uint8_t* Curve)
{
    const data_type_definition* Type = Load<const data_type_definition*>(Curve);
    uint8_t* Data = Load<uint8_t*>(Curve + sizeof(void*));
    if (!Type || !Data || !Ctx.InBounds(Data, 1) || !Ctx.TypeIsValid(Type)) return;
    uint8_t Format = 0xFF;
    for (int32_t i = 0; i < CurveFormatCount; ++i)
        if (DataTypesAreEqualWithNames(CurveFormatTypeDefinitions[i], Type)) {
            Format = uint8_t(i);
            break;
        }
    if (Ctx.Writing) Data[0] = Format;
}

// Pointers of one record.
void ConvertPointers(convert_context& Ctx, const data_type_definition* SourceType, const uint8_t* Source,
                     const data_type_definition* TargetType, uint8_t* Target)
{
    // The whole record, kept for rebuilding an old-style curve.
    const uint8_t* RecordSource = Source;
    for (const data_type_definition* D = TargetType; D && D->Type != EndMember && !Ctx.Failed; ++D) {
        const int32_t DSize = GetMemberTypeSize(*D);
        int32_t SOffset = 0;
        const data_type_definition* S = FindMember(SourceType, D->Name, SOffset);
        // Members missing from the source or of another kind keep what ConvertData gave them.
        if (!S || S->Type != D->Type) {
            if (!S && RestIsCurve(D)) {
                // An old-style curve: rebuild it as a float knot/control curve.
                old_curve Old;
                // Both passes run on this same source record with OldCurveType as the target, so
                // the old curve's members are matched by name and its arrays converted into the
                // output.
                ConvertData(Ctx, SourceType, RecordSource, OldCurveType, reinterpret_cast<uint8_t*>(&Old));
                ConvertPointers(Ctx, SourceType, RecordSource, OldCurveType, reinterpret_cast<uint8_t*>(&Old));
                curve_data_da_k32f_c32f* Data =
                    static_cast<curve_data_da_k32f_c32f*>(Ctx.Allocate(sizeof(curve_data_da_k32f_c32f)));
                // Negative knot counts become 0. Dimension is integer division: 10 knots and 31
                // controls give dimension 3 and ControlCount 30. The knot and control arrays
                // converted into Old are reused, not copied again.
                const int32_t Knots = Old.KnotCount > 0 ? Old.KnotCount : 0;
                const int32_t Dimension = Knots >= 1 ? Old.ControlCount / Knots : 0;
                Data->CurveDataHeader.Format = 1;
                Data->CurveDataHeader.Degree = uint8_t(Old.Degree);
                Data->KnotCount = Knots;
                Data->Knots = Old.Knots;
                Data->ControlCount = Knots * Dimension;
                Data->Controls = Old.Controls;
                Store<const data_type_definition*>(Target, CurveDataDaK32fC32fType);
                Store<void*>(Target + sizeof(void*), Data);
                // The rebuilt curve ends this record's pointer pass.
                return;
            }
            Target += DSize;
            continue;
        }
        const uint8_t* SP = Source + SOffset;
        // Records whose layout already matches (and holds no curves) are used in place.
        if (S->ReferenceType && D->ReferenceType &&
            DataTypesAreEqualAndBDoesntInclude(S->ReferenceType, D->ReferenceType, Curve2Type)) {
            Target += DSize;
            continue;
        }
        switch (D->Type) {
        case InlineMember: {
            // Inline arrays recurse element by element; curve elements get their format byte only
            // after their own pointers are converted.
            const int32_t Width = std::min(GetMemberArrayWidth(*S), GetMemberArrayWidth(*D));
            const int32_t SStride = GetTotalObjectSize(S->ReferenceType);
            const int32_t DStride = GetTotalObjectSize(D->ReferenceType);
            for (int32_t i = 0; i < Width; ++i)
                ConvertPointers(Ctx, S->ReferenceType, SP + i * SStride, D->ReferenceType, Target + i * DStride);
            if (DataTypesAreEqualWithNames(D->ReferenceType, Curve2Type))
                for (int32_t i = 0; i < Width; ++i) InitializeCurveFormat(Ctx, Target + i * DStride);
            break;
        }
        case ReferenceMember: {
            // Goes through ObjectMap, so two references to one source record end up pointing to
            // one converted record.
            const void* Pointee = Load<const void*>(SP);
            Store<void*>(Target, ConvertObjectInTree(Ctx, S->ReferenceType, Pointee, D->ReferenceType, nullptr, true));
            break;
        }
        case ReferenceToArrayMember: {
            // Layout: int32 count, then the array pointer at offset 4.
            const int32_t Count = Load<int32_t>(SP);
            const uint8_t* Array = Load<const uint8_t*>(SP + 4);
            if (Count <= 0 || !Array || !S->ReferenceType || !D->ReferenceType) {
                Store<int32_t>(Target, 0);
                Store<void*>(Target + 4, nullptr);
                break;
            }
            const int32_t SStride = GetTotalObjectSize(S->ReferenceType);
            const int32_t DStride = GetTotalObjectSize(D->ReferenceType);
            // Empty records count as a byte each: their count is bounded by the file too.
            if (!Ctx.InBounds(Array, size_t(std::max(SStride, 1)) * size_t(Count))) {
                Ctx.Failed = true;
                return;
            }
            // Elements are converted in place inside one block with UseMap false, so they are
            // neither looked up in nor added to ObjectMap.
            uint8_t* NewArray = static_cast<uint8_t*>(Ctx.Allocate(size_t(DStride) * size_t(Count)));
            // Null only past the output limit, where Failed is already set.
            if (!NewArray) return;
            Store<int32_t>(Target, Count);
            Store<void*>(Target + 4, NewArray);
            for (int32_t i = 0; i < Count && !Ctx.Failed; ++i)
                ConvertObjectInTree(Ctx, S->ReferenceType, Array + i * SStride, D->ReferenceType,
                                    NewArray + i * DStride, false);
            break;
        }
        case ArrayOfReferencesMember: {
            const int32_t Count = Load<int32_t>(SP);
            const uint8_t* Array = Load<const uint8_t*>(SP + 4);
            if (Count <= 0 || !Array) {
                Store<int32_t>(Target, 0);
                Store<void*>(Target + 4, nullptr);
                break;
            }
            // A table of pointers; each entry converts through ObjectMap, and a null entry gives
            // null.
            if (!Ctx.InBounds(Array, sizeof(void*) * size_t(Count))) {
                Ctx.Failed = true;
                return;
            }
            void** NewArray = static_cast<void**>(Ctx.Allocate(sizeof(void*) * size_t(Count)));
            if (!NewArray) return;
            Store<int32_t>(Target, Count);
            Store<void*>(Target + 4, NewArray);
            for (int32_t i = 0; i < Count && !Ctx.Failed; ++i) {
                const void* Entry = Load<const void*>(Array + i * sizeof(void*));
                void* Converted = ConvertObjectInTree(Ctx, S->ReferenceType, Entry, D->ReferenceType, nullptr, true);
                std::memcpy(&NewArray[i], &Converted, sizeof(void*));
            }
            break;
        }
        default:
            break;
        }
        Target += DSize;
    }
}

// Returns the converted record. With Target given (an array element) it writes there; otherwise it
// allocates and registers the copy in ObjectMap before recursing, so a cycle back to Source finds
// the entry and stops.
void* ConvertObjectInTree(convert_context& Ctx, const data_type_definition* SourceType, const void* Source,
                          const data_type_definition* TargetType, void* Target, bool UseMap)
{
    if (!Source || Ctx.Failed) return nullptr;
    if (UseMap) {
        auto Found = Ctx.ObjectMap.find(Source);
        if (Found != Ctx.ObjectMap.end()) return Found->second;
    }
    // Only records actually converted count a step; map hits are free.
    if (!Ctx.Step()) return nullptr;
    if (!Ctx.TypeIsValid(SourceType) || !Ctx.InBounds(Source, size_t(GetTotalObjectSize(SourceType))) ||
        Ctx.Depth > MaxConvertDepth) {
        Ctx.Failed = true;
        return nullptr;
    }
    if (!Target) {
        Target = Ctx.Allocate(size_t(GetTotalObjectSize(TargetType)));
        if (!Target) return nullptr;
        Ctx.ObjectMap[Source] = Target;
    }
    // Depth tracks nesting so that the check above bounds the recursion.
    ++Ctx.Depth;
    const uint8_t* S = static_cast<const uint8_t*>(Source);
    uint8_t* T = static_cast<uint8_t*>(Target);
    ConvertData(Ctx, SourceType, S, TargetType, T);
    ConvertPointers(Ctx, SourceType, S, TargetType, T);
    --Ctx.Depth;
    return Target;
}

// Redirects pointers that the value pass copied verbatim to records converted elsewhere.
void RemapPointers(convert_context& Ctx, const data_type_definition* RootType, uint8_t* Root)
{
    // Keyed by record and type, so the same bytes seen as two types are walked once for each.
    std::set<std::pair<const void*, const void*>> Visited;
    // Arrays already queued, with the longest count queued.
    std::map<std::pair<const void*, const void*>, int32_t> Arrays;
    std::vector<std::pair<const data_type_definition*, uint8_t*>> Work{{RootType, Root}};
    // Push skips records already visited before counting a step; once steps run out, Failed ends
    // the loop.
    auto Push = [&](const data_type_definition* Type, uint8_t* Record) {
        if (Type && Record && !Visited.count({Record, Type}) && Ctx.Step()) Work.push_back({Type, Record});
    };
    // An array is queued again only for a longer count: queued at 5 and seen at 3, it is skipped;
    // seen at 8, all 8 are pushed, and Push drops the first 5 as visited.
    auto FirstQueue = [&Arrays](const uint8_t* Array, const data_type_definition* Type, int32_t Count) {
        int32_t& Queued = Arrays[{Array, Type}];
        if (Queued >= Count) return false;
        Queued = Count;
        return true;
    };
    auto InOutput = [&Ctx](const uint8_t* P, size_t Size) {
        // Range check written as a subtraction so that P + Size cannot overflow.
        return P >= Ctx.Base && P <= Ctx.Base + Ctx.Capacity && Size <= size_t(Ctx.Base + Ctx.Capacity - P);
    };
    auto Readable = [&](const uint8_t* P, size_t Size) { return InOutput(P, Size) || Ctx.InBounds(P, Size); };
    // Rewrites Slot when its pointer has a converted copy, and returns the pointer now in Slot, so
    // the walk follows the copy.
    auto Remap = [&Ctx](uint8_t* Slot) {
        void* Pointer = Load<void*>(Slot);
        auto Found = Ctx.ObjectMap.find(Pointer);
        if (Found != Ctx.ObjectMap.end() && Found->second != Pointer) Store<void*>(Slot, Found->second);
        return Load<uint8_t*>(Slot);
    };
    while (!Work.empty() && !Ctx.Failed) {
        const data_type_definition* Type = Work.back().first;
        uint8_t* Record = Work.back().second;
        Work.pop_back();
        if (!Type || !Record || !Visited.insert({Record, Type}).second) continue;
        // Records neither in the output nor in the file are not walked; without Bounds, InBounds
        // accepts every record.
        if (!Ctx.TypeIsValid(Type) || !Readable(Record, size_t(GetTotalObjectSize(Type)))) continue;
        uint8_t* P = Record;
        for (const data_type_definition* M = Type; M->Type != EndMember; P += GetMemberTypeSize(*M), ++M) {
            const data_type_definition* Ref = M->ReferenceType;
            switch (M->Type) {
            case InlineMember: {
                if (!TypeHasPointers(Ref)) break;
                const int32_t Size = GetTotalObjectSize(Ref);
                for (int32_t i = 0; i < GetMemberArrayWidth(*M); ++i) Push(Ref, P + i * Size);
                break;
            }
            case ReferenceMember:
                Push(Ref, Remap(P));
                break;
            case VariantReferenceMember: {
                // Layout: type pointer, then data pointer; only the data pointer is remapped.
                const data_type_definition* VariantType = Load<const data_type_definition*>(P);
                Push(VariantType, Remap(P + sizeof(void*)));
                break;
            }
            case ReferenceToArrayMember:
            case ReferenceToVariantArrayMember: {
                const bool IsVariant = M->Type == ReferenceToVariantArrayMember;
                const data_type_definition* Element = IsVariant ? Load<const data_type_definition*>(P) : Ref;
                // Variant arrays hold type pointer, count, array; plain ones hold count, then
                // array at offset 4.
                const int32_t Count = Load<int32_t>(P + (IsVariant ? sizeof(void*) : 0));
                uint8_t* Array = Load<uint8_t*>(P + (IsVariant ? sizeof(void*) + 4 : 4));
                if (Count <= 0 || !Array || !Ctx.TypeIsValid(Element) || !TypeHasPointers(Element)) break;
                const int32_t Size = GetTotalObjectSize(Element);
                if (!Readable(Array, size_t(Size) * size_t(Count)) || !FirstQueue(Array, Element, Count)) break;
                for (int32_t i = 0; i < Count; ++i) Push(Element, Array + i * Size);
                break;
            }
            case ArrayOfReferencesMember: {
                const int32_t Count = Load<int32_t>(P);
                uint8_t* Array = Load<uint8_t*>(P + 4);
                if (Count <= 0 || !Array || !Readable(Array, sizeof(void*) * size_t(Count))) break;
                for (int32_t i = 0; i < Count; ++i) Push(Ref, Remap(Array + i * sizeof(void*)));
                break;
            }
            default:
                break;
            }
        }
    }
}

// One pass: Block null measures, otherwise writes into Block. Measured gets Used even when the
// pass fails; the return is null on failure.
void* RunConversion(const data_type_definition* SourceType, void* SourceRoot, const data_type_definition* TargetType,
                    const section_bounds* Bounds, void* Block, size_t BlockSize, size_t* Measured)
{
    convert_context Ctx;
    Ctx.Bounds = Bounds;
    Ctx.Writing = Block != nullptr;
    Ctx.Base = static_cast<uint8_t*>(Block);
    Ctx.Capacity = BlockSize;
    // The step count and the byte count share one limit: a 1 MiB file gives 16 MiB plus 262144
    // bytes.
    if (Bounds) Ctx.StepLimit = Ctx.OutputLimit = 16 * Bounds->LoadedBytes() + (size_t(1) << 18);
    // The target types and the curve type that old-curve rebuilding writes are exempted from
    // bounds checks.
    Ctx.TrustTypes(TargetType);
    Ctx.TrustTypes(CurveDataDaK32fC32fType);
    void* Root = ConvertObjectInTree(Ctx, SourceType, SourceRoot, TargetType, nullptr, true);
    // Remapping reads the written output, so only the writing pass runs it.
    if (Ctx.Writing && Root && !Ctx.Failed) RemapPointers(Ctx, TargetType, static_cast<uint8_t*>(Root));
    if (Measured) *Measured = Ctx.Used;
    return Ctx.Failed ? nullptr : Root;
}

} // namespace

// Measures, allocates one zeroed 8-aligned block, then converts into it. BlockSize gets the size
// only on success and 0 otherwise.
void* ConvertTreeChecked(const data_type_definition* SourceType, void* SourceRoot,
                         const data_type_definition* TargetType, const section_bounds* Bounds, size_t* BlockSize)
{
    if (BlockSize) *BlockSize = 0;
    if (!SourceType || !SourceRoot || !TargetType) return nullptr;
    size_t Size = 0;
    if (!RunConversion(SourceType, SourceRoot, TargetType, Bounds, nullptr, 0, &Size)) return nullptr;
    void* Block = VarrowAllocate(8, Size ? Size : 4);
    if (!Block) return nullptr;
    // Zeroed so bytes the conversion never writes read as zero.
    std::memset(Block, 0, Size ? Size : 4);
    void* Root = RunConversion(SourceType, SourceRoot, TargetType, Bounds, Block, Size, nullptr);
    // The root is the first allocation, so a successful pass returns Block itself; anything else,
    // null included, is a failure.
    if (Root != Block) {
        VarrowDeallocate(Block);
        return nullptr;
    }
    if (BlockSize) *BlockSize = Size;
    return Root;
}

void* ConvertTree(const data_type_definition* SourceType, void* SourceRoot, const data_type_definition* TargetType)
{
    // No bounds, so neither size limit nor bounds checks apply.
    return ConvertTreeChecked(SourceType, SourceRoot, TargetType, nullptr);
}

// Block must hold at least GetConvertedTreeSize bytes; unlike ConvertTreeChecked, it is not zeroed
// first. Returns null on failure.
void* ConvertTreeInPlace(const data_type_definition* SourceType, void* SourceRoot,
                         const data_type_definition* TargetType, void* Block)
{
    size_t Size = 0;
    RunConversion(SourceType, SourceRoot, TargetType, nullptr, nullptr, 0, &Size);
    return RunConversion(SourceType, SourceRoot, TargetType, nullptr, Block, Size, nullptr);
}

int32_t GetConvertedTreeSize(const data_type_definition* SourceType, void* SourceRoot,
                             const data_type_definition* TargetType)
{
    size_t Size = 0;
    RunConversion(SourceType, SourceRoot, TargetType, nullptr, nullptr, 0, &Size);
    // The measured byte count, even when the measuring pass failed.
    return static_cast<int32_t>(Size);
}

namespace {
// Converts values only; no pointer pass runs, and nothing is allocated in lasting memory.
void SingleObject(const data_type_definition* SourceType, const void* Source, const data_type_definition* TargetType,
                  void* Target, bool EmptyFirst)
{
    if (!SourceType || !Source || !TargetType || !Target) return;
    convert_context Ctx;
    Ctx.EmptyFirst = EmptyFirst;
    // Number texts have no room in a single record; they stay empty.
    Ctx.Writing = true;
    Ctx.Capacity = 0;
    ConvertData(Ctx, SourceType, static_cast<const uint8_t*>(Source), TargetType, static_cast<uint8_t*>(Target));
    // Only strings made from numbers point into scratch; string-to-string members keep the
    // source's pointers.
    if (Ctx.Failed) {
        // Drop string pointers into the discarded scratch space.
        uint8_t* T = static_cast<uint8_t*>(Target);
        for (const data_type_definition* D = TargetType; D->Type != EndMember; ++D) {
            if (D->Type == StringMember) {
                int32_t Offset = 0;
                const data_type_definition* S = FindMember(SourceType, D->Name, Offset);
                if (S && S->Type != StringMember) Store<void*>(T, nullptr);
            }
            T += GetMemberTypeSize(*D);
        }
    }
}
} // namespace

void ConvertSingleObject(const data_type_definition* SourceType, const void* Source,
                         const data_type_definition* TargetType, void* Target)
{
    // Target is emptied member by member before being filled.
    SingleObject(SourceType, Source, TargetType, Target, true);
}

void MergeSingleObject(const data_type_definition* SourceType, const void* Source,
                       const data_type_definition* TargetType, void* Target)
{
    // Target members with no source keep their values.
    SingleObject(SourceType, Source, TargetType, Target, false);
}

// Result->Object is the member's address in Record, or, with Record null, the member's offset cast
// to a pointer (offset 12 gives (void*)12). Returns whether the name was found.
bool FindMatchingMember(const data_type_definition* Type, const void* Record, const char* Name, variant* Result)
{
    int32_t Offset = 0;
    const data_type_definition* Member = FindMember(Type, Name, Offset);
    if (Result) {
        Result->Type = Member;
        Result->Object = Member ? (Record ? static_cast<uint8_t*>(const_cast<void*>(Record)) + Offset
                                          : reinterpret_cast<void*>(static_cast<uintptr_t>(Offset)))
                                : nullptr;
    }
    return Member != nullptr;
}

bool RemoveMember(data_type_definition* Type, void* Record, const char* Name)
{
    if (!Type || !Record || !Name) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", !Type ? "Type" : !Record ? "Object" : "MemberName");
        return false;
    }
    int32_t Offset = 0;
    const data_type_definition* Found = FindMember(Type, Name, Offset);
    if (!Found) return false;
    // A non-const pointer to the same member as Found.
    data_type_definition* Member = Type + (Found - Type);
    uint8_t* Bytes = static_cast<uint8_t*>(Record);
    const int32_t Size = GetMemberTypeSize(*Member);
    // The size is taken before the definition shrinks; Record must be laid out by Type.
    const int32_t Total = GetTotalObjectSize(Type);
    // Bytes after the member shift down; the record's last Size bytes keep their old contents.
    std::memmove(Bytes + Offset, Bytes + Offset + Size, size_t(Total - Offset - Size));
    data_type_definition* End = Member;
    while (End->Type != EndMember) ++End;
    // Moves End - Member entries, the EndMember terminator included, so Type stays terminated and
    // one entry shorter.
    std::memmove(static_cast<void*>(Member), Member + 1, size_t(End - Member) * sizeof(data_type_definition));
    return true;
}

} // namespace varrow
