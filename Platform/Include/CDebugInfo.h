#ifndef PLATFORM_CDEBUGINFO_H
#define PLATFORM_CDEBUGINFO_H

#include "CLogData.h"

#include <cstdint>
#include <string>

namespace LogData {
namespace Corvath {

// A debug-information record: a number and a text.
class CDebugInfo : public CLogData {
public:
    CDebugInfo(uint32_t number, const std::string& text) : CLogData("DebugInfo"), number(number), text(text) {}

    void Fill(Json::Value& record) const override
    {
        record["number"] = number;
        record["text"] = text;
    }

private:
    uint32_t number;
    std::string text;
};

} // namespace Corvath
} // namespace LogData

#endif
