// Typed tree copy between layouts.
#include "Varrow/VarrowTreeCopy.h"

#include <algorithm>
#include <cstring>

namespace varrow {

namespace {
// Limit on recursion depth shared by CopyType, CopyObject and CopySubObjects.
constexpr int MaxDepth = 1000;
// GetType reads member records until EndMember; past this many it gives up.
constexpr int32_t MaxMembers = 4096;
// Size limit for one record; CopyObject allows arrays up to 16 times this.
constexpr int64_t MaxRecordSize = 1 << 24;

// Rounds Value up to a multiple of a power-of-two To; for example, Align(13, 8) is 16.
inline uint32_t Align(uint32_t Value, uint32_t To)
{
    return (Value + To - 1) & ~(To - 1);
}

int32_t UnitSize(member_type Kind, int32_t PointerBytes)
{
    return MemberUnitSizeForPointerBits(Kind, PointerBytes * 8);
}
} // namespace

// Pointer sizes are kept in bytes. The run alignment is raised to at least the destination pointer
// size: a request for 4 on a 64-bit destination becomes 8.
tree_copier::tree_copier(const tree_source& Source, int32_t SectionCount, int32_t DestPointerBits,
                         bool DestLittleEndian, uint32_t Alignment)
    : Sections(static_cast<size_t>(SectionCount > 0 ? SectionCount : 0)), Source(Source),
      SourcePointer(Source.PointerBits / 8), DestPointer(DestPointerBits / 8), SourceSwap(!Source.LittleEndian),
      DestSwap(!DestLittleEndian),
      Alignment(Alignment < uint32_t(DestPointerBits / 8) ? uint32_t(DestPointerBits / 8) : Alignment)
{
}

tree_copier::~tree_copier() = default;

// Reads an unaligned 32-bit source word and swaps it when the source is big-endian.
uint32_t tree_copier::Source32(const uint8_t* P) const
{
    uint32_t V;
    std::memcpy(&V, P, 4);
    return SourceSwap ? Reverse32(V) : V;
}

void tree_copier::Dest32(uint8_t* P, uint32_t V) const
{
    if (DestSwap) V = Reverse32(V);
    std::memcpy(P, &V, 4);
}

// Spent only grows across the whole copy, so once it passes Budget this call and every later one
// fail.
bool tree_copier::Spend(uint64_t Units)
{
    Spent += Units;
    if (Spent <= Budget) return true;
    Error = "tree far larger than its file";
    return false;
}

// Parts holds only the bytes that were copied; borrowed spans take up offsets but no storage.
// Subtracting the borrowed bytes that lie before At gives its index. Example: spans at 100 (size
// 300) and 600 (size 256); offset 900 finds the second span, so Holes is 300 + 256 = 556 and the
// index is 344.
uint8_t* tree_copier::DestBytes(dest_ref At)
{
    tree_copy_section& S = Sections[size_t(At.Section)];
    const std::vector<tree_copy_span>& Spans = S.Borrowed[At.Part];
    uint32_t Holes = 0;
    if (!Spans.empty()) {
        // The bytes of the spans before At (never inside one).
        auto After = std::upper_bound(Spans.begin(), Spans.end(), At.Offset,
                                      [](uint32_t Offset, const tree_copy_span& Span) { return Offset < Span.Offset; });
        if (After != Spans.begin()) {
            --After;
            Holes = After->HolesBefore + After->Size;
        }
    }
    return S.Parts[At.Part].data() + (At.Offset - Holes);
}

namespace {
// Runs shorter than this are copied when appended.
constexpr size_t MinBorrowed = 256;
} // namespace

// Pads the run with zeros up to Align, then appends Size zero bytes. The vector grows by the
// difference from PartSize, because borrowed spans make the vector shorter than the logical run.
// For example, PartSize 13 with Align 8 gives Offset 16 and 3 bytes of padding.
tree_copier::dest_ref tree_copier::Reserve(int32_t Section, int32_t Part, size_t Size, uint32_t Align)
{
    tree_copy_section& S = Sections[static_cast<size_t>(Section)];
    std::vector<uint8_t>& Bytes = S.Parts[Part];
    const uint32_t Offset = varrow::Align(S.PartSize[Part], Align);
    Bytes.resize(Bytes.size() + (Offset - S.PartSize[Part]) + Size, 0);
    S.PartSize[Part] = Offset + uint32_t(Size);
    return {Section, Part, Offset};
}

tree_copier::dest_ref tree_copier::Append(int32_t Section, int32_t Part, const uint8_t* Data, size_t Size,
                                          uint32_t Align, bool Lasting)
{
    tree_copy_section& S = Sections[static_cast<size_t>(Section)];
    std::vector<uint8_t>& Bytes = S.Parts[Part];
    const uint32_t Offset = varrow::Align(S.PartSize[Part], Align);
    Bytes.resize(Bytes.size() + (Offset - S.PartSize[Part]), 0);
    std::vector<tree_copy_span>& Spans = S.Borrowed[Part];
    // Long runs from memory that lasts until Flatten are recorded as spans pointing at Data and
    // are not copied. Spans are appended at growing offsets, so they stay sorted for DestBytes.
    if (Lasting && Size >= MinBorrowed) {
        const uint32_t Holes = Spans.empty() ? 0 : Spans.back().HolesBefore + Spans.back().Size;
        Spans.push_back({Offset, uint32_t(Size), Data, Holes});
    } else {
        Bytes.insert(Bytes.end(), Data, Data + Size);
    }
    S.PartSize[Part] = Offset + uint32_t(Size);
    return {Section, Part, Offset};
}

// Gives per-unit sizes in both layouts; an inline member's unit is the whole inner record.
bool tree_copier::MemberSizes(const parsed_member& M, int32_t& SourceSize, int32_t& DestSize, int Depth)
{
    if (M.Kind == InlineMember) {
        if (!M.HasRef) {
            SourceSize = DestSize = 0;
            return true;
        }
        parsed_type* Ref = GetType(M.Ref, Depth + 1);
        if (!Ref) return false;
        SourceSize = Ref->SourceSize;
        DestSize = Ref->DestSize;
        return true;
    }
    SourceSize = UnitSize(M.Kind, SourcePointer);
    DestSize = UnitSize(M.Kind, DestPointer);
    return true;
}

tree_copier::parsed_type* tree_copier::GetType(tree_ref At, int Depth)
{
    const key Key{At.Section, At.Offset};
    auto Found = Types.find(Key);
    if (Found != Types.end()) {
        // State 1 means the type is still being parsed, so meeting it again means an inline chain
        // leads back to itself.
        if (Found->second->State == 1) {
            Error = "self-referring inline type definition";
            return nullptr;
        }
        return Found->second.get();
    }
    if (Depth > 64) {
        Error = "inline types nested too deeply";
        return nullptr;
    }
    std::unique_ptr<parsed_type> Owned(new parsed_type);
    parsed_type* Type = Owned.get();
    Type->At = At;
    Type->State = 1;
    Types[Key] = std::move(Owned);
    // One member record is a 4-byte kind, then the name pointer at 4, the reference pointer at 4+P
    // and the width at 4+2P, for 20+3P bytes in all; with 8-byte pointers that fills the 44-byte
    // buffer.
    const uint32_t RecordSize = 20 + 3 * static_cast<uint32_t>(SourcePointer);
    uint8_t Record[44];
    for (int32_t i = 0;; ++i) {
        if (i > MaxMembers) {
            Error = "type definition too long";
            return nullptr;
        }
        const tree_ref MemberAt = At.Plus(uint64_t(i) * RecordSize);
        if (!Source.Read(MemberAt, RecordSize, Record)) {
            Error = "type definition outside the file";
            return nullptr;
        }
        parsed_member M{};
        M.Kind = static_cast<member_type>(Source32(Record));
        if (M.Kind == EndMember) break;
        if (M.Kind >= OnePastLastMemberType) {
            Error = "unknown member kind";
            return nullptr;
        }
        M.Width = static_cast<int32_t>(Source32(Record + 4 + 2 * SourcePointer));
        // The width is normalized for sizing only: 1 for pointer-like kinds and for widths of 0 or
        // less. CopyType writes the raw value.
        if (IsPointerLikeMember(M.Kind)) M.Width = 1;
        if (M.Width <= 0) M.Width = 1;
        if (M.Width > (1 << 20)) {
            Error = "member array width out of range";
            return nullptr;
        }
        bool IsNull = true;
        if (!Source.Resolve(MemberAt.Plus(4 + SourcePointer), M.Ref, IsNull)) {
            Error = "type reference outside the file";
            return nullptr;
        }
        M.HasRef = !IsNull;
        Type->Members.push_back(M);
    }
    int64_t SourceSize = 0, DestSize = 0;
    uint32_t Marshalling = 0;
    for (const parsed_member& M : Type->Members) {
        int32_t S = 0, D = 0;
        if (!MemberSizes(M, S, D, Depth)) return nullptr;
        SourceSize += int64_t(S) * M.Width;
        DestSize += int64_t(D) * M.Width;
        if (SourceSize > MaxRecordSize || DestSize > MaxRecordSize) {
            Error = "record too large";
            return nullptr;
        }
        // The marshalling flags are ORed across members at every inline depth, and any
        // pointer-like member anywhere makes the type non-plain.
        if (M.Kind == InlineMember) {
            if (M.HasRef) {
                parsed_type* Ref = GetType(M.Ref, Depth + 1);
                Marshalling |= Ref->Marshalling;
                Type->Plain = Type->Plain && Ref->Plain;
            }
        } else {
            Marshalling |= static_cast<uint32_t>(MemberTypeInfo[M.Kind].Marshalling);
            if (IsPointerLikeMember(M.Kind)) Type->Plain = false;
        }
    }
    Type->SourceSize = static_cast<int32_t>(SourceSize);
    Type->DestSize = static_cast<int32_t>(DestSize);
    Type->Marshalling = Marshalling;
    // The type is marked done only after all inner types have finished.
    Type->State = 2;
    return Type;
}

bool tree_copier::CopyString(tree_ref Text, dest_ref& Out)
{
    // Strings are shared by source location, so each distinct string is copied once and later
    // references reuse its destination.
    const key Key{Text.Section, Text.Offset};
    auto Found = Strings.find(Key);
    if (Found != Strings.end()) {
        Out = Found->second;
        return true;
    }
    size_t Length = 0;
    if (!Source.StringLength(Text, Length)) {
        Error = "string not terminated inside its section";
        return false;
    }
    std::vector<uint8_t> Bytes(Length + 1);
    if (!Spend(Length + 1) || !Source.Read(Text, Length + 1, Bytes.data())) return false;
    const int32_t Section = Source.PlaceObject(Text, {-2, 0});
    // Strings go to run 2 with alignment 1; the terminator is copied too.
    Out = Reserve(Section, 2, Length + 1, 1);
    std::memcpy(DestBytes(Out), Bytes.data(), Length + 1);
    Strings[Key] = Out;
    return true;
}

bool tree_copier::CopyType(parsed_type* Type, dest_ref& Out, int Depth)
{
    // Copied is set before members are visited, so types that refer to each other end up reusing
    // Dest instead of recursing forever.
    if (Type->Copied) {
        Out = Type->Dest;
        return true;
    }
    if (Depth > MaxDepth) {
        Error = "tree nested too deeply";
        return false;
    }
    const uint32_t DestRecord = 20 + 3 * static_cast<uint32_t>(DestPointer);
    const uint32_t SourceRecord = 20 + 3 * static_cast<uint32_t>(SourcePointer);
    // One record more than the members, left as the zero bytes from Reserve after the last member.
    const size_t Count = Type->Members.size() + 1;
    if (!Spend(Count * DestRecord)) return false;
    Type->Dest = Reserve(Source.PlaceType(Type->At), 0, Count * DestRecord, uint32_t(DestPointer));
    Type->Copied = true;
    Out = Type->Dest;
    for (size_t i = 0; i < Type->Members.size(); ++i) {
        const parsed_member& M = Type->Members[i];
        const dest_ref Record = Type->Dest.Plus(static_cast<uint32_t>(i * DestRecord));
        Dest32(DestBytes(Record), M.Kind);
        // The stored width is kept as written (0 and 1 differ for type equality).
        uint8_t SourceBytes[44];
        if (!Source.Read(Type->At.Plus(i * SourceRecord), SourceRecord, SourceBytes)) return false;
        Dest32(DestBytes(Record) + 4 + 2 * DestPointer, Source32(SourceBytes + 4 + 2 * SourcePointer));
        tree_ref NameRef;
        bool IsNull = true;
        if (Source.Resolve(Type->At.Plus(i * SourceRecord + 4), NameRef, IsNull) && !IsNull) {
            dest_ref Name;
            if (!CopyString(NameRef, Name)) return false;
            AddFixup(Record.Plus(4), Name);
        }
        // Only kinds from InlineMember through ArrayOfReferencesMember in enum order get their
        // reference type copied; the other kinds have no type reference copied here.
        if (M.HasRef && M.Kind >= InlineMember && M.Kind <= ArrayOfReferencesMember) {
            parsed_type* Ref = GetType(M.Ref, 0);
            if (!Ref) return false;
            dest_ref RefDest;
            if (!CopyType(Ref, RefDest, Depth + 1)) return false;
            AddFixup(Record.Plus(4 + DestPointer), RefDest);
        }
    }
    return true;
}

bool tree_copier::WriteRecords(const uint8_t* Src, parsed_type* Type, int32_t Count, dest_ref Dest)
{
    // Only the width is copied from the source as a raw word; the kind comes from the parsed
    // member.
    if (Type->Plain && SourceSwap == DestSwap) {
        // Values only, same byte order: the run is copied as it stands.
        const size_t Bytes = size_t(Type->SourceSize) * size_t(Count);
        if (Bytes) std::memcpy(DestBytes(Dest), Src, Bytes);
        return true;
    }
    for (int32_t r = 0; r < Count; ++r) {
        for (const parsed_member& M : Type->Members) {
            int32_t SS = 0, DS = 0;
            MemberSizes(M, SS, DS, 0);
            if (M.Kind == InlineMember) {
                // Inline members are written recursively as Width inner records starting at the
                // current positions.
                if (M.HasRef) WriteRecords(Src, GetType(M.Ref, 0), M.Width, Dest);
            } else if (IsPointerLikeMember(M.Kind)) {
                // Pointers become fix-ups; only counts are carried.
                if (M.Kind == ReferenceToArrayMember || M.Kind == ArrayOfReferencesMember)
                    Dest32(DestBytes(Dest), Source32(Src));
                else if (M.Kind == ReferenceToVariantArrayMember)
                    Dest32(DestBytes(Dest) + DestPointer, Source32(Src + SourcePointer));
            } else {
                // Transform members are swapped as 4-byte words; other kinds are swapped by their
                // own unit size when it is 2 or 4.
                const int32_t Unit = M.Kind == TransformMember ? 4 : SS;
                const int32_t Total = SS * M.Width;
                uint8_t* Out = DestBytes(Dest);
                if (Total > 0) std::memcpy(Out, Src, static_cast<size_t>(Total));
                if (Total > 0 && SourceSwap != DestSwap) {
                    if (Unit == 4)
                        Reversal32(static_cast<size_t>(Total), Out);
                    else if (Unit == 2)
                        Reversal16(static_cast<size_t>(Total), Out);
                }
            }
            // Source and destination advance separately, because unit sizes may differ between the
            // two layouts.
            Src += SS * M.Width;
            Dest = Dest.Plus(static_cast<uint32_t>(DS * M.Width));
        }
    }
    return true;
}

bool tree_copier::CopyObject(tree_ref Object, parsed_type* Type, int32_t Count, dest_ref& Out, int Depth)
{
    if (Depth > MaxDepth) {
        Error = "tree nested too deeply";
        return false;
    }
    // A count of 0 or less is refused outright; callers skip empty arrays before calling.
    if (Count <= 0) return false;
    const key Key{Object.Section, Object.Offset};
    auto Found = Objects.find(Key);
    // A run is shared only when an earlier copy at the same location covered at least as many
    // records; a longer request makes a new, longer copy.
    if (Found != Objects.end() && Found->second.Count >= Count) {
        Out = Found->second.Dest;
        return true;
    }
    const uint64_t SourceBytes = uint64_t(Type->SourceSize) * uint64_t(Count);
    if (SourceBytes > MaxRecordSize * 16) {
        Error = "array too large";
        return false;
    }
    // The records' bytes, and each record whose pointers are followed.
    if (!Spend(uint64_t(Type->DestSize) * uint64_t(Count) + (Type->Plain ? 1 : uint64_t(Count)))) return false;
    std::vector<uint8_t> Copy;
    // Memory viewed in place is passed as lasting to Append, so large plain runs are borrowed
    // rather than copied; otherwise the bytes are read into a local copy first.
    const uint8_t* Src = Source.View(Object, size_t(SourceBytes));
    const bool Viewed = Src != nullptr;
    if (!Src) {
        Copy.resize(static_cast<size_t>(SourceBytes));
        if (!Source.Read(Object, Copy.size(), Copy.data())) {
            Error = "record outside the file";
            return false;
        }
        Src = Copy.data();
    }
    const uint32_t Flags = Type->Marshalling;
    // The flags pick the run: 0 or 4 go to run 0, 2 goes to run 1, and any other value goes to run
    // 2.
    const int32_t Part = (Flags == 4 || Flags == 0) ? 0 : Flags == 2 ? 1 : 2;
    const int32_t Section = Source.PlaceObject(Object, Type->At);
    // Run 1 records are aligned to 2; the others are aligned to the destination pointer size.
    const uint32_t RecordAlign = Part == 1 ? 2u : uint32_t(DestPointer);
    if (Type->Plain && SourceSwap == DestSwap && Type->SourceSize == Type->DestSize) {
        // Values only, same byte order and size: the run is appended as it stands.
        Out = Append(Section, Part, Src, size_t(Type->DestSize) * size_t(Count), RecordAlign, Viewed);
        // The object is recorded before its sub-objects are followed, so a cycle of references
        // comes back to this entry and stops.
        Objects[Key] = {Out, Count};
    } else {
        Out = Reserve(Section, Part, size_t(Type->DestSize) * size_t(Count), RecordAlign);
        Objects[Key] = {Out, Count};
        WriteRecords(Src, Type, Count, Out);
    }
    // For mixed marshalling, a request records the object, its copied type and the count, so that
    // Layout can emit a fix-up for them.
    if (IsMixedMarshalling(Flags)) {
        dest_ref TypeDest;
        if (!CopyType(Type, TypeDest, Depth + 1)) return false;
        MarshallRequests.push_back({Out, TypeDest, Count});
    }
    for (int32_t i = 0; i < Count && !Type->Plain; ++i) {
        if (!CopySubObjects(Object.Plus(uint64_t(i) * uint64_t(Type->SourceSize)), Type,
                            Out.Plus(static_cast<uint32_t>(i * Type->DestSize)), Depth + 1))
            return false;
    }
    return true;
}

bool tree_copier::CopyPointerArray(tree_ref Array, tree_ref ElementTypeRef, bool HasType, int32_t Count, dest_ref& Out,
                                   int Depth)
{
    const key Key{Array.Section, Array.Offset};
    auto Found = PointerArrays.find(Key);
    if (Found != PointerArrays.end() && Found->second.Count >= Count) {
        Out = Found->second.Dest;
        return true;
    }
    // Count comes from CopySubObjects, which has already refused negative counts.
    if (uint64_t(Count) * uint64_t(SourcePointer) > MaxRecordSize) return false;
    // Charges each destination slot plus one unit per element to follow.
    if (!Spend(uint64_t(Count) * uint64_t(DestPointer + 1))) return false;
    Out = Reserve(Source.PlaceObject(Array, {-2, 0}), 0, size_t(Count) * size_t(DestPointer), uint32_t(DestPointer));
    // Recorded before the elements are followed, so cycles through this array stop here.
    PointerArrays[Key] = {Out, Count};
    parsed_type* Element = HasType ? GetType(ElementTypeRef, 0) : nullptr;
    if (HasType && !Element) return false;
    for (int32_t i = 0; i < Count; ++i) {
        tree_ref Target;
        bool IsNull = true;
        if (!Source.Resolve(Array.Plus(uint64_t(i) * uint64_t(SourcePointer)), Target, IsNull)) return false;
        // Null elements, and every element when the member has no type, leave their slot as zeros
        // with no fix-up.
        if (IsNull || !Element) continue;
        dest_ref TargetDest;
        if (!CopyObject(Target, Element, 1, TargetDest, Depth + 1)) return false;
        AddFixup(Out.Plus(static_cast<uint32_t>(i * DestPointer)), TargetDest);
    }
    return true;
}

// A count needs an array to count (a null or unresolved pointer only with 0); no negative counts.
bool tree_copier::CountHasArray(int32_t Count, bool IsNull)
{
    // Count 0 passes with or without a pointer, Count 3 with a null pointer fails, and any
    // negative count fails.
    if (Count >= 0 && (Count == 0 || !IsNull)) return true;
    Error = "array count without a matching array";
    return false;
}

// Src walks the record in source layout and Dest in destination layout, member by member, turning
// each pointer into a copied target plus a fix-up.
bool tree_copier::CopySubObjects(tree_ref Src, parsed_type* Type, dest_ref Dest, int Depth)
{
    if (Depth > MaxDepth) {
        Error = "tree nested too deeply";
        return false;
    }
    for (const parsed_member& M : Type->Members) {
        int32_t SS = 0, DS = 0;
        MemberSizes(M, SS, DS, 0);
        const int32_t SP = SourcePointer, DP = DestPointer;
        tree_ref Target;
        bool IsNull = true;
        uint8_t Word[4];
        switch (M.Kind) {
        case InlineMember:
            if (M.HasRef) {
                parsed_type* Ref = GetType(M.Ref, 0);
                for (int32_t i = 0; i < M.Width; ++i)
                    if (!CopySubObjects(Src.Plus(uint64_t(i) * uint64_t(SS)), Ref, Dest.Plus(uint32_t(i * DS)),
                                        Depth + 1))
                        return false;
            }
            break;
        case ReferenceMember:
            if (!Source.Resolve(Src, Target, IsNull)) return false;
            if (!IsNull && M.HasRef) {
                parsed_type* Ref = GetType(M.Ref, 0);
                dest_ref Out;
                if (!Ref || !CopyObject(Target, Ref, 1, Out, Depth + 1)) return false;
                AddFixup(Dest, Out);
            }
            break;
        case ReferenceToArrayMember: {
            if (!Source.Read(Src, 4, Word)) return false;
            const int32_t Count = static_cast<int32_t>(Source32(Word));
            if (!Source.Resolve(Src.Plus(4), Target, IsNull)) return false;
            if (!CountHasArray(Count, IsNull)) return false;
            if (!IsNull && Count > 0 && M.HasRef) {
                parsed_type* Ref = GetType(M.Ref, 0);
                dest_ref Out;
                if (!Ref) return false;
                // An element type of size zero has nothing to copy, so no fix-up is made and the
                // slot stays null.
                if (Ref->SourceSize > 0) {
                    if (!CopyObject(Target, Ref, Count, Out, Depth + 1)) return false;
                    AddFixup(Dest.Plus(4), Out);
                }
            }
            break;
        }
        case ArrayOfReferencesMember: {
            if (!Source.Read(Src, 4, Word)) return false;
            const int32_t Count = static_cast<int32_t>(Source32(Word));
            if (!Source.Resolve(Src.Plus(4), Target, IsNull)) return false;
            if (!CountHasArray(Count, IsNull)) return false;
            if (!IsNull && Count > 0) {
                dest_ref Out;
                if (!CopyPointerArray(Target, M.Ref, M.HasRef, Count, Out, Depth + 1)) return false;
                AddFixup(Dest.Plus(4), Out);
            }
            break;
        }
        case VariantReferenceMember:
        // The type pointer comes first. A single variant's object pointer follows at P; a variant
        // array has its count at P and its pointer at P + 4, with matching destination offsets of
        // DP and DP + 4.
        case ReferenceToVariantArrayMember: {
            tree_ref TypeRef;
            bool TypeNull = true;
            if (!Source.Resolve(Src, TypeRef, TypeNull)) return false;
            if (TypeNull) break;
            parsed_type* VariantType = GetType(TypeRef, 0);
            dest_ref TypeDest;
            if (!VariantType || !CopyType(VariantType, TypeDest, Depth + 1)) return false;
            AddFixup(Dest, TypeDest);
            int32_t Count = 1;
            tree_ref ObjectSlot = Src.Plus(uint64_t(SP));
            dest_ref ObjectDest = Dest.Plus(uint32_t(DP));
            if (M.Kind == ReferenceToVariantArrayMember) {
                if (!Source.Read(Src.Plus(uint64_t(SP)), 4, Word)) return false;
                Count = static_cast<int32_t>(Source32(Word));
                ObjectSlot = Src.Plus(uint64_t(SP) + 4);
                ObjectDest = Dest.Plus(uint32_t(DP) + 4);
            }
            if (!Source.Resolve(ObjectSlot, Target, IsNull)) return false;
            if (!CountHasArray(Count, IsNull)) return false;
            // The variant's type is copied even when the object is null or the count is 0.
            if (!IsNull && Count > 0 && VariantType->SourceSize > 0) {
                dest_ref Out;
                if (!CopyObject(Target, VariantType, Count, Out, Depth + 1)) return false;
                AddFixup(ObjectDest, Out);
            }
            break;
        }
        case StringMember:
            if (!Source.Resolve(Src, Target, IsNull)) return false;
            if (!IsNull) {
                dest_ref Out;
                if (!CopyString(Target, Out)) return false;
                AddFixup(Dest, Out);
            }
            break;
        default:
            break;
        }
        Src = Src.Plus(uint64_t(SS) * uint64_t(M.Width));
        Dest = Dest.Plus(uint32_t(DS * M.Width));
    }
    return true;
}

bool tree_copier::CopyRoot(tree_ref Type, tree_ref Object)
{
    parsed_type* Root = GetType(Type, 0);
    if (!Root) return false;
    // A root type with no members is refused.
    if (Root->Members.empty()) {
        Error = "PlatformConversion: Cannot convert Raw File types (empty type as root object type detected)";
        return false;
    }
    dest_ref TypeDest, ObjectDest;
    // The type is copied before the object; the root references are stored only when both copies
    // succeed.
    if (!CopyType(Root, TypeDest, 0)) return false;
    if (!CopyObject(Object, Root, 1, ObjectDest, 0)) return false;
    RootTypeDest = TypeDest;
    RootObjectDest = ObjectDest;
    return true;
}

void tree_copier::Flatten()
{
    // Borrowed spans are read here for the last time, and the parts and spans are freed
    // afterwards.
    Layout();
    for (size_t s = 0; s < Sections.size(); ++s) {
        tree_copy_section& S = Sections[s];
        S.Flat.resize(S.FlatSize);
        WriteFlat(int32_t(s), S.Flat.data());
        for (auto& Part : S.Parts) std::vector<uint8_t>().swap(Part);
        for (auto& Spans : S.Borrowed) std::vector<tree_copy_span>().swap(Spans);
    }
}

void tree_copier::WriteFlat(int32_t Section, uint8_t* Out) const
{
    const tree_copy_section& S = Sections[size_t(Section)];
    uint32_t At = 0;
    for (int p = 0; p < 3; ++p) {
        const uint32_t Start = PartOffsets[size_t(Section) * 3 + size_t(p)];
        // Padding between runs is zero-filled.
        if (Start > At) std::memset(Out + At, 0, Start - At);
        // The run's own bytes, with the borrowed spans written from their sources between them.
        const uint8_t* Run = S.Parts[p].data();
        uint32_t Written = 0;
        for (const tree_copy_span& Span : S.Borrowed[p]) {
            if (Span.Offset > Written) std::memcpy(Out + Start + Written, Run, Span.Offset - Written);
            Run += Span.Offset - Written;
            std::memcpy(Out + Start + Span.Offset, Span.From, Span.Size);
            Written = Span.Offset + Span.Size;
        }
        if (S.PartSize[p] > Written) std::memcpy(Out + Start + Written, Run, S.PartSize[p] - Written);
        At = Start + S.PartSize[p];
    }
}

// Places three runs one after another in each section, padding each to Alignment except the last.
// Sizes {10, 6, 3} with Alignment 8 give offsets 0, 16 and 24, and a FlatSize of 27.
void tree_copier::Layout()
{
    PartOffsets.assign(Sections.size() * 3, 0);
    for (size_t s = 0; s < Sections.size(); ++s) {
        tree_copy_section& S = Sections[s];
        uint32_t Offset = 0;
        for (int p = 0; p < 3; ++p) {
            PartOffsets[s * 3 + p] = Offset;
            Offset += Align(S.PartSize[p], Alignment);
        }
        S.First16Bit = PartOffsets[s * 3 + 1];
        S.First8Bit = PartOffsets[s * 3 + 2];
        // The last run keeps its exact length.
        S.FlatSize = PartOffsets[s * 3 + 2] + S.PartSize[2];
    }
    // Turns a section, run and offset into the final offset within its section.
    auto Flat = [&](const dest_ref& R) { return PartOffsets[size_t(R.Section) * 3 + size_t(R.Part)] + R.Offset; };
    for (const auto& F : FixupRequests) {
        vrn_pointer_fixup Fixup;
        Fixup.FromOffset = Flat(F.first);
        Fixup.To.SectionIndex = static_cast<uint32_t>(F.second.Section);
        Fixup.To.Offset = Flat(F.second);
        // Each fix-up is stored with the section that holds the pointer, not with the section it
        // points into.
        Sections[size_t(F.first.Section)].Fixups.push_back(Fixup);
    }
    for (const auto& M : MarshallRequests) {
        vrn_mixed_marshalling_fixup Record;
        Record.Count = static_cast<uint32_t>(M.Count);
        Record.Offset = Flat(M.Object);
        Record.Type.SectionIndex = static_cast<uint32_t>(M.Type.Section);
        Record.Type.Offset = Flat(M.Type);
        Sections[size_t(M.Object.Section)].Marshalls.push_back(Record);
    }
    RootType = {static_cast<uint32_t>(RootTypeDest.Section), Flat(RootTypeDest)};
    RootObject = {static_cast<uint32_t>(RootObjectDest.Section), Flat(RootObjectDest)};
}

} // namespace varrow
