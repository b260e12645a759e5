#ifndef TOLVANE_CONTENTSEARCH_H
#define TOLVANE_CONTENTSEARCH_H

#include <string>
#include <vector>

namespace Tolvane {

// Finding a file named by content (a data file, a sprite sheet, a script) in a list of
// content folders.  Folders added later (downloaded content) hide the ones before them.
class ContentSearch {
public:
    // True for a name that may be joined to a content folder: not empty, not absolute,
    // and with no ".." segment, so it cannot reach outside the folder.
    static bool isSafeName(const std::string& name);

    // Calls open(folder + name) for each folder, the last first, until it returns true;
    // true when one did.  A name that is not safe is refused without trying any folder.
    template <class Open>
    static bool findNewestFirst(const std::vector<std::string>& folders, const std::string& name, Open&& open)
    {
        if (!isSafeName(name)) {
            return false;
        }
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            if (open(*it + name)) {
                return true;
            }
        }
        return false;
    }
    // The same, building each path in `path`, whose storage a caller can keep from
    // search to search.
    template <class Open>
    static bool findNewestFirst(const std::vector<std::string>& folders, const std::string& name, std::string& path,
                                Open&& open)
    {
        if (!isSafeName(name)) {
            return false;
        }
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            path.assign(*it).append(name);
            if (open(static_cast<const std::string&>(path))) {
                return true;
            }
        }
        return false;
    }

private:
    ContentSearch() = delete;
};

} // namespace Tolvane

#endif
