#ifndef TOLVANE_LIGHT_H
#define TOLVANE_LIGHT_H

#include <Tolvane/Foundation/Object.h>
#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cstdint>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

struct LightType {
    enum Type : int32_t { AMBIENT = 0, DIRECTIONAL = 1, POINT = 2, SPOT = 3 };
};

// A fixed-function light.  How it shines follows from its fields alone;
// `lightType` is only recorded.
class Light : public Object {
    TOLVANE_RTTI(Light, Object)
public:
    // Homogeneous position: w = 0 is a direction the light shines from.
    struct Position {
        tFixed x;
        tFixed y;
        tFixed z;
        tFixed w;
    };

    explicit Light(LightType::Type type);
    ~Light() override;

    LightType::Type lightType;
    ColorRGBA<tFixed> ambient;
    ColorRGBA<tFixed> diffuse;
    ColorRGBA<tFixed> specular;
    Position position;
    Vector3<tFixed> spotDirection;
    tFixed constantAttenuation;
    tFixed linearAttenuation;
    tFixed quadraticAttenuation;
    tFixed spotExponent;
    tFixed spotCutoff; // degrees; 180 means no cone
};

typedef boost::shared_ptr<Light> LightPtr;

} // namespace Tolvane

#endif
