#include "CJSonFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace Zuq {

CJSonFile::CJSonFile(const Glib::ustring& path, uint8_t flag) : path(path), flag(flag) {}

bool CJSonFile::Load()
{
    root = Value();
    const std::string& name = path.raw();
    struct stat info;
    if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false; // missing: callers read an empty document
    }
    std::ifstream in(name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "json: %s: cannot be read\n", name.c_str());
        return false;
    }
    std::string error;
    root = Value::Parse(text, &error);
    if (!error.empty()) {
        // One line: the reader's message with its line breaks and indents folded.
        std::string reason;
        for (char c : error) {
            if (c == '\n' || c == ' ') {
                if (!reason.empty() && reason.back() != ' ') {
                    reason += ' ';
                }
            } else {
                reason += c;
            }
        }
        while (!reason.empty() && reason.back() == ' ') {
            reason.pop_back();
        }
        std::fprintf(stderr, "json: %s: not valid JSON (%s)\n", name.c_str(), reason.c_str());
        return false;
    }
    return true;
}

} // namespace Zuq
