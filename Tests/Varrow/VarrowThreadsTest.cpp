// Files loaded and freed on two threads at once share the allocator safely.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow_writer;

// Each thread loads and frees its own fixture 40 times; all 80 loads must succeed, and the live
// allocation count must end where it began.
TEST(VarrowThreads, LoadingOnTwoThreadsAtOnce)
{
    std::vector<uint8_t> Model, Animation;
    ASSERT_TRUE(WriteFixture(fixture_kind::Model, file_kind::Little32, Model));
    ASSERT_TRUE(WriteFixture(fixture_kind::Animation, file_kind::ForeignSchema, Animation));
    const size_t Before = varrow::GetLiveAllocationCount();
    std::atomic<int> Loaded{0};
    // Loaded is atomic because both threads increment it; a load counts only when its file info is
    // also present.
    auto Work = [&](const std::vector<uint8_t>& Bytes) {
        for (int i = 0; i < 40; ++i) {
            varrow_file* File = VarrowReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
            if (File && VarrowGetFileInfo(File)) ++Loaded;
            VarrowFreeFile(File);
        }
    };
    // std::cref hands each thread a reference to its fixture, not a copy.
    std::thread A(Work, std::cref(Model)), B(Work, std::cref(Animation));
    A.join();
    B.join();
    EXPECT_EQ(Loaded.load(), 80);
    EXPECT_EQ(varrow::GetLiveAllocationCount(), Before);
}
