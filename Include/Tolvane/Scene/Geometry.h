#ifndef TOLVANE_GEOMETRY_H
#define TOLVANE_GEOMETRY_H

#include <Tolvane/Graphics/IndexBuffer.h>
#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Scene/Spatial.h>
#include <Tolvane/Scene/Texture.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Tolvane {

// What a drawable's vertices form.
struct PrimitiveType {
    enum Type : int32_t { TRIANGLES = 0, LINES = 1, POINTS = 2 };
};

class Geometry;
typedef boost::shared_ptr<Geometry> GeometryPtr;

// The drawable leaf: buffers, two texture units, a model bound, and the render
// states and lights that propagation hands down to it.
//
// The world bound is the model bound moved by the world translation and scaled by
// the world scale; the world rotation is not applied.
class Geometry : public Spatial {
    TOLVANE_RTTI(Geometry, Spatial)
public:
    static const int TEXTURE_UNITS = 2;

    Geometry();
    // Computes the model bound from the vertices (index buffer may be null).
    Geometry(VertexBufferPtr vertices, IndexBufferPtr indices);
    ~Geometry() override;

    // unit 0 or 1; other units are refused.
    void setTexture(TexturePtr texture, int unit);
    // Model bound from the vertex buffer's positions.  A missing buffer, no vertices
    // or no position channel leaves the bound as it was (reported).
    virtual void updateModelBound();
    virtual PrimitiveType::Type getPrimitiveType() const = 0;

    void updateWorldBound() override;
    void getVisibleSet(GraphicsCuller& culler, bool noCull) override;
    void getAudibleSet(AudioCuller& culler, bool noCull) override;
    // Takes the stack tops (a stack that is empty leaves its slot) and the light list.
    void updateRenderStatesRecursive(StateStacks& stateStacks, LightList& lightList) override;

    VertexBufferPtr vertexBuffer;
    IndexBufferPtr indexBuffer;
    std::array<TexturePtr, TEXTURE_UNITS> textures;
    boost::shared_ptr<BoundingVolume> modelBound;
    std::array<GraphicsStatePtr, GraphicsState::MAX_STATE_TYPE> states; // null: the default state
    std::vector<LightPtr> lights;
};

} // namespace Tolvane

#endif
