#ifndef SNORVEL_MICRODOWNLOADRECORD_H
#define SNORVEL_MICRODOWNLOADRECORD_H

#include <cstddef>
#include <cstdint>

namespace Tolvane {

// The saved micro-download switches: the image of "microdownloads.bin" (56 bytes).
struct MicroDownloadRecord {
    static constexpr std::size_t SIZE = 56;

    int32_t microDownloadsVersion;
    int32_t savedMicroDownloadSwitches[13];

    void encodeMicroDownloads(uint8_t* out) const;
    // As PlayerDataRecord::decodePlayerData; a switch outside 0-2 reads as 2.
    bool decodeMicroDownloads(const uint8_t* in, std::size_t size, int32_t version);

    template <class Io, class Record>
    static void fields(Io& io, Record& r);
};

} // namespace Tolvane

#endif
