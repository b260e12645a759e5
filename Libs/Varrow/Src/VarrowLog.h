// Internal log helper: formats a message for the installed log callback, if any.
#pragma once
#include "Varrow/VarrowFile.h"

namespace varrow {
void Log(log_message_type Type, const char* Format, ...) __attribute__((format(printf, 2, 3)));
} // namespace varrow
