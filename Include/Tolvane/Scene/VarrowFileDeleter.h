#ifndef TOLVANE_VARROWFILEDELETER_H
#define TOLVANE_VARROWFILEDELETER_H

#include <Varrow/VarrowFile.h>

namespace Tolvane {

// Deleter of a shared model file: the last holder frees the file.
struct VarrowFileDeleter {
    void operator()(varrow_file* file) const;
};

} // namespace Tolvane

#endif
