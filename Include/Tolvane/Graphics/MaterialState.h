#ifndef TOLVANE_MATERIALSTATE_H
#define TOLVANE_MATERIALSTATE_H

#include <Tolvane/Graphics/GraphicsState.h>
#include <Tolvane/Mathematics/ColorRGBA.h>

#include <tFixed.h>

namespace Tolvane {

// Material colours.  Defaults: emissive black, ambient 0.2 grey, diffuse 0.8 grey,
// specular black (all alpha 1), shininess 1.0.
class MaterialState : public GraphicsState {
    TOLVANE_RTTI(MaterialState, GraphicsState)
public:
    MaterialState();
    ~MaterialState() override;

    int getStateType() const override { return MATERIAL; }

    ColorRGBA<tFixed> emissive;
    ColorRGBA<tFixed> ambient;
    ColorRGBA<tFixed> diffuse;
    ColorRGBA<tFixed> specular;
    tFixed shininess;
};

typedef boost::shared_ptr<MaterialState> MaterialStatePtr;

} // namespace Tolvane

#endif
