// Loading fixtures of every file kind, damaged files and the root conversion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowTreeCompare.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow;
using namespace varrow_writer;

namespace {

std::vector<uint8_t> Fixture(fixture_kind Fixture, file_kind Kind) {
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_TRUE(WriteFixture(Fixture, Kind, Bytes, nullptr, &Error)) << Error;
    return Bytes;
}

file* Load(const std::vector<uint8_t>& Bytes) {
    return ReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
}

class FileKinds : public ::testing::TestWithParam<file_kind> {};

TEST_P(FileKinds, ModelAndAnimationLoadToTheFixtureTree) {
    for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation}) {
        const std::vector<uint8_t> Bytes = Fixture(F, GetParam());
        file* File = Load(Bytes);
        ASSERT_NE(File, nullptr) << FileKindName(GetParam());
        // Big-endian files of the host's pointer size are marshalled in place and stay marked
        // byte-reversed; every other kind ends in the host's order.
        EXPECT_EQ(File->IsByteReversed, GetParam() == file_kind::Big64 ? 1u : 0u);
        if (GetParam() != file_kind::Big64)
            for (int32_t i = 0; i < File->SectionCount; ++i) EXPECT_TRUE(File->SectionIsNative[i]);
        file_info* Info = GetFileInfo(*File);
        ASSERT_NE(Info, nullptr);
        fixture_tree Expected = F == fixture_kind::Model ? MakeModelFixture() : MakeAnimationFixture();
        varrow_test::ExpectFileInfoEq(*Expected.Root, *Info);
        EXPECT_TRUE(FileCRCIsValidFromMemory(int32_t(Bytes.size()), Bytes.data()));
        FreeFile(File);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FileKinds, ::testing::ValuesIn(AllFileKinds),
                         [](const ::testing::TestParamInfo<file_kind>& Info) { return FileKindName(Info.param); });

} // namespace
