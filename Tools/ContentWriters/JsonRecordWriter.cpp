#include "JsonRecordWriter.h"

#include <fstream>

#include <json/value.h>
#include <json/writer.h>

namespace ContentWriters {

namespace {

std::string toText(const Json::Value& root)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root) + "\n";
}

} // namespace

std::string keyValueMapText(const JsonPairs& pairs)
{
    Json::Value root(Json::objectValue);
    root["map"] = Json::Value(Json::arrayValue);
    for (const auto& pair : pairs) {
        root["map"].append(pair.first);
        root["map"].append(pair.second);
    }
    return toText(root);
}

std::string lookListText(const std::vector<LookEntry>& looks)
{
    Json::Value root(Json::objectValue);
    root["map"] = Json::Value(Json::arrayValue);
    for (const LookEntry& entry : looks) {
        Json::Value look(Json::objectValue);
        look["key"] = entry.key;
        for (const auto& member : entry.look) {
            look[member.first] = member.second;
        }
        if (!entry.anis.empty()) {
            look["anis"] = Json::Value(Json::arrayValue);
            for (const std::string& name : entry.anis) {
                look["anis"].append(name);
            }
        }
        root["map"].append(look);
    }
    return toText(root);
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace ContentWriters
