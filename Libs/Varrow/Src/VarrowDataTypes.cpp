// Member kinds, record sizes, byte swapping, emptying, equality and member iteration.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowTransform.h"
#include "VarrowLog.h"

namespace varrow {

// Indexed directly by member_type, so row order must match the enum. Each row carries the name,
// the 32- and 64-bit sizes, the byte-swap width and the C type name that the lookups below read;
// inline members have no fixed size here and are measured from their referenced type.
const member_type_info MemberTypeInfo[OnePastLastMemberType] = {
    {"EndMember", 0, 0, 0, ""},
    {"InlineMember", 0, 0, 0, ""},
    {"ReferenceMember", 4, 8, 0, "void *"},
    {"ReferenceToArrayMember", 8, 12, 4, "void *"},
    {"ArrayOfReferencesMember", 8, 12, 4, "void **"},
    {"VariantReferenceMember", 8, 16, 0, "void *"},
    {"__REMOVED", 0, 0, 0, "unsupported"},
    {"ReferenceToVariantArrayMember", 12, 20, 4, "void *"},
    {"StringMember", 4, 8, 4, "char *"},
    {"TransformMember", 68, 68, 4, "varrow_transform"},
    {"Real32Member", 4, 4, 4, "varrow_real32"},
    {"Int8Member", 1, 1, 1, "varrow_int8"},
    {"UInt8Member", 1, 1, 1, "varrow_uint8"},
    {"BinormalInt8Member", 1, 1, 1, "varrow_int8"},
    {"NormalUInt8Member", 1, 1, 1, "varrow_uint8"},
    {"Int16Member", 2, 2, 2, "varrow_int16"},
    {"UInt16Member", 2, 2, 2, "varrow_uint16"},
    {"BinormalInt16Member", 2, 2, 2, "varrow_int16"},
    {"NormalUInt16Member", 2, 2, 2, "varrow_uint16"},
    {"Int32Member", 4, 4, 4, "varrow_int32"},
    {"UInt32Member", 4, 4, 4, "varrow_uint32"},
    {"Real16Member", 2, 2, 2, "varrow_real16"},
    {"EmptyReferenceMember", 4, 8, 0, "void *"},
};

namespace {
inline bool ValidKind(member_type Type)
{
    // The unsigned cast also turns negative values into large ones, so every out-of-range kind is
    // rejected before it can index MemberTypeInfo.
    return static_cast<uint32_t>(Type) < OnePastLastMemberType;
}

// Inline nesting deeper than this is treated as a cycle and measured as empty.
constexpr int MaxInlineDepth = 64;

// Unit size times array width, both at most MaxObjectSize, in 64 bits and stopped at the limit.
inline int32_t CappedSize(int64_t Unit, int64_t Width)
{
    // For example, Unit 68 and Width 4 give 272, while a product past MaxObjectSize is clamped to
    // it.
    return static_cast<int32_t>(std::min<int64_t>(Unit * Width, MaxObjectSize));
}

int32_t TotalObjectSizeDepth(const data_type_definition* Type, int Depth);

// An inline member's unit is its whole referenced type, measured one level deeper; other kinds
// take the 64-bit size from the table, and unknown kinds count as 0.
int32_t MemberUnitSizeDepth(const data_type_definition& Member, int Depth)
{
    if (Member.Type == InlineMember) {
        if (!Member.ReferenceType) {
            Log(ErrorLogMessage, "%s is not allowed to be NULL", "Member.ReferenceType");
            return 0;
        }
        return TotalObjectSizeDepth(Member.ReferenceType, Depth + 1);
    }
    return ValidKind(Member.Type) ? MemberTypeInfo[Member.Type].Size64 : 0;
}

int32_t TotalObjectSizeDepth(const data_type_definition* Type, int Depth)
{
    if (!Type || Depth > MaxInlineDepth) return 0;
    int64_t Size = 0;
    // The sum is kept in 64 bits and the loop stops once it reaches MaxObjectSize. Each term is
    // capped too, so the running total stays below twice the limit before the final clamp.
    for (; Type->Type != EndMember && Size < MaxObjectSize; ++Type)
        Size += CappedSize(MemberUnitSizeDepth(*Type, Depth), GetMemberArrayWidth(*Type));
    return static_cast<int32_t>(std::min<int64_t>(Size, MaxObjectSize));
}

uint32_t ObjectMarshallingDepth(const data_type_definition* Type, int Depth)
{
    if (!Type || Depth > MaxInlineDepth) return 0;
    uint32_t Flags = 0;
    // Swap widths from every member are ORed together, with inline members adding the flags of
    // their nested type, so the result records each width that occurs anywhere in the record.
    for (; Type->Type != EndMember; ++Type) {
        if (Type->Type == InlineMember)
            Flags |= ObjectMarshallingDepth(Type->ReferenceType, Depth + 1);
        else if (ValidKind(Type->Type))
            Flags |= static_cast<uint32_t>(MemberTypeInfo[Type->Type].Marshalling);
    }
    return Flags;
}

bool TypeHasPointersDepth(const data_type_definition* Type, int Depth);
// Variant and string members always carry a pointer; plain references count only when they name a
// target type; inline members defer to their nested type, and every other kind, including empty
// references, has none.
bool MemberHasPointersDepth(const data_type_definition& Member, int Depth)
{
    switch (Member.Type) {
    case VariantReferenceMember:
    case ReferenceToVariantArrayMember:
    case StringMember:
        return true;
    case ReferenceMember:
    case ReferenceToArrayMember:
    case ArrayOfReferencesMember:
        return Member.ReferenceType != nullptr;
    case InlineMember:
        return TypeHasPointersDepth(Member.ReferenceType, Depth + 1);
    default:
        return false;
    }
}
bool TypeHasPointersDepth(const data_type_definition* Type, int Depth)
{
    if (!Type || Depth > MaxInlineDepth) return false;
    for (; Type->Type != EndMember; ++Type)
        if (MemberHasPointersDepth(*Type, Depth)) return true;
    return false;
}

void ReverseTypeArrayDepth(const data_type_definition* Type, int32_t Count, uint8_t* Data, int Depth)
{
    if (!Type || !Data || Depth > MaxInlineDepth) return;
    // Each record is walked member by member, with sizes computed exactly as GetTotalObjectSize
    // computes them so the walk stays aligned with the data layout.
    for (int32_t i = 0; i < Count; ++i) {
        for (const data_type_definition* M = Type; M->Type != EndMember; ++M) {
            const int32_t Size = CappedSize(MemberUnitSizeDepth(*M, Depth), GetMemberArrayWidth(*M));
            if (M->Type == InlineMember) {
                // The nested call swaps the inline elements in place but does not move Data; the
                // step after this branch advances past the full inline size.
                ReverseTypeArrayDepth(M->ReferenceType, GetMemberArrayWidth(*M), Data, Depth + 1);
            } else if (ValidKind(M->Type)) {
                const int32_t Swap = MemberTypeInfo[M->Type].Marshalling;
                // A swap width of 2 or 4 reverses every 16- or 32-bit word across the member's
                // bytes; widths 0 and 1 leave the bytes as they are.
                if (Swap == 2)
                    Reversal16(static_cast<size_t>(Size), Data);
                else if (Swap == 4)
                    Reversal32(static_cast<size_t>(Size), Data);
            }
            Data += Size;
        }
    }
}

// The pairs being compared further up the walk (a pair met again is taken as equal);
// the first levels live in the state itself, so a comparison allocates nothing
// unless the types nest deeper than that.
struct compare_state {
    typedef std::pair<const data_type_definition*, const data_type_definition*> pair;
    static constexpr size_t InlineDepth = 32;

    compare_state(const data_type_definition* Without, bool Names, string_compare_callback Comparison)
        : Excluded(Without), CompareNames(Names), Compare(Comparison)
    {
    }

    // Order-insensitive linear scan, so the pair (A, B) also matches an entry stored as (B, A).
    bool IsActive(const data_type_definition* A, const data_type_definition* B) const
    {
        for (size_t i = 0; i < Depth; ++i) {
            const pair& p = i < InlineDepth ? Inline[i] : Deeper[i - InlineDepth];
            if ((p.first == A && p.second == B) || (p.first == B && p.second == A)) return true;
        }
        return false;
    }
    // The first 32 pairs go into the fixed array and later ones into the vector, so index i maps
    // to Deeper[i - 32].
    void Push(const data_type_definition* A, const data_type_definition* B)
    {
        if (Depth < InlineDepth)
            Inline[Depth] = pair(A, B);
        else
            Deeper.emplace_back(A, B);
        ++Depth;
    }
    void Pop()
    {
        // Depth is decremented first so that the vector is popped exactly when the removed entry
        // lived there; for example, Depth 33 becomes 32, and since 32 >= 32 Deeper[0] is removed.
        --Depth;
        if (Depth >= InlineDepth) Deeper.pop_back();
    }

    const data_type_definition* Excluded;
    bool CompareNames;
    string_compare_callback Compare;
    size_t Depth = 0;
    pair Inline[InlineDepth];
    std::vector<pair> Deeper;
};

// Members are compared in lockstep for kind and width, for names when enabled, and for reference
// types recursively. Because kinds must match, the walk stops at both EndMembers together. Two
// nulls are equal through the identity test, while a single null is not.
bool TypesEqual(const data_type_definition* A, const data_type_definition* B, compare_state& State)
{
    // The exclusion is tested before identity, so a B equal to Excluded fails even when it is the
    // same pointer as A.
    if (State.Excluded && B == State.Excluded) return false;
    if (A == B) return true;
    if (!A || !B) return false;
    // A pair already being compared higher up is taken as equal, which ends the recursion on
    // self-referencing types.
    if (State.IsActive(A, B)) return true;
    // A hard cap on nesting; comparisons deeper than this report unequal rather than recursing
    // further.
    if (State.Depth > 4096) return false;
    State.Push(A, B);
    bool Equal = true;
    for (;; ++A, ++B) {
        if (A->Type != B->Type || A->ArrayWidth != B->ArrayWidth) {
            Equal = false;
            break;
        }
        if (A->Type == EndMember) break;
        if (A->Type == SwitchableTypeMember) {
            Log(ErrorLogMessage, "Switchable types no longer supported in Varrow 2.7+");
            // The switchable member is only logged; its name and reference are not compared, and
            // the walk moves on.
            continue;
        }
        if (State.CompareNames) {
            const char* NA = A->Name ? A->Name : "";
            const char* NB = B->Name ? B->Name : "";
            if (State.Compare(NA, NB) != 0) {
                Equal = false;
                break;
            }
        }
        // This runs for every member, and scalars with two null reference types pass through the A
        // == B test.
        if (!TypesEqual(A->ReferenceType, B->ReferenceType, State)) {
            Equal = false;
            break;
        }
    }
    // Pop is reached on every path after Push, so the active stack always mirrors the current
    // nesting.
    State.Pop();
    return Equal;
}

int ExactCompare(const char* A, const char* B)
{
    return std::strcmp(A, B);
}

void RefreshIterator(member_iterator& It)
{
    // The derived fields are cleared first, so an iterator that fails validation has no count or
    // pointers left over from its previous position.
    It.Count = 0;
    It.ReferenceType = nullptr;
    It.Pointer = nullptr;
    It.ArrayPointer = nullptr;
    if (!MemberIteratorIsValid(It)) return;
    // An array element is presented as a single inline member of the element type. For arrays of
    // references, the element's pointer is read from its slot.
    if (It.IteratorType != MembersIterator) {
        It.Type = InlineMember;
        It.Count = 1;
        It.ReferenceType = It.Member;
        // memcpy reads the pointer from raw bytes that may be unaligned.
        if (It.IteratorType == ArrayOfReferencesIterator) std::memcpy(&It.Pointer, It.Data, sizeof(void*));
        return;
    }
    const data_type_definition& M = *It.Member;
    It.Type = M.Type;
    It.Stride = GetMemberTypeSize(M);
    It.Count = 1;
    It.ReferenceType = M.ReferenceType;
    switch (M.Type) {
    case ReferenceMember:
    case StringMember:
    case EmptyReferenceMember:
        std::memcpy(&It.Pointer, It.Data, sizeof(void*));
        break;
    case ReferenceToArrayMember:
    case ArrayOfReferencesMember:
        // The stored layout is a 4-byte count followed by the pointer at offset 4, which is 12
        // bytes with 64-bit pointers and matches the table size for this kind.
        std::memcpy(&It.Count, It.Data, 4);
        std::memcpy(&It.ArrayPointer, It.Data + 4, sizeof(void*));
        break;
    case VariantReferenceMember:
        std::memcpy(&It.ReferenceType, It.Data, sizeof(void*));
        std::memcpy(&It.Pointer, It.Data + sizeof(void*), sizeof(void*));
        break;
    case ReferenceToVariantArrayMember:
        // A variant array stores its type pointer, then a 4-byte count, then the array pointer: 8
        // + 4 + 8 = 20 bytes on 64-bit, as in the table.
        std::memcpy(&It.ReferenceType, It.Data, sizeof(void*));
        std::memcpy(&It.Count, It.Data + sizeof(void*), 4);
        std::memcpy(&It.ArrayPointer, It.Data + sizeof(void*) + 4, sizeof(void*));
        break;
    default:
        break;
    }
    // Pointer-like members always have width 1, so only fixed arrays change here; a Real32 member
    // of width 3 gets Count 3.
    It.Count *= GetMemberArrayWidth(M);
}
} // namespace

int32_t GetMemberUnitSize(const data_type_definition& Member)
{
    return MemberUnitSizeDepth(Member, 0);
}

int32_t GetMemberUnitSizePlatform(member_type Type, int32_t PointerBits)
{
    // Inline members are refused because their size depends on the referenced type rather than on
    // the pointer width.
    if (Type == InlineMember) {
        Log(ErrorLogMessage, "%s was not true", "Type != InlineMember");
        return 0;
    }
    if (!ValidKind(Type)) return 0;
    if (PointerBits == 32) return MemberTypeInfo[Type].Size32;
    if (PointerBits == 64) return MemberTypeInfo[Type].Size64;
    return 0;
}

int32_t GetMemberArrayWidth(const data_type_definition& Member)
{
    // Pointer-like members must declare width 0; a nonzero width is logged but still treated as 1.
    // Other members with a width of zero or less also count as 1.
    if (IsPointerLikeMember(Member.Type)) {
        if (Member.ArrayWidth != 0) Log(ErrorLogMessage, "%s was not true", "Member.ArrayWidth == 0");
        return 1;
    }
    return Member.ArrayWidth > 0 ? Member.ArrayWidth : 1;
}

int32_t GetMemberTypeSize(const data_type_definition& Member)
{
    return CappedSize(GetMemberUnitSize(Member), GetMemberArrayWidth(Member));
}

int32_t GetTotalObjectSize(const data_type_definition* Type)
{
    return TotalObjectSizeDepth(Type, 0);
}

int32_t GetTotalTypeSize(const data_type_definition* Type)
{
    if (!Type) return 0;
    // The count starts at 1 so that the EndMember terminator is included: an empty type gives 1
    // and null gives 0.
    int32_t Count = 1;
    for (; Type->Type != EndMember; ++Type) ++Count;
    return Count;
}

const char* GetMemberTypeName(member_type Type)
{
    return ValidKind(Type) ? MemberTypeInfo[Type].Name : "";
}
const char* GetMemberCTypeName(member_type Type)
{
    return ValidKind(Type) ? MemberTypeInfo[Type].CTypeName : "";
}

bool GetTypeDefintionCName(const data_type_definition& Member, char* Buffer, int32_t Length)
{
    if (!Buffer || Length <= 0) return false;
    const char* Name = Member.Type == InlineMember      ? (Member.Name ? Member.Name : "")
                       : Member.Type == ReferenceMember ? "struct *"
                                                        : GetMemberCTypeName(Member.Type);
    // At most Length - 1 bytes are copied and the last byte is then zeroed, so a truncated name
    // still ends in a terminator; Length 1 yields an empty string.
    std::strncpy(Buffer, Name, static_cast<size_t>(Length) - 1);
    Buffer[Length - 1] = 0;
    return true;
}

uint32_t GetMemberMarshalling(const data_type_definition& Member)
{
    if (Member.Type == InlineMember) return GetObjectMarshalling(Member.ReferenceType);
    return ValidKind(Member.Type) ? static_cast<uint32_t>(MemberTypeInfo[Member.Type].Marshalling) : 0;
}

uint32_t GetObjectMarshalling(const data_type_definition* Type)
{
    return ObjectMarshallingDepth(Type, 0);
}

bool IsMixedMarshalling(uint32_t Flags)
{
    // The result is true when more than one bit is set: 2|4 = 6, and 6 & 5 = 4, so true; 4 & 3 =
    // 0, so false; 0 gives false.
    return (Flags & (Flags - 1)) != 0;
}

void ReverseTypeArray(const data_type_definition* Type, int32_t Count, void* Data)
{
    ReverseTypeArrayDepth(Type, Count, static_cast<uint8_t*>(Data), 0);
}

bool MemberHasPointers(const data_type_definition& Member)
{
    return MemberHasPointersDepth(Member, 0);
}
bool TypeHasPointers(const data_type_definition* Type)
{
    return TypeHasPointersDepth(Type, 0);
}

// Returns the number of bytes written so that MakeEmptyDataTypeObject can advance to the next
// member's address.
int32_t MakeEmptyDataTypeMember(const data_type_definition& Member, void* Address)
{
    uint8_t* P = static_cast<uint8_t*>(Address);
    const int32_t Width = GetMemberArrayWidth(Member);
    if (Member.Type == InlineMember) {
        int32_t Covered = 0;
        // Each inline element is emptied recursively and then stepped over by the byte count its
        // own call reports.
        for (int32_t i = 0; i < Width; ++i) Covered += MakeEmptyDataTypeObject(Member.ReferenceType, P + Covered);
        return Covered;
    }
    if (Member.Type == TransformMember) {
        // Transforms are set to identity rather than zero, at 68 bytes per element.
        for (int32_t i = 0; i < Width; ++i) {
            transform Identity;
            MakeIdentity(Identity);
            std::memcpy(P + 68 * i, &Identity, 68);
        }
        return 68 * Width;
    }
    const int32_t Size = GetMemberTypeSize(Member);
    std::memset(P, 0, static_cast<size_t>(Size));
    return Size;
}

int32_t MakeEmptyDataTypeObject(const data_type_definition* Type, void* Address)
{
    if (!Type) return 0;
    uint8_t* P = static_cast<uint8_t*>(Address);
    int32_t Size = 0;
    for (; Type->Type != EndMember; ++Type) Size += MakeEmptyDataTypeMember(*Type, P + Size);
    return Size;
}

bool DataTypesAreEqual(const data_type_definition* A, const data_type_definition* B)
{
    compare_state State(nullptr, false, ExactCompare);
    return TypesEqual(A, B, State);
}

bool DataTypesAreEqualWithNames(const data_type_definition* A, const data_type_definition* B)
{
    compare_state State(nullptr, true, ExactCompare);
    return TypesEqual(A, B, State);
}

bool DataTypesAreEqualWithNameCallback(const data_type_definition* A, const data_type_definition* B,
                                       string_compare_callback Compare)
{
    // A null callback falls back to an exact, case-sensitive comparison.
    compare_state State(nullptr, true, Compare ? Compare : ExactCompare);
    return TypesEqual(A, B, State);
}

bool DataTypesAreEqualAndBDoesntInclude(const data_type_definition* A, const data_type_definition* B,
                                        const data_type_definition* Excluded)
{
    // Only the B side is checked against Excluded, at every level of the recursion.
    compare_state State(Excluded, false, ExactCompare);
    return TypesEqual(A, B, State);
}

// Names are ignored. On success, returns A's member just past the prefix, which is A's EndMember
// when the two types match fully; otherwise returns null, including when A ends first. One state
// is shared across every prefix member.
const data_type_definition* DataTypeBeginsWith(const data_type_definition* A, const data_type_definition* Prefix)
{
    if (!A || !Prefix) return nullptr;
    compare_state State(nullptr, false, ExactCompare);
    for (; Prefix->Type != EndMember; ++A, ++Prefix) {
        if (A->Type == EndMember || A->Type != Prefix->Type || A->ArrayWidth != Prefix->ArrayWidth ||
            !TypesEqual(A->ReferenceType, Prefix->ReferenceType, State))
            return nullptr;
    }
    return A;
}

bool MemberIteratorIsValid(const member_iterator& It)
{
    // Array walks end when Remaining reaches 0; member walks keep Remaining at 1 and end at
    // EndMember instead.
    if (!It.Member || !It.Data || It.Remaining <= 0) return false;
    if (It.IteratorType == MembersIterator) return It.Member->Type != EndMember;
    return true;
}

void IterateOverMembers(const data_type_definition* Type, void* Data, member_iterator& It)
{
    std::memset(&It, 0, sizeof(It));
    It.IteratorType = MembersIterator;
    It.Member = Type;
    It.Data = static_cast<uint8_t*>(Data);
    It.Remaining = 1;
    RefreshIterator(It);
}

void IterateOverArray(member_iterator_type Kind, const data_type_definition* ElementType, int32_t Count, void* Data,
                      member_iterator& It)
{
    std::memset(&It, 0, sizeof(It));
    It.IteratorType = Kind;
    It.Member = ElementType;
    It.Data = static_cast<uint8_t*>(Data);
    It.Remaining = Count;
    // Inline arrays step by one element's object size, and arrays of references step by one
    // pointer.
    It.Stride = Kind == InlineArrayIterator ? GetTotalObjectSize(ElementType) : static_cast<int32_t>(sizeof(void*));
    RefreshIterator(It);
}

void AdvanceMemberIterator(member_iterator& It)
{
    if (!MemberIteratorIsValid(It)) return;
    if (It.IteratorType == MembersIterator) {
        // Moves past the current member's full size, including its array width, to reach the next
        // member's bytes.
        It.Data += GetMemberTypeSize(*It.Member);
        ++It.Member;
    } else {
        It.Data += It.Stride;
        --It.Remaining;
    }
    RefreshIterator(It);
}

void IterateOverSubMembers(const member_iterator& It, member_iterator& Sub)
{
    std::memset(&Sub, 0, sizeof(Sub));
    if (It.IteratorType != MembersIterator) {
        Log(ErrorLogMessage, "Illegal iterator type (%d) in IterateOverSubMembers", It.IteratorType);
        return;
    }
    if (!MemberIteratorIsValid(It)) return;
    // A single inline member is walked in place; a wider one is walked as an inline array over the
    // member's own bytes.
    if (It.Type == InlineMember) {
        const int32_t Width = GetMemberArrayWidth(*It.Member);
        if (Width == 1)
            IterateOverMembers(It.Member->ReferenceType, It.Data, Sub);
        else
            IterateOverArray(InlineArrayIterator, It.Member->ReferenceType, Width, It.Data, Sub);
        return;
    }
    // Follows the pointer read by RefreshIterator, using the stored type for variants. A null
    // pointer leaves Sub invalid because its Data is null.
    IterateOverMembers(It.ReferenceType, It.Pointer, Sub);
}

void IterateOverSubArray(const member_iterator& It, member_iterator& Sub)
{
    std::memset(&Sub, 0, sizeof(Sub));
    if (It.IteratorType != MembersIterator || !MemberIteratorIsValid(It)) return;
    // Only array kinds produce a walk; any other member leaves Sub zeroed, which fails validation.
    if (It.Type == ReferenceToArrayMember || It.Type == ReferenceToVariantArrayMember)
        IterateOverArray(InlineArrayIterator, It.ReferenceType, It.Count, It.ArrayPointer, Sub);
    else if (It.Type == ArrayOfReferencesMember)
        IterateOverArray(ArrayOfReferencesIterator, It.ReferenceType, It.Count, It.ArrayPointer, Sub);
}

void IterateOverElement(const member_iterator& It, member_iterator& Sub)
{
    std::memset(&Sub, 0, sizeof(Sub));
    if (!MemberIteratorIsValid(It)) return;
    if (It.IteratorType == InlineArrayIterator)
        IterateOverMembers(It.Member, It.Data, Sub);
    else if (It.IteratorType == ArrayOfReferencesIterator)
        IterateOverMembers(It.Member, It.Pointer, Sub);
}

int StringsAreEqual(const char* A, const char* B)
{
    // Returns strcmp's result, so 0 means equal, and null is compared as an empty string.
    return std::strcmp(A ? A : "", B ? B : "");
}

// Lowercases ASCII only and returns -1, 0 or 1; "abc" against "ABD" compares c with d and gives
// -1.
int StringsAreEqualLowercase(const char* A, const char* B)
{
    A = A ? A : "";
    B = B ? B : "";
    for (;; ++A, ++B) {
        unsigned char CA = static_cast<unsigned char>(*A), CB = static_cast<unsigned char>(*B);
        if (CA >= 'A' && CA <= 'Z') CA = static_cast<unsigned char>(CA - 'A' + 'a');
        if (CB >= 'A' && CB <= 'Z') CB = static_cast<unsigned char>(CB - 'A' + 'a');
        if (CA != CB) return CA < CB ? -1 : 1;
        if (!CA) return 0;
    }
}

float Real16ToReal32(uint16_t H)
{
    // In half layout, the bit fields are 1 sign bit, 5 exponent bits and 10 mantissa bits. For
    // example, 0x3C00 has Exp 15 and Mant 0, giving 1024 * 2^-10 = 1.0.
    const uint32_t Sign = (H >> 15) & 1, Exp = (H >> 10) & 0x1F, Mant = H & 0x3FF;
    float Value;
    if (Exp == 0)
        Value = std::ldexp(static_cast<float>(Mant), -24);
    else if (Exp == 31)
        Value = Mant ? NAN : INFINITY;
    else
        Value = std::ldexp(static_cast<float>(Mant | 0x400), static_cast<int>(Exp) - 25);
    return Sign ? -Value : Value;
}

uint16_t Real32ToReal16(float F)
{
    uint32_t Bits;
    std::memcpy(&Bits, &F, 4);
    // Moves the float sign bit from bit 31 to bit 15. For example, 1.0f has Exp 127, so E = 15 and
    // Mant 0, giving 15 << 10 = 0x3C00.
    const uint32_t Sign = (Bits >> 16) & 0x8000;
    const int32_t Exp = static_cast<int32_t>((Bits >> 23) & 0xFF);
    uint32_t Mant = Bits & 0x7FFFFF;
    // NaN forces a mantissa bit, since its low bits might all be dropped and would otherwise turn
    // it into infinity.
    if (Exp == 0xFF) return static_cast<uint16_t>(Sign | 0x7C00 | (Mant ? 0x200 : 0));
    int32_t E = Exp - 127 + 15;
    if (E >= 31) return static_cast<uint16_t>(Sign | 0x7C00);
    if (E <= 0) {
        // Values below the smallest subnormal become a zero that keeps its sign.
        if (E < -10) return static_cast<uint16_t>(Sign);
        Mant |= 0x800000;
        // The implicit bit is restored before shifting. For E = 0 the shift is 14, so 0x800000 >>
        // 14 = 0x200, which is 2^-15.
        const int Shift = 14 - E;
        uint32_t Half = Mant >> Shift;
        if ((Mant >> (Shift - 1)) & 1) ++Half;
        return static_cast<uint16_t>(Sign | Half);
    }
    uint32_t Half = Sign | (static_cast<uint32_t>(E) << 10) | (Mant >> 13);
    // Adds one when the first dropped bit is set; a carry may ripple into the exponent field and
    // produce the next power of two.
    if (Mant & 0x1000) ++Half;
    return static_cast<uint16_t>(Half);
}

} // namespace varrow
