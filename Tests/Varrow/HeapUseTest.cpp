// The default allocation callbacks (alignment, the live-block count, frees in any
// order, refused frees, no C++ heap for the bookkeeping) and type comparisons that
// use the C++ heap only for types nested unusually deep.
#include <gtest/gtest.h>

#include <CountedAllocation.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "LogCapture.h"

using namespace varrow;
using namespace varrow_test;

TEST(DefaultAllocator, AlignsCountsAndFreesInAnyOrder)
{
    // Requested alignment -> the alignment given (not a power of two: 16; none: 4).
    const int32_t Alignments[][2] = {{0, 4}, {-8, 4}, {1, 1}, {4, 4}, {8, 8}, {16, 16}, {64, 64}, {3, 16}, {24, 16}};
    const size_t Live = GetLiveAllocationCount();
    std::vector<void*> Blocks;
    const int Count = 20000; // the table doubles several times on the way
    for (int i = 0; i < Count; ++i) {
        const auto& A = Alignments[i % 9];
        const size_t Size = size_t(i % 97);
        void* Block = AllocateAligned(__FILE__, __LINE__, A[0], Size);
        ASSERT_NE(Block, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(Block) % uintptr_t(A[1]), 0u) << "alignment " << A[0];
        std::memset(Block, 0xA5, Size);
        Blocks.push_back(Block);
    }
    EXPECT_EQ(GetLiveAllocationCount(), Live + Count);
    std::mt19937 Order(7);
    std::shuffle(Blocks.begin(), Blocks.end(), Order);
    // Removing from the middle of probe runs must keep every other block findable.
    for (size_t i = 0; i < Blocks.size(); ++i) {
        Deallocate(__FILE__, __LINE__, Blocks[i]);
        if (i % 1000 == 0) {
            EXPECT_EQ(GetLiveAllocationCount(), Live + Count - i - 1);
        }
    }
    EXPECT_EQ(GetLiveAllocationCount(), Live);
    // Blocks are found again after the table has emptied.
    void* Again = AllocateAligned(__FILE__, __LINE__, 16, 8);
    EXPECT_EQ(GetLiveAllocationCount(), Live + 1);
    Deallocate(__FILE__, __LINE__, Again);
    EXPECT_EQ(GetLiveAllocationCount(), Live);
}

TEST(DefaultAllocator, RefusesBlocksItDidNotGive)
{
    log_capture Log;
    void* Block = AllocateAligned(__FILE__, __LINE__, 16, 32);
    ASSERT_NE(Block, nullptr);
    const size_t Live = GetLiveAllocationCount();
    int Local = 0;
    Deallocate("here.cpp", 12, &Local);
    // One byte into a live block is not the block.
    Deallocate("here.cpp", 13, static_cast<char*>(Block) + 1);
    EXPECT_EQ(GetLiveAllocationCount(), Live);
    Deallocate("here.cpp", 14, Block);
    EXPECT_EQ(GetLiveAllocationCount(), Live - 1);
    Deallocate("here.cpp", 15, Block); // twice
    Deallocate("here.cpp", 16, nullptr);
    EXPECT_EQ(GetLiveAllocationCount(), Live - 1);
    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[0].rfind("here.cpp:12 Attempted to free 0x", 0), 0u) << Messages()[0];
    EXPECT_NE(Messages()[0].find(", which was not allocated by this allocator."), std::string::npos);
    EXPECT_EQ(Messages()[1].rfind("here.cpp:13 ", 0), 0u);
    EXPECT_EQ(Messages()[2].rfind("here.cpp:15 ", 0), 0u);
}

TEST(DefaultAllocator, FailedAllocationLogsAndGivesNull)
{
    log_capture Log;
    const size_t Live = GetLiveAllocationCount();
    EXPECT_EQ(AllocateAligned("big.cpp", 3, 16, SIZE_MAX - 4), nullptr);
    EXPECT_EQ(GetLiveAllocationCount(), Live);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Unable to allocate ", 0), 0u);
    EXPECT_NE(Messages()[0].find("requested by big.cpp:3)."), std::string::npos);
}

TEST(DefaultAllocator, BookkeepingUsesNoCppHeap)
{
    std::vector<void*> Blocks(5000);
    Deallocate(__FILE__, __LINE__, AllocateAligned(__FILE__, __LINE__, 16, 24)); // the lock is made at first use
    const AllocationCount Count;
    for (void*& Block : Blocks) Block = AllocateAligned(__FILE__, __LINE__, 16, 24);
    for (void* Block : Blocks) Deallocate(__FILE__, __LINE__, Block);
    EXPECT_EQ(Count.made(), 0);
}

namespace {

// Two separate chains of Depth records, each referring to the next; the last refers
// back to the first when Cycle is set, else to nothing.  Tail names the last one's member.
struct type_chain {
    type_chain(int Depth, bool Cycle, const char* Tail) : Records(size_t(Depth))
    {
        for (int i = 0; i < Depth; ++i) {
            data_type_definition* r = Records[size_t(i)].data();
            r[0] = {Int32Member, i + 1 == Depth ? Tail : "Value", nullptr, 0, {0, 0, 0}, 0};
            r[1] = {ReferenceMember, "Next", nullptr, 0, {0, 0, 0}, 0};
            r[2] = {EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0};
            if (i + 1 < Depth)
                r[1].ReferenceType = Records[size_t(i + 1)].data();
            else if (Cycle)
                r[1].ReferenceType = Records[0].data();
        }
    }
    const data_type_definition* Type() const { return Records[0].data(); }
    std::vector<std::array<data_type_definition, 3>> Records;
};

} // namespace

TEST(TypeComparison, NestingAndHeapUse)
{
    // Depths inside and beyond the levels kept without the heap.
    for (int Depth : {1, 8, 31, 32, 33, 100, 1000}) {
        const type_chain A(Depth, false, "Value"), B(Depth, false, "Value"), Renamed(Depth, false, "Other");
        const type_chain CycleA(Depth, true, "Value"), CycleB(Depth, true, "Value");
        EXPECT_TRUE(DataTypesAreEqualWithNames(A.Type(), B.Type())) << Depth;
        EXPECT_FALSE(DataTypesAreEqualWithNames(A.Type(), Renamed.Type())) << Depth;
        EXPECT_TRUE(DataTypesAreEqual(A.Type(), Renamed.Type())) << Depth;
        EXPECT_TRUE(DataTypesAreEqualWithNames(CycleA.Type(), CycleB.Type())) << Depth;
        EXPECT_FALSE(DataTypesAreEqual(CycleA.Type(), A.Type())) << Depth;
    }
    const type_chain A(20, true, "Value"), B(20, true, "Value");
    const AllocationCount Count;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(DataTypesAreEqualWithNames(A.Type(), B.Type()));
    EXPECT_EQ(Count.made(), 0);
}
