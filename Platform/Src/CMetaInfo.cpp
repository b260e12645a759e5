/*
 * Reads product_id, part_number and package_version from metainfo.json in a title folder. Missing,
 * oversized or unparsable files and values of the wrong JSON type leave the matching members
 * unchanged.
 */
#include "CMetaInfo.h"

#include <json/reader.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace Zuq {

namespace {

const size_t MAX_METAINFO_BYTES = 64 * 1024;

} // namespace

CMetaInfo::CMetaInfo(const Glib::ustring& titlePath)
{
    std::string path = titlePath.raw();
    if (!path.empty() && path.back() != '/') {
        path += "/";
    }
    path += "metainfo.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;
    }
    // Reads one byte past the 64 KiB limit, so a file of 65537 bytes or more is detected and
    // skipped rather than parsed cut short.
    std::string text(MAX_METAINFO_BYTES + 1, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_METAINFO_BYTES) {
        return;
    }
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject()) {
        return;
    }
    const Json::Value& id = root["product_id"];
    if (id.isUInt()) {
        productId = id.asUInt();
    }
    const Json::Value& part = root["part_number"];
    if (part.isString()) {
        partNumber = part.asString();
    }
    const Json::Value& version = root["package_version"];
    if (version.isString()) {
        packageVersion = version.asString();
    }
}

} // namespace Zuq
