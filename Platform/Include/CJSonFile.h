#ifndef PLATFORM_CJSONFILE_H
#define PLATFORM_CJSONFILE_H

#include "ZuqValue.h"

#include <glibmm/ustring.h>

#include <cstdint>

namespace Zuq {

// A JSON file read whole.  Until Load() succeeds the root is null, so a missing or
// malformed file reads as a document without members.
class CJSonFile {
public:
    // `flag` is kept for the platform's signature; it changes nothing here.
    CJSonFile(const Glib::ustring& path, uint8_t flag);

    // Reads and parses the file.  false for a missing file, a folder or a syntax
    // error (reported on standard error); the root is then null.
    bool Load();

    // Off by default: while on, each file's last text and document are kept, and a
    // file read again with the same text is not parsed again (for programs that read
    // the same files over and over).
    static void KeepParsedTexts(bool keep);
    // Drops the documents kept.
    static void ForgetParsedTexts();

    const Value& GetRoot() const { return root; }
    const Glib::ustring& GetPath() const { return path; }
    uint8_t GetFlag() const { return flag; }

private:
    Glib::ustring path;
    uint8_t flag;
    Value root;
};

} // namespace Zuq

#endif
