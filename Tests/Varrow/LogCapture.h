// Messages of the model-file runtime, collected through its log callback while a test runs.
#ifndef TESTS_VARROW_LOGCAPTURE_H
#define TESTS_VARROW_LOGCAPTURE_H

#include <string>
#include <vector>

#include "Varrow/Varrow.h"

namespace varrow_test {

inline std::vector<std::string>& Messages()
{
    static std::vector<std::string> List;
    return List;
}

inline void Collect(varrow::log_message_type, const char*, const char* Message)
{
    Messages().push_back(Message);
}

struct log_capture {
    log_capture()
    {
        Messages().clear();
        varrow::SetLogCallback(Collect);
    }
    ~log_capture() { varrow::SetLogCallback(nullptr); }
    bool Saw(const std::string& Text) const
    {
        for (const std::string& M : Messages())
            if (M.find(Text) != std::string::npos) return true;
        return false;
    }
};

} // namespace varrow_test

#endif
