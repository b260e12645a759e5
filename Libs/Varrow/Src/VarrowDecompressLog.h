#pragma once
// Messages of the section decoders.

namespace varrow {

// Formats a message for the subsystem's log; without a log callback it has no effect.
void DecompressLog(const char* Format, ...);

} // namespace varrow
