#include "VarrowWriter/VarrowWriter.h"

namespace varrow_writer {
bool WriteTree(const varrow::data_type_definition*, const void*, const writer_options&, std::vector<uint8_t>&,
               std::string* Error) {
    if (Error) *Error = "not written yet";
    return false;
}
} // namespace varrow_writer
