#ifndef PLATFORM_CLOGDATA_H
#define PLATFORM_CLOGDATA_H

#include <json/value.h>

#include <string>

// A usage-log record: a name and the fields written with it.
class CLogData {
public:
    explicit CLogData(const std::string& name) : name(name) {}
    virtual ~CLogData() {}

    const std::string& GetName() const { return name; }
    // Adds the record's own fields.
    virtual void Fill(Json::Value& record) const = 0;

private:
    std::string name;
};

#endif
