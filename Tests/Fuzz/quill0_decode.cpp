// Feeds arbitrary bytes to the Quill0 decoder (input layout in QuillFuzz.h).

#include "QuillFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    return FuzzQuillDecode(varrow::DecompressKindQuill0, Data, Size);
}
