/*
 * Reports each failure to load an asset once. report builds one line from the kind and the path,
 * prints it to stderr and keeps it in first-report order; a later identical line returns false and
 * prints nothing. clear forgets them all, so they can be reported again.
 */
#include <Tolvane/Foundation/MissingAssets.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace Tolvane {

namespace {

struct State {
    std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::string> lines;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

bool MissingAssets::report(const std::string& kind, const std::string& path)
{
    const std::string line = "could not load the " + kind + " " + path;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.seen.insert(line).second) {
        return false;
    }
    s.lines.push_back(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    return true;
}

std::vector<std::string> MissingAssets::reported()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.lines;
}

void MissingAssets::clear()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.seen.clear();
    s.lines.clear();
}

} // namespace Tolvane
