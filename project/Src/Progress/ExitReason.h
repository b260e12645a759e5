#ifndef SNORVEL_EXITREASON_H
#define SNORVEL_EXITREASON_H

#include <cstdint>

namespace Tolvane {

// Why a usage-log event ends.
class ExitReason {
public:
    enum Type : int32_t { Completed = 1, Failed = 2, Quit = 3, Abandoned = 5 };

private:
    ExitReason() = delete;
};

} // namespace Tolvane

#endif
