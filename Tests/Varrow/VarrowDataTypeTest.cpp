// Member sizes, byte swapping, equality, emptying and conversion by member name.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "Varrow/Varrow.h"

using namespace varrow;

namespace {
// Builds one definition entry: the member kind, its name, no referenced type, a width of 0 and
// zeroed trailing fields.
#define M(kind, name)                                                                                                  \
    {                                                                                                                  \
        kind##Member, name, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
// Same entry as M, with an explicit ArrayWidth.
#define MW(kind, name, width)                                                                                          \
    {                                                                                                                  \
        kind##Member, name, nullptr, width, {0, 0, 0}, 0                                                               \
    }
// Same entry as M, with a referenced type.
#define MR(kind, name, ref)                                                                                            \
    {                                                                                                                  \
        kind##Member, name, ref, 0, {0, 0, 0}, 0                                                                       \
    }
// Same entry as M, with both a referenced type and a width.
#define MRW(kind, name, ref, width)                                                                                    \
    {                                                                                                                  \
        kind##Member, name, ref, width, {0, 0, 0}, 0                                                                   \
    }
// The terminating entry that ends every definition list.
#define END                                                                                                            \
    {                                                                                                                  \
        EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
} // namespace

TEST(VarrowDataTypes, MemberSizes)
{
    // Inner takes 3 × 4 + 4 × 1 = 16 bytes, so the inline member of width 2 takes 32.
    const data_type_definition Inner[] = {MW(Real32, "A", 3), MW(UInt8, "B", 4), END};
    const data_type_definition Members[] = {M(Real32, "x"),
                                            MW(Real32, "y", 1),
                                            MW(Real32, "z", 3),
                                            M(ReferenceToArray, "r"),
                                            M(Transform, "t"),
                                            MRW(Inline, "i", Inner, 2),
                                            END};
    // Widths 0 and 1 both give one 4-byte unit. z is 3 × 4 = 12, and the reference-to-array is a
    // 4-byte count plus an 8-byte pointer = 12. A transform takes 68 bytes, and the inline member
    // 2 × 16 = 32.
    const int32_t Expected[] = {4, 4, 12, 12, 68, 32};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetMemberTypeSize(Members[i]), Expected[i]) << i;
    // A variant array is a type pointer, a count and an array pointer: 8 + 4 + 8 = 20 bytes with
    // 64-bit pointers and 4 + 4 + 4 = 12 with 32-bit ones. A pointer size of 16 yields 0.
    EXPECT_EQ(GetMemberUnitSizePlatform(ReferenceToVariantArrayMember, 64), 20);
    EXPECT_EQ(GetMemberUnitSizePlatform(ReferenceToVariantArrayMember, 32), 12);
    EXPECT_EQ(GetMemberUnitSizePlatform(ReferenceToVariantArrayMember, 16), 0);
    EXPECT_EQ(GetTotalObjectSize(nullptr), 0);
    // GetTotalTypeSize counts the entries of the list, END included: six members plus END give 7.
    EXPECT_EQ(GetTotalTypeSize(Members), 7);
}

// Sizes from data that pass 32 bits, directly or through inline types, stop at the limit.
TEST(VarrowDataTypes, SizesPastThirtyTwoBitsStopAtTheLimit)
{
    const int32_t Max = std::numeric_limits<int32_t>::max();
    // 0x40000000 × 4 bytes is 2^32, which is past int32 and is clamped to the maximum.
    const data_type_definition Wide[] = {MW(Real32, "w", 0x40000000), END};
    const data_type_definition Widest[] = {MW(Int32, "w", Max), MW(Transform, "t", Max), END};
    // (Max − 2) + 1 = Max − 1 stays just under the limit and must not be clamped.
    const data_type_definition JustBelow[] = {MW(UInt8, "a", Max - 2), M(UInt8, "b"), END};
    // Each member alone fits, but 2 × 0x60000000 = 0xC0000000 passes int32, so only the total is
    // clamped.
    const data_type_definition Summed[] = {MW(UInt8, "a", 0x60000000), MW(UInt8, "b", 0x60000000), END};
    const data_type_definition Inner[] = {MW(Real32, "a", 0x10000), END};
    // The inline member is 0x10000 copies of a 0x10000 × 4-byte type, 2^34 bytes, so the overflow
    // arises inside the multiplication through the inline type.
    const data_type_definition Nested[] = {MRW(Inline, "i", Inner, 0x10000), END};
    // The clamped size of Nested is carried out through a second inline level, and the Int32 that
    // follows must not wrap the total back below the limit.
    const data_type_definition Outer[] = {MRW(Inline, "n", Nested, 2), M(Int32, "x"), END};
    struct {
        const char* Name;
        const data_type_definition* Type;
        int32_t Total;
        int32_t FirstMember;
    } const Cases[] = {
        {"wide array", Wide, Max, Max},
        {"widest arrays", Widest, Max, Max},
        {"just below", JustBelow, Max - 1, Max - 2},
        {"sum of two", Summed, Max, 0x60000000},
        {"inline arrays", Nested, Max, Max},
        {"inline of inline", Outer, Max, Max},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(GetTotalObjectSize(C.Type), C.Total);
        EXPECT_EQ(GetMemberTypeSize(C.Type[0]), C.FirstMember);
    }
    EXPECT_EQ(MaxObjectSize, Max);
}

TEST(VarrowDataTypes, MarshallingAndReversal)
{
    EXPECT_EQ(GetObjectMarshalling(PWNT3432VertexType), 5u);
    EXPECT_TRUE(IsMixedMarshalling(5));
    EXPECT_EQ(GetObjectMarshalling(P3VertexType), 4u);
    EXPECT_FALSE(IsMixedMarshalling(4));
    // The record lays out the Int32 at 0..3, the Int16 at 4..5, the two UInt8 at 6..7 and the
    // reference at 8..15.
    const data_type_definition Mixed[] = {M(Int32, "a"), M(Int16, "b"), MW(UInt8, "c", 2), M(Reference, "p"), END};
    uint8_t Record[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9};
    ReverseTypeArray(Mixed, 1, Record);
    // Reversal swaps the bytes of the Int32 and of the Int16 but leaves the single bytes and the
    // reference bytes as they were.
    const uint8_t Expected[16] = {4, 3, 2, 1, 6, 5, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(0, std::memcmp(Record, Expected, 16));
}

TEST(VarrowDataTypes, EqualityIgnoresAddressesAndEndsOnCycles)
{
    const data_type_definition A[] = {M(Real32, "Position"), M(Int32, "Count"), END};
    const data_type_definition B[] = {M(Real32, "Position"), M(Int32, "Count"), END};
    const data_type_definition Renamed[] = {M(Real32, "Position"), M(Int32, "Total"), END};
    const data_type_definition Recased[] = {M(Real32, "position"), M(Int32, "Count"), END};
    // DataTypesAreEqual ignores member names, as the Renamed case shows.
    // DataTypesAreEqualWithNames compares them with case counted, as the Recased case shows.
    EXPECT_TRUE(DataTypesAreEqual(A, B));
    EXPECT_TRUE(DataTypesAreEqualWithNames(A, B));
    EXPECT_TRUE(DataTypesAreEqual(A, Renamed));
    EXPECT_FALSE(DataTypesAreEqualWithNames(A, Renamed));
    EXPECT_FALSE(DataTypesAreEqualWithNames(A, Recased));
    const data_type_definition Width0[] = {MW(Real32, "Position", 0), M(Int32, "Count"), END};
    const data_type_definition Width1[] = {MW(Real32, "Position", 1), M(Int32, "Count"), END};
    // Widths 0 and 1 give the same size, yet the definitions are unequal because the widths
    // themselves are compared.
    EXPECT_FALSE(DataTypesAreEqual(Width0, Width1));

    // Two copies of a list node that refers to its own type.
    data_type_definition Node1[] = {M(Int32, "Value"), M(Reference, "Next"), END};
    data_type_definition Node2[] = {M(Int32, "Value"), M(Reference, "Next"), END};
    // Each list refers to itself, so the equality check has to end on the cycle rather than
    // recurse forever.
    Node1[1].ReferenceType = Node1;
    Node2[1].ReferenceType = Node2;
    EXPECT_TRUE(DataTypesAreEqualWithNames(Node1, Node2));
    EXPECT_FALSE(DataTypesAreEqualAndBDoesntInclude(Node1, Node2, Node2));
    // When the second type's members are a prefix of the first's, DataTypeBeginsWith returns the
    // entry just after that prefix. When they are not, as in the reversed call, it returns null.
    EXPECT_EQ(DataTypeBeginsWith(PWNT3432VertexType, P3VertexType), PWNT3432VertexType + 1);
    EXPECT_EQ(DataTypeBeginsWith(P3VertexType, PWNT3432VertexType), nullptr);
}

TEST(VarrowDataTypes, EmptyingAndIteration)
{
    const data_type_definition Type[] = {M(Int32, "I"), M(Transform, "T"), M(String, "S"), END};
    // The buffer is filled with 0xCD so that any byte left unwritten by emptying shows up.
    std::vector<uint8_t> Record(size_t(GetTotalObjectSize(Type)), 0xCD);
    // The returned size is 80 bytes: the 4-byte Int32, the 68-byte transform and the 8-byte string
    // pointer.
    EXPECT_EQ(MakeEmptyDataTypeObject(Type, Record.data()), 4 + 68 + 8);
    int32_t I;
    std::memcpy(&I, Record.data(), 4);
    EXPECT_EQ(I, 0);
    transform T;
    std::memcpy(&T, Record.data() + 4, 68);
    // An emptied transform is the identity: no flags, a quaternion with w = 1 and a scale-shear
    // diagonal of 1.
    EXPECT_EQ(T.Flags, 0u);
    EXPECT_EQ(T.Orientation[3], 1.0f);
    EXPECT_EQ(T.ScaleShear[2][2], 1.0f);
    void* S;
    std::memcpy(&S, Record.data() + 72, 8);
    EXPECT_EQ(S, nullptr);

    member_iterator It;
    uint8_t Dummy[4];
    // A type with no members gives an iterator that is invalid from the start.
    IterateOverMembers(EmptyType, Dummy, It);
    EXPECT_FALSE(MemberIteratorIsValid(It));
    int Count = 0;
    for (IterateOverMembers(Type, Record.data(), It); MemberIteratorIsValid(It); AdvanceMemberIterator(It)) ++Count;
    EXPECT_EQ(Count, 3);
}

TEST(VarrowDataTypes, SingleRecordConversionByName)
{
    // Members are matched by name with case ignored ("Round" fills "round", "DOWN" takes "Down").
    // Target members with no source, such as "Missing", get their empty value.
    const data_type_definition Source[] = {M(Real32, "Round"),     M(Real32, "Down"), M(Real32, "Wrap"),
                                           MW(Int32, "Vector", 3), M(Int16, "Same"),  END};
    const data_type_definition Target[] = {M(Int32, "round"),
                                           M(Int32, "DOWN"),
                                           M(NormalUInt8, "Wrap"),
                                           MW(Real32, "Vector", 4),
                                           M(Int16, "Same"),
                                           M(Transform, "Missing"),
                                           END};
    struct {
        float Round = 2.5f, Down = -2.7f, Wrap = 1.5f;
        int32_t Vector[3] = {1, -2, 3};
        int16_t Same = -7;
    } In;
    // Target members lie back to back: Round 0, Down 4, Wrap 8, Vector 9, Same 25, Missing 27.
    uint8_t Out[27 + 68];
    // The 0xEE fill shows any target byte that conversion leaves unwritten.
    std::memset(Out, 0xEE, sizeof(Out));
    ConvertSingleObject(Source, &In, Target, Out);
    auto Int = [&](size_t At) {
        int32_t V;
        std::memcpy(&V, Out + At, 4);
        return V;
    };
    auto Real = [&](size_t At) {
        float V;
        std::memcpy(&V, Out + At, 4);
        return V;
    };
    // Float-to-integer conversion adds 0.5 and truncates toward zero: 2.5 + 0.5 = 3.0 gives 3, and
    // -2.7 + 0.5 = -2.2 gives -2.
    EXPECT_EQ(Int(0), 3);
    EXPECT_EQ(Int(4), -2);
    // Unlike the plain integer targets in the saturation test below, this NormalUInt8 result keeps
    // only the low byte instead of clamping.
    EXPECT_EQ(Out[8], 127); // low 8 bits of 383
    // Three Int32 values fill the first three of the four Real32 slots, and the fourth slot is
    // zeroed.
    EXPECT_EQ(Real(9), 1.0f);
    EXPECT_EQ(Real(13), -2.0f);
    EXPECT_EQ(Real(17), 3.0f);
    EXPECT_EQ(Real(21), 0.0f);
    int16_t Same;
    std::memcpy(&Same, Out + 25, 2);
    EXPECT_EQ(Same, -7);
    transform Missing;
    std::memcpy(&Missing, Out + 27, sizeof(Missing));
    // The missing transform member is written as the identity, as MakeEmptyDataTypeObject
    // produces.
    EXPECT_EQ(Missing.Flags, 0u);
    EXPECT_EQ(Missing.Orientation[3], 1.0f);
}

TEST(VarrowDataTypes, TreeConversionSharesAndEndsCycles)
{
    // A record reachable twice converts once; a cycle of references ends.
    data_type_definition Node[] = {M(Real32, "Value"), M(Reference, "Next"), M(Reference, "Other"), END};
    Node[1].ReferenceType = Node;
    Node[2].ReferenceType = Node;
    data_type_definition Wide[] = {M(Int32, "value"), M(Reference, "next"), M(Reference, "other"), M(Int32, "Extra"),
                                   END};
    Wide[1].ReferenceType = Wide;
    Wide[2].ReferenceType = Wide;
#pragma pack(push, 4)
    struct node {
        float Value;
        node* Next;
        node* Other;
    };
    struct wide {
        int32_t Value;
        wide* Next;
        wide* Other;
        int32_t Extra;
    };
#pragma pack(pop)
    node C{3.0f, nullptr, nullptr}, B{2.0f, &C, nullptr}, A{1.0f, &B, &C};
    C.Next = &A; // cycle
    // A is the root, C is reached both through B and through A.Other, and C.Next leads back to A.
    const int32_t Size = GetConvertedTreeSize(Node, &A, Wide);
    wide* Root = static_cast<wide*>(ConvertTree(Node, &A, Wide));
    ASSERT_NE(Root, nullptr);
    // Three source records give three converted wide records of 24 bytes each, so C is converted
    // once even though it is reached twice and sits on a cycle.
    EXPECT_EQ(Size, 3 * 24);
    // Copies of packed members before comparing (no references into packed records).
    const int32_t Value = Root->Value, NextValue = Root->Next->Value, Extra = Root->Extra;
    wide* const Other = Root->Other;
    wide* const NextNext = Root->Next->Next;
    wide* const OtherNext = Other->Next;
    EXPECT_EQ(Value, 1);
    EXPECT_EQ(NextValue, 2);
    // Sharing is kept: A.Other and B.Next lead to the same copy of C, and C's Next leads back to
    // the converted root.
    EXPECT_EQ(Other, NextNext);
    EXPECT_EQ(OtherNext, Root);
    // Extra has no source member and is zeroed.
    EXPECT_EQ(Extra, 0);
    // The whole converted tree is released through a single call on its root.
    VarrowDeallocate(Root);
}

TEST(VarrowDataTypes, OldCurvesBecomeFloatKnotCurves)
{
    const data_type_definition OldTrack[] = {M(String, "Name"), MR(Inline, "PositionCurve", OldCurveType), END};
    const data_type_definition NewTrack[] = {M(String, "Name"), MR(Inline, "PositionCurve", Curve2Type), END};
#pragma pack(push, 4)
    struct {
        const char* Name;
        old_curve Curve;
    } In;
    struct out_track {
        char* Name;
        curve2 Curve;
    };
#pragma pack(pop)
    float Knots[8], Controls[24];
    for (int i = 0; i < 8; ++i) Knots[i] = float(i);
    for (int i = 0; i < 24; ++i) Controls[i] = float(100 + i);
    In.Name = "Tail";
    // The old curve holds degree 3, 8 knots and 24 control values.
    In.Curve = {3, 8, Knots, 24, Controls};
    out_track* Out = static_cast<out_track*>(ConvertTree(OldTrack, &In, NewTrack));
    ASSERT_NE(Out, nullptr);
    EXPECT_STREQ(Out->Name, "Tail");
    // The new curve carries its own data type, so that type is checked before the data is cast to
    // it.
    const data_type_definition* CurveType = Out->Curve.CurveDataType;
    ASSERT_EQ(CurveType, CurveDataDaK32fC32fType);
    const curve_data_da_k32f_c32f* Data = reinterpret_cast<const curve_data_da_k32f_c32f*>(Out->Curve.CurveData);
    const int Format = Data->CurveDataHeader.Format, Degree = Data->CurveDataHeader.Degree;
    const int32_t KnotCount = Data->KnotCount, ControlCount = Data->ControlCount;
    const float LastKnot = Data->Knots[7], LastControl = Data->Controls[23];
    EXPECT_EQ(Format, 1);
    EXPECT_EQ(Degree, 3);
    ASSERT_EQ(KnotCount, 8);
    // The knots and control values come across unchanged, last entries included.
    EXPECT_EQ(ControlCount, 24); // dimension 3
    EXPECT_EQ(LastKnot, 7.0f);
    EXPECT_EQ(LastControl, 123.0f);
    VarrowDeallocate(Out);
}

TEST(VarrowDataTypes, RemoveMemberFromRecordAndDefinition)
{
    data_type_definition Type[] = {M(Int32, "A"), MW(Real32, "B", 2), M(Int16, "C"), END};
    // The record lays out A at 0..3, B at 4..11 and C at 12..13.
    uint8_t Record[14];
    const int32_t A = 7;
    const float B[2] = {1.0f, 2.0f};
    const int16_t C = -3;
    std::memcpy(Record, &A, 4);
    std::memcpy(Record + 4, B, 8);
    std::memcpy(Record + 12, &C, 2);
    // The name matches "B" with case ignored. C's bytes move down to offset 4, the definition
    // loses the entry, and the total shrinks from 14 to 6 bytes.
    EXPECT_TRUE(RemoveMember(Type, Record, "b"));
    EXPECT_EQ(GetTotalObjectSize(Type), 6);
    EXPECT_STREQ(Type[1].Name, "C");
    EXPECT_EQ(Type[2].Type, EndMember);
    int16_t Moved;
    std::memcpy(&Moved, Record + 4, 2);
    EXPECT_EQ(Moved, -3);
    // B is already gone, so a second removal finds nothing and returns false.
    EXPECT_FALSE(RemoveMember(Type, Record, "B"));
}

// A record used in place (its layout matches) that points at a record converted through another
// path is redirected to the converted copy.
TEST(VarrowDataTypes, SharedRecordsPointAtConvertedCopies)
{
    // BSource has an extra member and must be converted, while A's layout is the same in source
    // and target, so the A record is used as it stands.
    const data_type_definition X[] = {M(Int32, "Value"), END};
    const data_type_definition A[] = {MR(Reference, "Link", X), END};
    const data_type_definition BSource[] = {M(Int32, "Value"), M(Int32, "Extra"), END};
    const data_type_definition BTarget[] = {M(Int32, "value"), END};
    const data_type_definition RootSource[] = {MR(Reference, "B", BSource), MR(Reference, "A", A), END};
    const data_type_definition RootTarget[] = {MR(Reference, "B", BTarget), MR(Reference, "A", A), END};
#pragma pack(push, 4)
    struct x_record {
        int32_t Value, Extra;
    };
    struct a_record {
        x_record* Link;
    };
    struct root {
        x_record* B;
        a_record* A;
    };
#pragma pack(pop)
    x_record Shared{42, 7};
    a_record InPlace{&Shared};
    root Source{&Shared, &InPlace};
    // Shared is reached both as Source.B, which is converted, and through InPlace.Link. The
    // conversion rewrites InPlace.Link, in the source record itself, to point at the converted
    // copy.
    root* Out = static_cast<root*>(ConvertTree(RootSource, &Source, RootTarget));
    ASSERT_NE(Out, nullptr);
    a_record* const OutA = Out->A;
    x_record* const OutB = Out->B;
    x_record* const Link = InPlace.Link;
    EXPECT_EQ(OutA, &InPlace); // shared
    EXPECT_NE(OutB, &Shared);  // converted
    EXPECT_EQ(Link, OutB);     // redirected
    const int32_t Value = OutB->Value;
    EXPECT_EQ(Value, 42);
    VarrowDeallocate(Out);
}

TEST(VarrowDataTypes, FloatsBecomeIntegersSaturatedToTheirWidth)
{
    // One float source member converted into every integer width.
    const data_type_definition Source[] = {
        M(Real32, "I8"), M(Real32, "U8"), M(Real32, "I16"), M(Real32, "U16"), M(Real32, "I32"), M(Real32, "U32"), END};
    const data_type_definition Target[] = {
        M(Int8, "I8"), M(UInt8, "U8"), M(Int16, "I16"), M(UInt16, "U16"), M(Int32, "I32"), M(UInt32, "U32"), END};
    struct expected {
        float Value;
        int8_t I8;
        uint8_t U8;
        int16_t I16;
        uint16_t U16;
        int32_t I32;
        uint32_t U32;
    };
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    const expected Cases[] = {
        {2.7e20f, 127, 255, 32767, 65535, INT32_MAX, UINT32_MAX},
        {-2.7e20f, -128, 0, -32768, 0, INT32_MIN, 0},
        {Inf, 127, 255, 32767, 65535, INT32_MAX, UINT32_MAX},
        {-Inf, -128, 0, -32768, 0, INT32_MIN, 0},
        {NaN, 0, 0, 0, 0, 0, 0},
        {-NaN, 0, 0, 0, 0, 0, 0},
        {0.5f, 1, 1, 1, 1, 1, 1},
        {-0.5f, 0, 0, 0, 0, 0, 0},
        {0.49f, 0, 0, 0, 0, 0, 0},
        {-1.5f, -1, 0, -1, 0, -1, 0},
        {127.4f, 127, 127, 127, 127, 127, 127},
        {127.5f, 127, 128, 128, 128, 128, 128},
        {-128.6f, -128, 0, -128, 0, -128, 0},
        {255.5f, 127, 255, 256, 256, 256, 256},
        {65535.5f, 127, 255, 32767, 65535, 65536, 65536},
        {3.0e9f, 127, 255, 32767, 65535, INT32_MAX, 3000000000u},
        {-3.0e9f, -128, 0, -32768, 0, INT32_MIN, 0},
    };
    for (const expected& C : Cases) {
        float In[6];
        for (float& V : In) V = C.Value;
        // Fourteen bytes with the targets back to back at offsets 0, 1, 2, 4, 6 and 10, matching
        // the copies below.
        uint8_t Out[1 + 1 + 2 + 2 + 4 + 4];
        std::memset(Out, 0xEE, sizeof(Out));
        ConvertSingleObject(Source, In, Target, Out);
        int8_t I8;
        uint8_t U8;
        int16_t I16;
        uint16_t U16;
        int32_t I32;
        uint32_t U32;
        std::memcpy(&I8, Out, 1);
        std::memcpy(&U8, Out + 1, 1);
        std::memcpy(&I16, Out + 2, 2);
        std::memcpy(&U16, Out + 4, 2);
        std::memcpy(&I32, Out + 6, 4);
        std::memcpy(&U32, Out + 10, 4);
        EXPECT_EQ(I8, C.I8) << C.Value;
        EXPECT_EQ(U8, C.U8) << C.Value;
        EXPECT_EQ(I16, C.I16) << C.Value;
        EXPECT_EQ(U16, C.U16) << C.Value;
        EXPECT_EQ(I32, C.I32) << C.Value;
        EXPECT_EQ(U32, C.U32) << C.Value;
    }

    // Half floats saturate too.
    const data_type_definition HalfSource[] = {M(Real16, "I8"), END};
    const data_type_definition HalfTarget[] = {M(Int8, "I8"), END};
    const uint16_t Half = 0x7BFF; // 65504
    uint8_t HalfOut = 0;
    // A Real16 source converts through its 16-bit pattern and clamps the same way, here to 127.
    ConvertSingleObject(HalfSource, &Half, HalfTarget, &HalfOut);
    EXPECT_EQ(int8_t(HalfOut), 127);
}
