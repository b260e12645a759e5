// Self-describing record layouts: member kinds, member records, sizes, byte swapping, equality.
#pragma once
#include <cstddef>
#include <cstdint>

namespace varrow {

enum member_type : uint32_t {
    EndMember = 0,
    InlineMember = 1,
    ReferenceMember = 2,
    ReferenceToArrayMember = 3,
    ArrayOfReferencesMember = 4,
    VariantReferenceMember = 5,
    SwitchableTypeMember = 6, // removed kind, never supported
    ReferenceToVariantArrayMember = 7,
    StringMember = 8,
    TransformMember = 9,
    Real32Member = 10,
    Int8Member = 11,
    UInt8Member = 12,
    BinormalInt8Member = 13,
    NormalUInt8Member = 14,
    Int16Member = 15,
    UInt16Member = 16,
    BinormalInt16Member = 17,
    NormalUInt16Member = 18,
    Int32Member = 19,
    UInt32Member = 20,
    Real16Member = 21,
    EmptyReferenceMember = 22,
    OnePastLastMemberType = 23,
};

// Records of the data tree are packed back to back with host pointers; 4-byte packing keeps
// every member at the offset the type definitions give.
#pragma pack(push, 4)

// One member of a type definition; an array of these ends with an EndMember record.
// 32 bytes with 32-bit pointers, 44 with 64-bit pointers.
struct data_type_definition {
    member_type Type;
    const char* Name;
    const data_type_definition* ReferenceType;
    int32_t ArrayWidth;
    uint32_t Extra[3];
    uintptr_t Ignored;
};

struct variant {
    const data_type_definition* Type;
    void* Object;
};

#pragma pack(pop)

static_assert(sizeof(void*) == 8, "the runtime's record layouts are written for 64-bit hosts");
static_assert(sizeof(data_type_definition) == 44, "type definition record");
static_assert(sizeof(variant) == 16, "variant");

struct member_type_info {
    const char* Name;
    int32_t Size32;
    int32_t Size64;
    int32_t Marshalling;
    const char* CTypeName;
};
extern const member_type_info MemberTypeInfo[OnePastLastMemberType];

enum member_iterator_type : int32_t {
    ArrayOfReferencesIterator = 0,
    MembersIterator = 1,
    InlineArrayIterator = 2,
};

struct member_iterator {
    member_iterator_type IteratorType;
    const data_type_definition* Member; // current member (members) or element type (arrays)
    uint8_t* Data;
    int32_t Remaining;
    member_type Type;
    int32_t Stride;
    // View of the current member.
    int32_t Count;
    const data_type_definition* ReferenceType;
    uint8_t* Pointer;      // what a reference, string or variant holds
    uint8_t* ArrayPointer; // the array of an array member
};

// Constant size of a member kind for a pointer width, usable in static assertions.
constexpr int32_t MemberUnitSizeForPointerBits(member_type Type, int32_t PointerBits)
{
    const int32_t P = PointerBits / 8;
    switch (Type) {
    case ReferenceMember:
    case StringMember:
    case EmptyReferenceMember:
        return P;
    case ReferenceToArrayMember:
    case ArrayOfReferencesMember:
        return 4 + P;
    case VariantReferenceMember:
        return 2 * P;
    case ReferenceToVariantArrayMember:
        return 2 * P + 4;
    case TransformMember:
        return 68;
    case Real32Member:
    case Int32Member:
    case UInt32Member:
        return 4;
    case Int8Member:
    case UInt8Member:
    case BinormalInt8Member:
    case NormalUInt8Member:
        return 1;
    case Int16Member:
    case UInt16Member:
    case BinormalInt16Member:
    case NormalUInt16Member:
    case Real16Member:
        return 2;
    default:
        return 0;
    }
}

constexpr bool IsPointerLikeMember(member_type Type)
{
    return Type == ReferenceMember || Type == ReferenceToArrayMember || Type == ArrayOfReferencesMember ||
           Type == VariantReferenceMember || Type == ReferenceToVariantArrayMember || Type == StringMember ||
           Type == EmptyReferenceMember;
}

// Total record size of a type for a pointer width (inline members resolved recursively).
constexpr int32_t TypeSizeForPointerBits(const data_type_definition* Type, int32_t PointerBits)
{
    int32_t Size = 0;
    for (; Type && Type->Type != EndMember; ++Type) {
        const int32_t Width = IsPointerLikeMember(Type->Type) ? 1 : (Type->ArrayWidth ? Type->ArrayWidth : 1);
        const int32_t Unit = Type->Type == InlineMember ? TypeSizeForPointerBits(Type->ReferenceType, PointerBits)
                                                        : MemberUnitSizeForPointerBits(Type->Type, PointerBits);
        Size += Unit * Width;
    }
    return Size;
}

// Sizes.  Sizes are worked out in 64 bits and stop at MaxObjectSize; the file checks refuse a
// type that reaches it.
constexpr int32_t MaxObjectSize = INT32_MAX;
int32_t GetMemberUnitSize(const data_type_definition& Member);
int32_t GetMemberUnitSizePlatform(member_type Type, int32_t PointerBits);
int32_t GetMemberArrayWidth(const data_type_definition& Member);
int32_t GetMemberTypeSize(const data_type_definition& Member);
int32_t GetTotalObjectSize(const data_type_definition* Type);
int32_t GetTotalTypeSize(const data_type_definition* Type);

// Names.
const char* GetMemberTypeName(member_type Type);
const char* GetMemberCTypeName(member_type Type);
bool GetTypeDefintionCName(const data_type_definition& Member, char* Buffer, int32_t Length);

// Byte swapping.
uint32_t GetMemberMarshalling(const data_type_definition& Member);
uint32_t GetObjectMarshalling(const data_type_definition* Type);
bool IsMixedMarshalling(uint32_t Flags);
void ReverseTypeArray(const data_type_definition* Type, int32_t Count, void* Data);

// Pointers.
bool MemberHasPointers(const data_type_definition& Member);
bool TypeHasPointers(const data_type_definition* Type);

// Emptying.
int32_t MakeEmptyDataTypeMember(const data_type_definition& Member, void* Address);
int32_t MakeEmptyDataTypeObject(const data_type_definition* Type, void* Address);

// Equality.
typedef int (*string_compare_callback)(const char* A, const char* B);
bool DataTypesAreEqual(const data_type_definition* A, const data_type_definition* B);
bool DataTypesAreEqualWithNames(const data_type_definition* A, const data_type_definition* B);
bool DataTypesAreEqualWithNameCallback(const data_type_definition* A, const data_type_definition* B,
                                       string_compare_callback Compare);
bool DataTypesAreEqualAndBDoesntInclude(const data_type_definition* A, const data_type_definition* B,
                                        const data_type_definition* Excluded);
const data_type_definition* DataTypeBeginsWith(const data_type_definition* A, const data_type_definition* Prefix);

// Member iteration.
void IterateOverMembers(const data_type_definition* Type, void* Data, member_iterator& Iterator);
bool MemberIteratorIsValid(const member_iterator& Iterator);
void AdvanceMemberIterator(member_iterator& Iterator);
void IterateOverSubMembers(const member_iterator& Iterator, member_iterator& Sub);
void IterateOverSubArray(const member_iterator& Iterator, member_iterator& Sub);
void IterateOverElement(const member_iterator& Iterator, member_iterator& Sub);
void IterateOverArray(member_iterator_type Kind, const data_type_definition* ElementType, int32_t Count, void* Data,
                      member_iterator& Iterator);

// Strings (ASCII case folding only) and half floats.
int StringsAreEqual(const char* A, const char* B);
int StringsAreEqualLowercase(const char* A, const char* B);
float Real16ToReal32(uint16_t Value);
uint16_t Real32ToReal16(float Value);

} // namespace varrow

typedef varrow::data_type_definition varrow_data_type_definition;
typedef varrow::variant varrow_variant;
typedef varrow::member_type varrow_member_type;
typedef varrow::member_iterator varrow_member_iterator;
