#ifndef TOLVANE_POLYGONSTATE_H
#define TOLVANE_POLYGONSTATE_H

#include <Tolvane/Graphics/GraphicsState.h>

#include <cstdint>

namespace Tolvane {

struct FaceCulling {
    enum Type : int32_t {
        CLOCKWISE_FRONT = 0,         // back faces culled, clockwise faces are front
        COUNTER_CLOCKWISE_FRONT = 1, // back faces culled, counter-clockwise faces are front
        NO_CULLING = 2
    };
};

// Face culling.  The back end treats any value other than 0 and 2 like 1.
class PolygonState : public GraphicsState {
    TOLVANE_RTTI(PolygonState, GraphicsState)
public:
    PolygonState();
    ~PolygonState() override;

    int getStateType() const override { return POLYGON; }

    FaceCulling::Type cullingMode;
    // Carried for layout; nothing reads them.
    int32_t fillMode;
    bool offsetFillEnabled;
    bool offsetLineEnabled;
    bool offsetPointEnabled;
    int32_t offsetScale;
    int32_t offsetBias;
};

typedef boost::shared_ptr<PolygonState> PolygonStatePtr;

} // namespace Tolvane

#endif
