/*
 * Lets one installed reporter fill a list of layout items on request. Report clears the list first
 * and returns false when no reporter is set.
 */
#include "CLayoutProbe.h"

namespace {
CLayoutProbe::Reporter& reporter()
{
    static CLayoutProbe::Reporter instance;
    return instance;
}
} // namespace

void CLayoutProbe::SetReporter(Reporter newReporter)
{
    reporter() = std::move(newReporter);
}

bool CLayoutProbe::Report(std::vector<tLayoutItem>& items)
{
    items.clear();
    return reporter() && reporter()(items);
}
