/*
 * Writes and reads the 56-byte micro-download switch record through one field list, which hands
 * each member and its offset to a writer or reader. Decoding fills a temporary and copies it in
 * only after the size and version checks pass and the switches are clamped.
 */
#include "Progress/MicroDownloadRecord.h"

#include "Progress/RecordBytes.h"

#include <type_traits>

namespace Tolvane {

static_assert(std::is_standard_layout<MicroDownloadRecord>::value, "the record is plain data");
static_assert(offsetof(MicroDownloadRecord, microDownloadsVersion) == 0, "layout");
static_assert(offsetof(MicroDownloadRecord, savedMicroDownloadSwitches) == 4, "layout");
// 4 version bytes plus 13 switches of 4 bytes each gives 56.
static_assert(sizeof(MicroDownloadRecord) == MicroDownloadRecord::SIZE, "layout");

template <class Io, class Record>
void MicroDownloadRecord::fields(Io& io, Record& r)
{
    io(r.microDownloadsVersion, 0);
    io(r.savedMicroDownloadSwitches, 4);
}

void MicroDownloadRecord::encodeMicroDownloads(uint8_t* out) const
{
    RecordWriter writer(out);
    fields(writer, *this);
    assert(writer.size() == SIZE);
}

bool MicroDownloadRecord::decodeMicroDownloads(const uint8_t* in, std::size_t size, int32_t version)
{
    if (in == nullptr || size < SIZE) {
        return false;
    }
    MicroDownloadRecord loaded;
    RecordReader reader(in);
    fields(reader, loaded);
    if (loaded.microDownloadsVersion != version) {
        return false;
    }
    // Out-of-range switches read as SWITCH_NEVER_SEEN instead of failing the record, so 7 or -1
    // both become 2.
    for (int32_t& value : loaded.savedMicroDownloadSwitches) {
        if (value < 0 || value > 2) {
            value = 2;
        }
    }
    *this = loaded;
    return true;
}

} // namespace Tolvane
