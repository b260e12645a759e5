#include "DownloadDescriptionWriter.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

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

void makeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

} // namespace

std::string packageDescription(const std::vector<std::string>& subdirectories)
{
    Json::Value root(Json::objectValue);
    root["type"] = "Zimbrel";
    root["subdirectories"] = Json::Value(Json::arrayValue);
    for (const std::string& name : subdirectories) {
        root["subdirectories"].append(name);
    }
    return toText(root);
}

std::string microDownloadDescription(const std::string& name, int index)
{
    Json::Value root(Json::objectValue);
    root["type"] = "Micromod";
    root["name"] = name;
    root["index"] = index;
    return toText(root);
}

std::string closetDescription(const std::string& type, const std::vector<ClosetItemDescription>& items)
{
    Json::Value root(Json::objectValue);
    root["type"] = type;
    root["item_data"] = Json::Value(Json::arrayValue);
    for (const ClosetItemDescription& item : items) {
        Json::Value entry(Json::objectValue);
        entry["item_name"] = item.name;
        entry["metadata"] = item.metadata;
        entry["store_icon"] = item.storeIcon;
        entry["world_model"] = item.worldModel;
        entry["world_texture"] = item.worldTexture;
        entry["item_callout"] = item.callout;
        root["item_data"].append(entry);
    }
    return toText(root);
}

std::string breedDescription(const std::vector<BreedDescription>& breeds)
{
    Json::Value root(Json::objectValue);
    root["type"] = "breed";
    root["breed_data"] = Json::Value(Json::arrayValue);
    for (const BreedDescription& breed : breeds) {
        Json::Value entry(Json::objectValue);
        for (const auto& member : breed.look) {
            entry[member.first] = member.second;
        }
        if (!breed.anis.empty()) {
            entry["anis"] = Json::Value(Json::arrayValue);
            for (const std::string& name : breed.anis) {
                entry["anis"].append(name);
            }
        }
        entry["icon_metadata"] = breed.iconMetadata;
        entry["icon_file"] = breed.iconFile;
        root["breed_data"].append(entry);
    }
    return toText(root);
}

bool writeDescription(const std::string& folder, const std::string& json)
{
    makeFolders(folder);
    std::ofstream out(folder + "download.json", std::ios::binary);
    out << json;
    return static_cast<bool>(out);
}

} // namespace ContentWriters
