// Model and animation files written with compressed sections load to the same
// trees as their uncompressed forms, in every file kind the reader takes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TreeCompare.h"
#include "Varrow/Varrow.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowRecords.h"
#include "VarrowWriter/VarrowFixtures.h"
#include "VarrowWriter/VarrowWriter.h"

using varrow_writer::file_kind;
using varrow_writer::fixture_kind;

namespace {

using Bytes = std::vector<uint8_t>;

// Spreads records over the standard sections by the name of their first
// member; strings go to a section of their own.
int32_t SpreadPlacement(const varrow::data_type_definition* type, const void*)
{
    // The hash is a base-31 polynomial over the bytes of the first member's name, so equal names
    // always share a section; for the one-letter name "A", h = 65 and 65 % 6 = 5. A null type
    // returns 6, one past the 0..5 range the hash can give.
    if (!type) return 6;
    uint32_t h = 0;
    // The unsigned arithmetic wraps on long names without harm, and a null name hashes like an
    // empty one, giving section 0.
    for (const char* c = type->Name ? type->Name : ""; *c; ++c) h = h * 31 + uint8_t(*c);
    return int32_t(h % 6);
}

// Sets the same compression kind on every one of the StandardSectionCount sections; with spread
// false, Placement keeps whatever writer_options holds by default, so all records share one
// section.
varrow_writer::writer_options CompressedOptions(uint32_t kind, bool spread = true)
{
    varrow_writer::writer_options o;
    o.SectionCompression.assign(varrow::StandardSectionCount, kind);
    if (spread) o.Placement = SpreadPlacement;
    return o;
}

// Gives the uncompressed baseline: no SectionCompression is assigned, and the placement matches
// CompressedOptions for the same spread value so that both writes lay out records alike.
varrow_writer::writer_options PlainOptions(bool spread = true)
{
    varrow_writer::writer_options o;
    if (spread) o.Placement = SpreadPlacement;
    return o;
}

// A file written to a temporary folder and read back through the loader.
struct Loaded {
    // Stays null when writing or reading fails, which is why every test checks it with ASSERT_NE
    // before use.
    varrow::file* File = nullptr;
    explicit Loaded(const Bytes& bytes)
    {
        // The process id and a rising counter give each temporary file its own name, so several
        // loads in one run and concurrent test processes do not overwrite each other's files.
        static int serial = 0;
        const auto path = std::filesystem::temp_directory_path() /
                          ("quill_rt_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + ".vr2");
        if (varrow_writer::WriteBytes(path.string(), bytes)) File = VarrowReadEntireFile(path.string().c_str());
        // The temporary file is deleted whether or not the load succeeded, and File is only used
        // after this point.
        std::filesystem::remove(path);
    }
    ~Loaded()
    {
        // Only a file that actually loaded is freed.
        if (File) VarrowFreeFile(File);
    }
};

struct SectionInfo {
    // Fields of one section record. In the model check below, the expanded bytes before First16Bit
    // are words, those from First16Bit to First8Bit are 16-bit values, and those from First8Bit to
    // ExpandedSize are 8-bit values.
    uint32_t Compression, ExpandedSize, First16Bit, First8Bit;
};

// Non-empty section records of a written file.
std::vector<SectionInfo> Sections(const Bytes& file, bool bigEndian)
{
    // Assembles a 32-bit field in the file's byte order; the bytes 01 02 03 04 give 0x04030201
    // when little-endian and 0x01020304 when big-endian.
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(file[at + i]) << (bigEndian ? 24 - 8 * i : 8 * i);
        return v;
    };
    using varrow::vrn_file_header;
    using varrow::vrn_section;
    // The header record follows the magic value, and the section array offset is counted from that
    // same point, which is why header is added to arrayOffset.
    const size_t header = sizeof(varrow::vrn_file_magic_value);
    const uint32_t arrayOffset = word(header + offsetof(vrn_file_header, SectionArrayOffset));
    const uint32_t count = word(header + offsetof(vrn_file_header, SectionCount));
    std::vector<SectionInfo> sections;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = header + arrayOffset + sizeof(vrn_section) * i;
        // Sections with an ExpandedSize of zero are skipped, so the result lists only sections
        // that hold data.
        if (word(at + offsetof(vrn_section, ExpandedSize)) != 0)
            sections.push_back(
                {word(at + offsetof(vrn_section, Compression)), word(at + offsetof(vrn_section, ExpandedSize)),
                 word(at + offsetof(vrn_section, First16Bit)), word(at + offsetof(vrn_section, First8Bit))});
    }
    return sections;
}

bool IsBigEndian(file_kind kind)
{
    // These three kinds are read big-endian; every other kind is read little-endian.
    return kind == file_kind::Big32 || kind == file_kind::Big64 || kind == file_kind::OldSignatureBig;
}

} // namespace

// Each fixture in each file kind, with everything in one section (three runs
// in one stream) and spread over several sections.
TEST(QuillWriterRoundTrip, FixturesInEveryFileKind)
{
    for (fixture_kind fixture : {fixture_kind::Model, fixture_kind::Animation}) {
        for (file_kind kind : varrow_writer::AllFileKinds) {
            for (bool spread : {false, true}) {
                const std::string name = std::string(fixture == fixture_kind::Model ? "model " : "animation ") +
                                         varrow_writer::FileKindName(kind) + (spread ? " spread" : " one section");
                Bytes plain;
                std::string error;
                const auto plainOptions = PlainOptions(spread);
                ASSERT_TRUE(varrow_writer::WriteFixture(fixture, kind, plain, &plainOptions, &error)) << name << error;
                // The plain write with the same spread setting is loaded as the reference tree
                // that both compressed forms must match.
                Loaded expected(plain);
                ASSERT_NE(expected.File, nullptr) << name;
                const varrow::file_info* expectedRoot = VarrowGetFileInfo(expected.File);
                ASSERT_NE(expectedRoot, nullptr) << name;

                for (uint32_t compression : {uint32_t(varrow::Quill0Compression), uint32_t(varrow::Quill1Compression)}) {
                    const std::string what = name + (compression == 1 ? " Quill0" : " Quill1");
                    Bytes packed;
                    const auto options = CompressedOptions(compression, spread);
                    ASSERT_TRUE(varrow_writer::WriteFixture(fixture, kind, packed, &options, &error)) << what << error;
                    const auto sections = Sections(packed, IsBigEndian(kind));
                    ASSERT_FALSE(sections.empty()) << what;
                    // Every section that holds data must carry the compression kind that was asked
                    // for, in one-section mode as well as spread.
                    for (const SectionInfo& s : sections) EXPECT_EQ(s.Compression, compression) << what;
                    if (fixture == fixture_kind::Model) {
                        // Words, 16-bit indices and 8-bit text: every kind of run is coded.
                        bool words = false, halves = false, bytes = false;
                        for (const SectionInfo& s : sections) {
                            // A run is present when its span is non-empty: words when First16Bit >
                            // 0, 16-bit values when First8Bit > First16Bit, and bytes when
                            // ExpandedSize > First8Bit. Only the model fixture is held to having
                            // all three.
                            words |= s.First16Bit > 0;
                            halves |= s.First8Bit > s.First16Bit;
                            bytes |= s.ExpandedSize > s.First8Bit;
                        }
                        EXPECT_TRUE(words && halves && bytes) << what;
                    }

                    Loaded loaded(packed);
                    ASSERT_NE(loaded.File, nullptr) << what;
                    const varrow::file_info* root = VarrowGetFileInfo(loaded.File);
                    ASSERT_NE(root, nullptr) << what;
                    // CompareTrees returns an empty string on a match, so a failure prints the
                    // path of the first differing member.
                    EXPECT_EQ(CompareTrees(varrow::FileInfoType, expectedRoot, root), "") << what;
                }
            }
        }
    }
}

// A large model: sections big enough for long matches and model rescales.
TEST(QuillWriterRoundTrip, LargeModel)
{
    const auto tree = varrow_writer::MakeLargeModelFixture(300000);
    for (bool bigEndian : {false, true}) {
        Bytes plain;
        auto plainOptions = PlainOptions();
        // The byte order is set on both the plain and the compressed write, so each comparison and
        // size check stays within one byte order.
        plainOptions.BigEndian = bigEndian;
        std::string error;
        ASSERT_TRUE(varrow_writer::WriteTree(varrow::FileInfoType, tree.Root, plainOptions, plain, &error)) << error;
        Loaded expected(plain);
        ASSERT_NE(expected.File, nullptr);
        for (uint32_t compression : {uint32_t(varrow::Quill0Compression), uint32_t(varrow::Quill1Compression)}) {
            Bytes packed;
            auto options = CompressedOptions(compression);
            options.BigEndian = bigEndian;
            ASSERT_TRUE(varrow_writer::WriteTree(varrow::FileInfoType, tree.Root, options, packed, &error)) << error;
            // At this size the compressed file must come out strictly smaller than the plain one.
            EXPECT_LT(packed.size(), plain.size());
            Loaded loaded(packed);
            ASSERT_NE(loaded.File, nullptr) << compression << bigEndian;
            EXPECT_EQ(
                CompareTrees(varrow::FileInfoType, VarrowGetFileInfo(expected.File), VarrowGetFileInfo(loaded.File)),
                "")
                << compression << bigEndian;
        }
    }
}
