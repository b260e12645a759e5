/*
 * Releases a varrow_file with VarrowFreeFile, skipping null, as the deleter for shared file
 * pointers.
 */
#include <Tolvane/Scene/VarrowFileDeleter.h>

#include <Varrow/Varrow.h>

namespace Tolvane {

void VarrowFileDeleter::operator()(varrow_file* file) const
{
    if (file != nullptr) {
        VarrowFreeFile(file);
    }
}

} // namespace Tolvane
