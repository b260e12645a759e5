#include "CJSonFile.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Zuq {

namespace {

// While kept: the last text read from each file and what it parsed to; a file read
// again with the same text is not parsed again (the document is read-only and shared).
struct Parsed {
    std::string text;
    Value root;
    std::string error;
};

std::mutex lock;
std::map<std::string, std::shared_ptr<const Parsed>> cache;
std::atomic<bool> keeping{false};

void parse(const std::string& name, std::string& text, Value& root, std::string& error)
{
    if (!keeping.load(std::memory_order_relaxed)) {
        root = Value::Parse(text, &error);
        return;
    }
    std::shared_ptr<const Parsed> known;
    {
        std::lock_guard<std::mutex> guard(lock);
        auto it = cache.find(name);
        if (it != cache.end()) {
            known = it->second;
        }
    }
    if (!known || known->text != text) {
        auto parsed = std::make_shared<Parsed>();
        parsed->root = Value::Parse(text, &parsed->error);
        parsed->text.swap(text);
        known = parsed;
        std::lock_guard<std::mutex> guard(lock);
        cache[name] = known;
    }
    root = known->root;
    error = known->error;
}

} // namespace

void CJSonFile::KeepParsedTexts(bool keep)
{
    keeping.store(keep, std::memory_order_relaxed);
    if (!keep) {
        ForgetParsedTexts();
    }
}

void CJSonFile::ForgetParsedTexts()
{
    std::map<std::string, std::shared_ptr<const Parsed>> kept;
    std::lock_guard<std::mutex> guard(lock);
    kept.swap(cache);
}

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
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    if (in.bad()) {
        std::fprintf(stderr, "json: %s: cannot be read\n", name.c_str());
        return false;
    }
    std::string error;
    parse(name, text, root, error);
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
