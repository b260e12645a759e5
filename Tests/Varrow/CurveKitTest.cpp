// Curve-format slots for editing (channel rewrites, reservations, copies), the line fit and tree
// rebasing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowCurveEditing.h"
#include "VarrowCurveFormats.h"

using namespace varrow;

namespace {

// Stamps the format and degree into the record's header and wraps a pointer to that header in a
// curve2, whose type comes from the format's table row. The record must outlive the returned
// curve.
template <typename R>
curve2 CurveOf(R& Record, int Format, int Degree = 1)
{
    Record.CurveDataHeader.Format = uint8_t(Format);
    Record.CurveDataHeader.Degree = uint8_t(Degree);
    curve2 c;
    c.CurveDataType = CurveTypeTable[Format].Type;
    c.CurveData = &Record.CurveDataHeader;
    return c;
}

// Extracts every knot's values into a flat array of Knots × Dimension floats, passing a null knot
// array so that only the values are read. The max with 1 keeps the buffer non-empty when a format
// reports zero knots.
std::vector<float> Values(const curve2& c, int Dimension)
{
    const int Knots = CurveGetKnotCount(c);
    std::vector<float> v(size_t(std::max(Knots, 1) * Dimension));
    CurveExtractKnotValues(c, 0, Knots, nullptr, v.data(), CurveIdentityPosition);
    return v;
}

// New channel j of every knot = old channel Swizzle[j] x Scales[j] + Offsets[j].
void ExpectSwizzled(const std::vector<float>& Before, const std::vector<float>& After, int Dimension,
                    const int* Swizzle, const float* Scales, const float* Offsets, float Tolerance)
{
    ASSERT_EQ(Before.size(), After.size());
    // Steps through the knots as rows of Dimension floats, comparing each new channel against the
    // old channel its swizzle entry names.
    for (size_t k = 0; k < Before.size() / size_t(Dimension); ++k)
        for (int j = 0; j < Dimension; ++j)
            EXPECT_NEAR(After[k * Dimension + j], Before[k * Dimension + Swizzle[j]] * Scales[j] + Offsets[j],
                        Tolerance)
                << "knot " << k << " channel " << j;
}

} // namespace

TEST(VarrowCurveEdit, EveryRowHasItsEditingSlots)
{
    // Checks that each format row fills every editing slot, then calls the two argument-free slots
    // once.
    for (int f = 0; f < CurveFormatCount; ++f) {
        const curve_format_ops& o = CurveTypeTable[f].Ops;
        EXPECT_NE(o.TransformSamples, nullptr) << f;
        EXPECT_NE(o.NoteSampleTransform, nullptr) << f;
        EXPECT_NE(o.AggrCurveData, nullptr) << f;
        EXPECT_NE(o.CopyCurve, nullptr) << f;
        EXPECT_NE(o.ScaleOffsetSwizzle, nullptr) << f;
        o.TransformSamples(); // empty in every format
        o.NoteSampleTransform();
    }
}

TEST(VarrowCurveEdit, ScaleOffsetSwizzleOfFloatAndQuantisedFormats)
{
    // New channel 0 is old channel 2. New channel 1 is old channel 0 times 2 plus 1. New channel 2
    // is old channel 1 negated plus 0.5. For example, the first knot's {1, 2, 3} becomes {3, 3,
    // −1.5}.
    const int Swizzle[3] = {2, 0, 1};
    const float Scales[3] = {1, 2, -1};
    const float Offsets[3] = {0, 1, 0.5f};

    // Float knots and controls.
    curve_data_da_k32f_c32f f{};
    float Knots[2] = {0, 1}, Controls[6] = {1, 2, 3, 4, 5, 6};
    f.KnotCount = 2, f.Knots = Knots, f.ControlCount = 6, f.Controls = Controls;
    curve2 Float = CurveOf(f, CurveFormatDaK32fC32f);
    std::vector<float> Before = Values(Float, 3);
    CurveScaleOffsetSwizzle(Float, 3, Scales, Offsets, Swizzle);
    // Float storage must round-trip exactly, so the tolerance is 0.
    ExpectSwizzled(Before, Values(Float, 3), 3, Swizzle, Scales, Offsets, 0);

    // 16-bit knots and values with per-channel scales and offsets.
    curve_data_da_k16u_c16u q{};
    // The buffers hold a scale and an offset for each of three channels (6 floats). The entries
    // hold 3 knots plus 3·3 values (12 in all).
    float ScaleOffsets[6];
    uint16_t Entries[3 * 4];
    q.ControlScaleOffsetCount = 6, q.ControlScaleOffsets = ScaleOffsets;
    q.KnotControlCount = 12, q.KnotsControls = Entries;
    curve2 Quantised = CurveOf(q, CurveFormatDaK16uC16u);
    const float QKnots[3] = {0, 0.5f, 1};
    const float QValues[9] = {1, -2, 3, 4, 0, -1, 2, 2, 2};
    // The values are quantised when stored, so the comparison allows 1e-5.
    CurveSetAllKnotValues(Quantised, 3, 3, QKnots, QValues);
    Before = Values(Quantised, 3);
    CurveScaleOffsetSwizzle(Quantised, 3, Scales, Offsets, Swizzle);
    ExpectSwizzled(Before, Values(Quantised, 3), 3, Swizzle, Scales, Offsets, 1e-5f);

    // One value on a line: only the channel scales and offsets move.
    curve_data_d3i1_k16u_c16u l{};
    // The four entries are two knot times followed by two stored values. The larger tolerance
    // below covers the 16-bit requantisation.
    uint16_t Line[4] = {0, 100, 10, 60000};
    l.OneOverKnotScaleTrunc = 0x42C8; // 100 knots per second
    l.ControlScales[0] = 0.5f, l.ControlScales[1] = 1, l.ControlScales[2] = 2;
    l.ControlOffsets[0] = 1, l.ControlOffsets[1] = 2, l.ControlOffsets[2] = 3;
    l.KnotControlCount = 4, l.KnotsControls = Line;
    curve2 Line3 = CurveOf(l, CurveFormatD3I1K16uC16u);
    Before = Values(Line3, 3);
    CurveScaleOffsetSwizzle(Line3, 3, Scales, Offsets, Swizzle);
    ExpectSwizzled(Before, Values(Line3, 3), 3, Swizzle, Scales, Offsets, 1e-2f);

    // A uniform diagonal: the first scale and offset apply.
    curve_data_d9i1_k8u_c8u u{};
    uint8_t Uniform[4] = {0, 10, 20, 200};
    u.OneOverKnotScaleTrunc = 0x4120; // 10 per second
    u.ControlScale = 0.01f, u.ControlOffset = 1;
    u.KnotControlCount = 4, u.KnotsControls = Uniform;
    curve2 Diagonal = CurveOf(u, CurveFormatD9I1K8uC8u);
    std::vector<float> B9 = Values(Diagonal, 9);
    // Only the diagonal positions are checked: each value v there becomes 3v − 1.
    const float S9[9] = {3, 0, 0, 0, 0, 0, 0, 0, 0}, O9[9] = {-1, 0, 0, 0, 0, 0, 0, 0, 0};
    const int W9[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    CurveScaleOffsetSwizzle(Diagonal, 9, S9, O9, W9);
    std::vector<float> A9 = Values(Diagonal, 9);
    for (int k = 0; k < 2; ++k)
        for (int p : {0, 4, 8}) EXPECT_NEAR(A9[9 * k + p], B9[9 * k + p] * 3 - 1, 1e-5f);

    // Three diagonal channels addressed through matrix positions 0, 4 and 8: swap the first two.
    curve_data_d9i3_k16u_c16u d{};
    // Two knot entries are followed by three entries for each knot: 2 + 2·3 = 8.
    uint16_t Diag[8] = {0, 50, 1000, 2000, 3000, 4000, 5000, 6000};
    d.OneOverKnotScaleTrunc = 0x42C8;
    d.ControlScales[0] = 0.001f, d.ControlScales[1] = 0.002f, d.ControlScales[2] = 0.003f;
    d.ControlOffsets[0] = 1, d.ControlOffsets[1] = 2, d.ControlOffsets[2] = 3;
    d.KnotControlCount = 8, d.KnotsControls = Diag;
    curve2 Three = CurveOf(d, CurveFormatD9I3K16uC16u);
    B9 = Values(Three, 9);
    // This swaps matrix positions 0 and 4. New position 0 is old position 4 doubled, and new
    // position 4 is old position 0 plus 0.5. Position 8 is left unchanged.
    const int W3[9] = {4, 1, 2, 3, 0, 5, 6, 7, 8};
    const float S3[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1}, O3[9] = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
    CurveScaleOffsetSwizzle(Three, 9, S3, O3, W3);
    A9 = Values(Three, 9);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(A9[9 * k + 0], B9[9 * k + 4] * 2, 1e-5f);
        EXPECT_NEAR(A9[9 * k + 4], B9[9 * k + 0] + 0.5f, 1e-5f);
        EXPECT_NEAR(A9[9 * k + 8], B9[9 * k + 8], 1e-5f);
    }

    // The identity has nothing to rewrite.
    curve_data_da_identity i{};
    // The identity stores only its dimension, and the rewrite must leave that dimension unchanged.
    i.Dimension = 3;
    curve2 Identity = CurveOf(i, CurveFormatDaIdentity, 0);
    CurveScaleOffsetSwizzle(Identity, 3, Scales, Offsets, Swizzle);
    EXPECT_EQ(i.Dimension, 3);
}

TEST(VarrowCurveEdit, PackedQuaternionsFollowThePermutationAndSigns)
{
    // The same data goes through both packed quaternion widths. Both records are declared, but
    // only the one that matches the format is wired to the curve.
    for (int Format : {int(CurveFormatD4nK16uC15u), int(CurveFormatD4nK8uC7u)}) {
        SCOPED_TRACE(Format);
        const bool Wide = Format == CurveFormatD4nK16uC15u;
        curve_data_d4n_k16u_c15u w{};
        curve_data_d4n_k8u_c7u n{};
        // Two knots; the missing component differs between them (m = 2, then m = 1).
        uint16_t Words[2 + 6] = {0,     10,    uint16_t(0x8000 | 100),  uint16_t(0x8000 | 9000),
                                 12000, 20000, uint16_t(0x8000 | 5000), 7000};
        uint8_t Small[2 + 6] = {0, 10, uint8_t(0x80 | 20), uint8_t(0x80 | 70), 90, 100, uint8_t(0x80 | 40), 60};
        curve2 c;
        if (Wide) {
            w.ScaleOffsetTableEntries = 0x3210;
            w.OneOverKnotScale = 10;
            w.KnotControlCount = 8, w.KnotsControls = Words;
            c = CurveOf(w, Format);
        } else {
            n.ScaleOffsetTableEntries = 0x3210;
            n.OneOverKnotScale = 10;
            n.KnotControlCount = 8, n.KnotsControls = Small;
            c = CurveOf(n, Format);
        }
        const std::vector<float> Before = Values(c, 4);
        // The swizzle rotates the four components and the scales negate two of them. No offsets
        // are applied, so only the permutation and the signs can change the values.
        const int Swizzle[4] = {1, 2, 3, 0};
        const float Scales[4] = {1, -1, 1, -1};
        const float Offsets[4] = {0, 0, 0, 0};
        CurveScaleOffsetSwizzle(c, 4, Scales, Offsets, Swizzle);
        ExpectSwizzled(Before, Values(c, 4), 4, Swizzle, Scales, Offsets, 1e-6f);
    }
}

TEST(VarrowCurveEdit, ReservationsAndCopies)
{
    struct reservation {
        int Format;
        int Knots, Dimension;
        size_t Expected;
    };
    // Each expected size is the header plus the arrays the format needs. Keyframes use 4 knots × 3
    // floats = 48 bytes, and K32fC32f adds 4 knot floats. K8uC8u needs 2 channels × (scale and
    // offset) × 4 bytes = 16 bytes, plus 5 × (1 knot + 2 values) bytes. D4n uses 5 × (1 + 3)
    // entries of 2 bytes, and D3I1 K32f uses 5 knots plus 5 values = 10 floats.
    const reservation Cases[] = {
        {CurveFormatDaKeyframes32f, 4, 3, sizeof(curve_data_da_keyframes32f) + 4 * 12},
        {CurveFormatDaK32fC32f, 4, 3, sizeof(curve_data_da_k32f_c32f) + 4 * 4 + 4 * 12},
        {CurveFormatDaIdentity, 0, 3, sizeof(curve_data_da_identity)},
        {CurveFormatD3Constant32f, 1, 3, sizeof(curve_data_d3_constant32f)},
        {CurveFormatDaK8uC8u, 5, 2, sizeof(curve_data_da_k8u_c8u) + 4 * 4 + 5 * 3},
        {CurveFormatD4nK16uC15u, 5, 4, sizeof(curve_data_d4n_k16u_c15u) + 2 * 20},
        {CurveFormatD3I1K32fC32f, 5, 3, sizeof(curve_data_d3i1_k32f_c32f) + 4 * 10},
    };
    for (const reservation& R : Cases) {
        aggr_allocator A;
        // A fresh allocator for each row means Size counts only that format's reservation.
        AggrInitialize(A);
        CurveTypeTable[R.Format].Ops.AggrCurveData(A, R.Knots, R.Dimension);
        EXPECT_EQ(A.Size, R.Expected) << CurveTypeTable[R.Format].Name;
    }

    // A copy carries the scale and the stored entries.
    curve_data_da_k16u_c16u a{}, b{};
    float SA[4], SB[4];
    uint16_t EA[6], EB[6];
    a.ControlScaleOffsetCount = b.ControlScaleOffsetCount = 4;
    a.ControlScaleOffsets = SA, b.ControlScaleOffsets = SB;
    a.KnotControlCount = b.KnotControlCount = 6;
    a.KnotsControls = EA, b.KnotsControls = EB;
    curve2 A = CurveOf(a, CurveFormatDaK16uC16u), B = CurveOf(b, CurveFormatDaK16uC16u);
    const float Knots[2] = {0, 2}, Controls[4] = {1, 2, -3, 8};
    CurveSetAllKnotValues(A, 2, 2, Knots, Controls);
    // The copy must carry the knot scale along with the entries, or the extracted values of B
    // would differ from those of A.
    CurveCopyCurve(B, A);
    EXPECT_EQ(b.OneOverKnotScaleTrunc, a.OneOverKnotScaleTrunc);
    EXPECT_EQ(Values(B, 2), Values(A, 2));

    // A skeleton and its bones in one block.
    aggr_allocator S;
    AggrInitialize(S);
    AggrReserve(S, 3, 1);
    aggr_skeleton_offsets Offsets;
    AggrSkeleton(S, 4, Offsets);
    // The block is sized in 8-byte words with room to spare beyond S.Size.
    std::vector<uint64_t> Block(S.Size / 8 + 2);
    skeleton* Skeleton = ClaimAggrSkeleton(Block.data(), Offsets);
    ASSERT_NE(Skeleton, nullptr);
    EXPECT_EQ(Skeleton->BoneCount, 4);
    // The skeleton keeps the block's 16-byte phase, and its four bones end exactly at the reserved
    // size.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Skeleton) % 16, reinterpret_cast<uintptr_t>(Block.data()) % 16);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Skeleton->Bones + 4), reinterpret_cast<uint8_t*>(Block.data()) + S.Size);
}

TEST(VarrowCurveEdit, LineFitThroughPoints)
{
    // Points on (1, 2, 3) + t (2, 0, 1), t = 0, 0.5, 1, 2; a stride with one spare float.
    const float Points[4][4] = {{1, 2, 3, 9}, {2, 2, 3.5f, 9}, {3, 2, 4, 9}, {5, 2, 5, 9}};
    float Origin[3], Direction[3];
    ExtractPCALine3Dim(4, &Points[0][0], 16, Origin, Direction, false);
    const float Unit = float(1 / std::sqrt(5.0));
    const float Sign = Direction[0] < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(Direction[0], Sign * 2 * Unit, 1e-5f);
    EXPECT_NEAR(Direction[1], 0, 1e-5f);
    EXPECT_NEAR(Direction[2], Sign * Unit, 1e-5f);
    EXPECT_EQ(Origin[0], 0);

    // With the flag set, the origin and the origin plus the direction are the extreme points.
    // Which end comes first follows the direction's sign.
    ExtractPCALine3Dim(4, &Points[0][0], 16, Origin, Direction, true);
    // Origin and origin + direction are the two extreme points.
    const float End[3] = {Origin[0] + Direction[0], Origin[1] + Direction[1], Origin[2] + Direction[2]};
    const bool Forward = std::fabs(Origin[0] - 1) < 1e-4f;
    const float* First = Forward ? Points[0] : Points[3];
    const float* Last = Forward ? Points[3] : Points[0];
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Origin[i], First[i], 1e-4f);
        EXPECT_NEAR(End[i], Last[i], 1e-4f);
    }

    // All points equal: the first point and (1, 1, 1).
    const float Same[2][3] = {{4, 5, 6}, {4, 5, 6}};
    // The points are tightly packed with a 12-byte stride. When all points are the same, the fit
    // gives the first point and (1, 1, 1).
    ExtractPCALine3Dim(2, &Same[0][0], 12, Origin, Direction, true);
    EXPECT_EQ(Origin[0], 4);
    EXPECT_EQ(Origin[2], 6);
    EXPECT_EQ(Direction[0], 1);
    EXPECT_EQ(Direction[1], 1);
    EXPECT_EQ(Direction[2], 1);
}

namespace {

#pragma pack(push, 4)
// The type definition below must follow these fields in order. The count with its array pointer
// and the type with its data pointer are each described by a single entry.
struct node {
    char* Name;
    node* Next;  // may point back
    int32_t Pad; // keeps the array pointer 8-byte aligned
    int32_t ValueCount;
    int32_t* Values;
    const data_type_definition* ExtraType;
    void* Extra;
};
struct extra {
    char* Label;
};
#pragma pack(pop)

// Builds a definition entry from a member kind and a name, with no referenced type. The other
// fields are zero.
#define VM(kind, name)                                                                                                 \
    {                                                                                                                  \
        kind##Member, name, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
#define VMR(kind, name, ref)                                                                                           \
    {                                                                                                                  \
        kind##Member, name, ref, 0, {0, 0, 0}, 0                                                                       \
    }
#define VEND                                                                                                           \
    {                                                                                                                  \
        EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
// Declaring the array first lets the Next entry refer to NodeType itself.
extern const data_type_definition NodeType[];
const data_type_definition NodeType[] = {VM(String, "Name"),
                                         VMR(Reference, "Next", NodeType),
                                         VM(Int32, "Pad"),
                                         VMR(ReferenceToArray, "Values", Int32Type),
                                         VM(VariantReference, "Extra"),
                                         VEND};

// A tree laid out in one block: two nodes that point at each other, an array, a variant whose
// type definition and names live in the block too.
struct block {
    node Nodes[2];
    int32_t Values[3];
    data_type_definition ExtraType[2];
    extra Extra;
    char Strings[32];
};

void Build(block& B)
{
    // Zeroing first gives the unset fields and the unused string bytes a known value before the
    // copies are compared. Each string gets an 8-byte slot.
    std::memset(static_cast<void*>(&B), 0, sizeof(B));
    std::strcpy(B.Strings, "first");
    std::strcpy(B.Strings + 8, "second");
    std::strcpy(B.Strings + 16, "Label");
    std::strcpy(B.Strings + 24, "tag");
    B.Nodes[0] = {B.Strings, &B.Nodes[1], 0, 3, B.Values, B.ExtraType, &B.Extra};
    B.Nodes[1] = {B.Strings + 8, &B.Nodes[0], 0, 0, nullptr, nullptr, nullptr};
    B.Values[0] = 7;
    // The variant's definition and its name live inside the block, so the rebase has to follow and
    // move them too.
    B.ExtraType[0] = VM(String, B.Strings + 16);
    B.ExtraType[1] = VEND;
    B.Extra.Label = B.Strings + 24;
}
#undef VM
#undef VMR
#undef VEND

// Packed records keep pointers at 4-byte offsets: read them by value.
template <typename T>
T Copy(T Value)
{
    return Value;
}

} // namespace

TEST(VarrowRebase, MovedTreePointsIntoItsNewBlock)
{
    block Old;
    Build(Old);
    auto Moved = std::make_unique<block>();
    std::memcpy(static_cast<void*>(Moved.get()), &Old, sizeof(block));
    // After the memcpy, every pointer in Moved still points into Old. Adding Offset to a pointer
    // moves it to the same place in the new block.
    const intptr_t Offset = reinterpret_cast<intptr_t>(Moved.get()) - reinterpret_cast<intptr_t>(&Old);
    RebasePointers(NodeType, &Moved->Nodes[0], Offset, true);
    block& N = *Moved;
    EXPECT_EQ(Copy(N.Nodes[0].Next), &N.Nodes[1]);
    EXPECT_EQ(Copy(N.Nodes[1].Next), &N.Nodes[0]); // the cycle is walked once
    EXPECT_EQ(Copy(N.Nodes[0].Values), N.Values);
    EXPECT_EQ(Copy(N.Nodes[1].Values), nullptr);
    EXPECT_STREQ(Copy(N.Nodes[0].Name), "first");
    EXPECT_EQ(Copy(N.Nodes[1].Name), N.Strings + 8);
    EXPECT_EQ(Copy(N.Nodes[0].ExtraType), N.ExtraType);
    EXPECT_EQ(Copy(N.ExtraType[0].Name), N.Strings + 16); // the variant's own definition moved too
    EXPECT_EQ(Copy(static_cast<extra*>(N.Nodes[0].Extra)), &N.Extra);
    EXPECT_EQ(Copy(N.Extra.Label), N.Strings + 24);

    // Without the string flag the strings keep their addresses; a callback replaces them.
    Build(Old);
    std::memcpy(static_cast<void*>(Moved.get()), &Old, sizeof(block));
    RebasePointers(NodeType, &Moved->Nodes[0], Offset, false);
    // Without the string flag, only Name keeps pointing into Old, while Next is rebased as before.
    EXPECT_EQ(Copy(N.Nodes[0].Name), Old.Strings);
    EXPECT_EQ(Copy(N.Nodes[0].Next), &N.Nodes[1]);
    static char Replacement[] = "replaced";
    // Copying again restores the pointers that have not been rebased before the callback pass.
    std::memcpy(static_cast<void*>(Moved.get()), &Old, sizeof(block));
    int Calls = 0;
    // The callback receives the context pointer and each string, and stores its return value in
    // place of the string. Calls comes to 3: the two node names and the extra's Label.
    RebasePointersStringCallback(
        NodeType, &Moved->Nodes[0], Offset,
        [](void* Data, char*) -> char* {
            ++*static_cast<int*>(Data);
            return Replacement;
        },
        &Calls);
    EXPECT_EQ(Copy(N.Nodes[0].Name), Replacement);
    EXPECT_EQ(Copy(N.Nodes[1].Name), Replacement);
    EXPECT_EQ(Copy(N.Extra.Label), Replacement);
    EXPECT_EQ(Calls, 3);
}
