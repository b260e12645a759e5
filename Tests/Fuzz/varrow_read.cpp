// Fuzzes the model-file reader: load from memory, take the root record, free.
#include <cstddef>
#include <cstdint>

#include "Varrow/Varrow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size > (1u << 24)) return 0;
    varrow_file* File = VarrowReadEntireFileFromMemory(static_cast<int32_t>(Size), Data);
    if (File) {
        VarrowGetFileInfo(File);
        VarrowGetFileInfo(File);
        VarrowFreeFileSection(File, 6);
        VarrowFreeFile(File);
    }
    return 0;
}
