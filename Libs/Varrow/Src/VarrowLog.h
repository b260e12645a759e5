// Internal log helpers: format a message for the installed log callback, if any.
#pragma once
#include "Varrow/VarrowFile.h"

namespace varrow {
// Origin "Varrow": the file, layout and data-type operations.
void Log(log_message_type Type, const char* Format, ...) __attribute__((format(printf, 2, 3)));
// The animation runtime names the part of it a message comes from ("Control", "Binding", ...).
void AnimLog(int Type, const char* Origin, const char* Format, ...) __attribute__((format(printf, 3, 4)));
} // namespace varrow
