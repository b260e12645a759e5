#ifndef SNORVEL_JSONDATA_H
#define SNORVEL_JSONDATA_H

#include <ZuqValue.h>

namespace Tolvane {

// A record that fills itself from a JSON value.  Records are held by value, never
// destroyed through this base.
class JSONData {
public:
    virtual void load(const Zuq::Value& value) = 0;

protected:
    JSONData() = default;
    JSONData(const JSONData&) = default;
    JSONData& operator=(const JSONData&) = default;
    ~JSONData() = default;
};

} // namespace Tolvane

#endif
