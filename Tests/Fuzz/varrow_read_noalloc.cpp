// Fuzzes the model-file load into caller memory: prepare, lay out the caller's blocks, load, take
// the root record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Varrow/Varrow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // Over 16 MiB the input is skipped, so its size fits the int32_t the reader takes.
    if (Size > (1u << 24)) return 0;
    varrow::file_reader* Reader = varrow::CreateMemoryFileReader(static_cast<int32_t>(Size), Data);
    if (!Reader) return 0;
    // Value-initialised, so every block pointer starts null until it is laid out below.
    varrow::read_entire_file_no_alloc_holder Holder{};
    std::vector<std::unique_ptr<uint64_t[]>> Blocks;
    // Sizes of zero, below zero or above 64 MiB (1 << 26) get no block. Other sizes are rounded
    // down to 8-byte words and two words are added: 13 bytes gives 1 + 2 = 3 words (24 bytes). The
    // vector owns every block until return, which comes after the file is freed.
    auto Block = [&Blocks](int32_t Bytes) -> void* {
        if (Bytes <= 0 || Bytes > (1 << 26)) return nullptr;
        Blocks.emplace_back(new uint64_t[size_t(Bytes) / 8 + 2]);
        return Blocks.back().get();
    };
    if (varrow::PrepReadEntireFileNoAlloc(Reader, Holder)) {
        Holder.HeaderBytes = Block(Holder.HeaderBytesSize);
        // One block per section, using the sizes the prepare step read.
        for (int32_t i = 0; i < Holder.SectionCount; ++i) Holder.SectionMemory[i] = Block(Holder.SectionSizes[i]);
        Holder.FixupBuffer = Block(Holder.FixupBufferSize);
        if (varrow::file* File = varrow::ReadEntireFileNoAlloc(Reader, Holder)) {
            varrow::GetFileInfo(*File);
            varrow::FreeFileNoAlloc(File);
        }
    }
    // The reader is closed last, after the file read through it is freed.
    varrow::CloseFileReader(Reader);
    return 0;
}
