#ifndef CONTENTWRITERS_JSONRECORDWRITER_H
#define CONTENTWRITERS_JSONRECORDWRITER_H

// Writes the game's JSON data files:
//   key/value tables  {"map": [key, value, key, value, ...]}
//   look lists        {"map": [{"key": ..., look keys..., "anis": [...]}, ...]}

#include <string>
#include <utility>
#include <vector>

namespace ContentWriters {

typedef std::vector<std::pair<std::string, std::string>> JsonPairs;

struct LookEntry {
    std::string key;
    JsonPairs look;                // "name", "body", "skin", "size", ... in order
    std::vector<std::string> anis; // written when not empty
};

std::string keyValueMapText(const JsonPairs& pairs);
std::string lookListText(const std::vector<LookEntry>& looks);

// Writes `text` to `path`; false when it cannot be written.
bool writeText(const std::string& path, const std::string& text);

} // namespace ContentWriters

#endif
