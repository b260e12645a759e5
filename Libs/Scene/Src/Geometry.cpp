#include <Tolvane/Scene/Geometry.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Scene/GraphicsCuller.h>

namespace Tolvane {

Geometry::Geometry() : modelBound(BoundingVolume::Create()) {}

Geometry::Geometry(VertexBufferPtr vertices, IndexBufferPtr indices)
    : vertexBuffer(vertices), indexBuffer(indices), modelBound(BoundingVolume::Create())
{
    updateModelBound();
}

Geometry::~Geometry()
{
    lights.clear();
    for (std::size_t i = states.size(); i-- > 0;) {
        states[i].reset();
    }
    modelBound.reset();
    for (std::size_t i = textures.size(); i-- > 0;) {
        textures[i].reset();
    }
    indexBuffer.reset();
    vertexBuffer.reset();
}

void Geometry::setTexture(TexturePtr texture, int unit)
{
    // The message is built only on a refusal: this runs every frame for animated textures.
    if (unit < 0 || unit >= TEXTURE_UNITS) {
        Debug::assertion(false, "Texture unit out of range");
        return;
    }
    textures[static_cast<std::size_t>(unit)] = texture;
}

void Geometry::updateModelBound()
{
    // Bounds are taken from position set 0 of at least one vertex; anything less
    // keeps the previous bound.
    const bool usable = vertexBuffer && vertexBuffer->vertexCount >= 1 &&
                        (vertexBuffer->vertexData == nullptr ? vertexBuffer->positionsArray != nullptr
                                                             : vertexBuffer->positionsOffset >= 0);
    Debug::assertion(usable, "Model bound needs vertex positions");
    if (!usable) {
        return;
    }
    modelBound->computeFromVertices(vertexBuffer);
}

void Geometry::updateWorldBound()
{
    if (boundCurrent) {
        return;
    }
    worldBound->copyData(modelBound);
    worldBound->translateBy(worldTransform.translation);
    worldBound->scaleBy(worldTransform.scale);
    boundCurrent = true;
}

void Geometry::getVisibleSet(GraphicsCuller& culler, bool)
{
    culler.insert(this);
}

void Geometry::getAudibleSet(AudioCuller&, bool) {}

void Geometry::updateRenderStatesRecursive(StateStacks& stateStacks, LightList& lightList)
{
    // Unchanged entries are not reassigned: the pass runs every frame and most
    // frames change nothing.
    for (std::size_t i = 0; i < states.size() && i < stateStacks.size(); ++i) {
        if (!stateStacks[i].empty() && states[i] != stateStacks[i].back()) {
            states[i] = stateStacks[i].back();
        }
    }
    if (lights != lightList) {
        lights.assign(lightList.begin(), lightList.end());
    }
}

} // namespace Tolvane
