// Signatures, header arithmetic, CRC and record sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LogCapture.h"
#include "Varrow/Varrow.h"

using namespace varrow;

// Each signature must report its pointer width and byte order, and IsVarrowFile must report the
// header size, byte reversal and pointer-size difference as seen from this host.
TEST(VarrowLayout, SignaturesGiveSizeAndByteOrder)
{
    // The old signature stored little-endian.
    const uint8_t OldBytes[16] = {0xB8, 0x67, 0xB0, 0xCA, 0xF8, 0x6D, 0xB1, 0x0F,
                                  0x84, 0x72, 0x8C, 0x7E, 0x5E, 0x19, 0x00, 0x1E};
    // Value-initialised so every field but the 16 copied signature bytes stays zero.
    vrn_file_magic_value Magic{};
    std::memcpy(Magic.MagicValue, OldBytes, 16);
    int32_t Bits = 0;
    bool Little = false;
    // The properties come from the signature bytes alone: this old signature must give 32 bits and
    // little-endian.
    ASSERT_TRUE(GetMagicValueProperties(Magic, &Bits, &Little));
    EXPECT_EQ(Bits, 32);
    EXPECT_TRUE(Little);
    // Normalising rewrites the old signature in place as the current 32-bit little-endian one,
    // which the memcmp below checks byte for byte.
    ASSERT_TRUE(NormalizeMagicValue(Magic));
    EXPECT_EQ(0, std::memcmp(Magic.MagicValue, VRNFileMV_32Bit_LittleEndian.MagicValue, 16));

    // 32-bit big-endian words, stored in either order, are byte-reversed for this host.
    for (bool StoredReversed : {false, true}) {
        vrn_file_magic_value Big = VRNFileMV_32Bit_BigEndian;
        // Reversing every word imitates a file whose words were stored in the opposite byte order.
        if (StoredReversed)
            for (uint32_t& W : Big.MagicValue) W = Reverse32(W);
        // The header size is stored in the same order as the signature words, so it is reversed
        // along with them.
        Big.HeaderSize = StoredReversed ? Reverse32(456) : 456;
        uint32_t HeaderSize = 0;
        bool Reversed = false, Different = false;
        // Both stored orders are judged reversed and different in pointer size, and the header
        // size is byte-swapped on its way out: a stored 456 comes back as Reverse32(456), and a
        // stored Reverse32(456) comes back as 456.
        ASSERT_TRUE(IsVarrowFile(Big, &HeaderSize, &Reversed, &Different));
        EXPECT_TRUE(Reversed);
        EXPECT_TRUE(Different);
        EXPECT_EQ(HeaderSize, StoredReversed ? 456u : Reverse32(456));
    }

    // The host's own kind: 64-bit little-endian, neither reversed nor converted.
    vrn_file_magic_value Host = VRNFileMV_ThisPlatform;
    // 32 + 72 + 8 * 44 = 456, the value the check below expects back unchanged.
    Host.HeaderSize = 32 + 72 + 8 * 44;
    uint32_t HeaderSize = 0;
    bool Reversed = true, Different = true;
    // The out-flags start true so the call must actively clear them for the host's own signature.
    ASSERT_TRUE(IsVarrowFile(Host, &HeaderSize, &Reversed, &Different));
    EXPECT_FALSE(Reversed);
    EXPECT_FALSE(Different);
    EXPECT_EQ(HeaderSize, 456u);
    // A null out-parameter makes the check fail even though the signature is valid.
    EXPECT_FALSE(IsVarrowFile(Host, &HeaderSize, nullptr, &Different));
    // Each out-parameter is required, by the operation and by its export alike.
    for (const char* Missing : {"TotalHeaderSize", "IsByteReversed", "IsPointerSizeDifferent"}) {
        SCOPED_TRACE(Missing);
        const std::string Name = Missing;
        // Exactly one of the three out-parameters is null on each pass, chosen by comparing
        // against the traced name.
        uint32_t* Size = Name == "TotalHeaderSize" ? nullptr : &HeaderSize;
        bool* Rev = Name == "IsByteReversed" ? nullptr : &Reversed;
        bool* Diff = Name == "IsPointerSizeDifferent" ? nullptr : &Different;
        varrow_bool32 Rev32 = 0, Diff32 = 0;
        // The exported form takes 32-bit booleans; its pointers are null in the same case as the
        // bool ones, so both forms miss the same argument.
        varrow_bool32* ExportRev = Rev ? &Rev32 : nullptr;
        varrow_bool32* ExportDiff = Diff ? &Diff32 : nullptr;
        for (bool Exported : {false, true}) {
            // A fresh capture for each call, so each form must log its own message.
            varrow_test::log_capture Log;
            EXPECT_FALSE(Exported ? VarrowIsVarrowFile(&Host, Size, ExportRev, ExportDiff)
                                  : IsVarrowFile(Host, Size, Rev, Diff));
            // The message is the parameter's name followed by fixed text; streaming Exported shows
            // which form failed.
            EXPECT_TRUE(Log.Saw(Name + " is not allowed to be NULL")) << Exported;
        }
    }

    vrn_file_magic_value Unknown{};
    // A record matching none of the known signatures is refused by both the property lookup and
    // normalisation.
    EXPECT_FALSE(GetMagicValueProperties(Unknown, &Bits, &Little));
    EXPECT_FALSE(NormalizeMagicValue(Unknown));
}

TEST(VarrowLayout, TablesCrcAndSectionNames)
{
    // The CRC covers exactly the 9 bytes of the digit string.
    EXPECT_EQ(ComputeCRC32(9, "123456789"), 0xCBF43926u);
    // Index 6 is in the table and its name begins with the index; 8 and -1 both lie outside and
    // share the placeholder.
    EXPECT_STREQ(GetStandardSectionName(6), "6 - StandardDiscardableSection");
    EXPECT_STREQ(GetStandardSectionName(8), "(non-standard section)");
    EXPECT_STREQ(GetStandardSectionName(-1), "(non-standard section)");
    vrn_file_magic_value M;
    // 64 bits with little-endian false selects the big-endian signature; all 32 bytes of the
    // record are compared.
    EXPECT_TRUE(GetMagicValueForPlatform(64, false, M));
    EXPECT_EQ(0, std::memcmp(&M, &VRNFileMV_64Bit_BigEndian, 32));
    // No signature exists for a 16-bit pointer width, so the lookup fails.
    EXPECT_FALSE(GetMagicValueForPlatform(16, true, M));
}

TEST(VarrowLayout, ReverseSectionSwapsWordsAndHalvesOnly)
{
    uint8_t Data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Bytes 0 to 4 are reversed as one 32-bit word, bytes 4 to 8 as two 16-bit halves, and bytes 8
    // to 12 are left alone: {1,2,3,4} becomes {4,3,2,1}, {5,6,7,8} becomes {6,5,8,7}.
    ReverseSection(4, 8, 12, Data);
    const uint8_t Expected[12] = {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12};
    EXPECT_EQ(0, std::memcmp(Data, Expected, 12));
}

TEST(VarrowLayout, FixupsIntoEmptySectionsStoreNull)
{
    uint8_t Section0[16] = {};
    void* Sections[2] = {Section0, nullptr};
    // Filling with 0xAB proves that the null read back later was written by the fixup and is not
    // leftover zero.
    std::memset(Section0, 0xAB, sizeof(Section0));
    // Offset 0 gets a pointer to section 1 plus 4, which is empty, so null is stored; offset 8
    // gets section 0 plus 4.
    const vrn_pointer_fixup Fixups[2] = {{0, {1, 4}}, {8, {0, 4}}};
    VRNFixUp(2, Fixups, Sections, Section0);
    void* P0;
    void* P1;
    // The pointers are read with memcpy at 8-byte strides, matching the host's 64-bit pointer
    // size.
    std::memcpy(&P0, Section0, 8);
    std::memcpy(&P1, Section0 + 8, 8);
    EXPECT_EQ(P0, nullptr);
    EXPECT_EQ(P1, Section0 + 4);
}

// The built-in definitions measure to the 32-bit sizes of the format and to the C++ records.
TEST(VarrowLayout, BuiltInRecordSizes)
{
    // Each row pairs a definition with its size under 32-bit pointers and the size of the matching
    // C++ record on this host.
    struct row {
        const data_type_definition* Type;
        int32_t Size32;
        size_t Host;
    };
    const row Rows[] = {
        {FileInfoType, 92, sizeof(file_info)},
        {ModelType, 92, sizeof(model)},
        {MeshType, 44, sizeof(mesh)},
        {BoneType, 152, sizeof(bone)},
        {SkeletonType, 24, sizeof(skeleton)},
        {AnimationType, 24, sizeof(animation)},
        {TrackGroupType, 132, sizeof(track_group)},
        {TransformTrackType, 32, sizeof(transform_track)},
        {Curve2Type, 8, sizeof(curve2)},
        {VertexDataType, 28, sizeof(vertex_data)},
        {TriTopologyType, 72, sizeof(tri_topology)},
        {MaterialType, 24, sizeof(material)},
        {TextureType, 76, sizeof(texture)},
        {PWNT3432VertexType, 40, sizeof(pwnt3432_vertex)},
    };
    for (const row& R : Rows) {
        // The 32-bit size is measured from the definition with 4-byte pointers, while
        // GetTotalObjectSize measures it for the host and must equal sizeof.
        EXPECT_EQ(TypeSizeForPointerBits(R.Type, 32), R.Size32);
        EXPECT_EQ(size_t(GetTotalObjectSize(R.Type)), R.Host);
    }
    // These fixed host sizes pin the 64-bit layout so that a changed struct fails here.
    EXPECT_EQ(sizeof(file_info), 148u);
    EXPECT_EQ(sizeof(bone), 164u);
    EXPECT_EQ(sizeof(data_type_definition), 44u);
}
