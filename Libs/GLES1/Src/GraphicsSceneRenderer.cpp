/*
 * Draws geometry in two passes over culled sets, perspective first and then orthographic. For each
 * geometry, draw applies its render states, or the shared defaults, through a per-type cache and
 * enables up to maxLights lights. It then pushes the world transform, binds the index and vertex
 * buffers and up to two texture units, and issues the draw. Afterwards it undoes the arrays,
 * lights and transform. currentGeometry is set only for the length of one draw, for drawElements
 * and pushWorldTransform to read.
 */
#include <Tolvane/GLES1/GraphicsSceneRenderer.h>

namespace Tolvane {

GraphicsSceneRenderer::GraphicsSceneRenderer() : currentGeometry(nullptr), maxLights(0)
{
    for (AppliedState& applied : lastAppliedStates) {
        // Each state type starts with no applied object, so the first state of any type is sent.
        applied = {nullptr, 0};
    }
}

GraphicsSceneRenderer::~GraphicsSceneRenderer() = default;

void GraphicsSceneRenderer::forgetAppliedRecords()
{
    // Clears the base's texture cache as well as the per-type state cache.
    GraphicsRenderer::forgetAppliedRecords();
    for (AppliedState& applied : lastAppliedStates) {
        applied = {nullptr, 0};
    }
}

void GraphicsSceneRenderer::setGraphicState(boost::shared_ptr<GraphicsState> state)
{
    const int type = state->getStateType();
    // Types outside the cache's range are ignored.
    if (type < 0 || type >= GraphicsState::MAX_STATE_TYPE) {
        return;
    }
    AppliedState& applied = lastAppliedStates[type];
    // The same object with the same id is already in GL; the id tells apart a new object at a
    // reused address.
    if (applied.object == state.get() && applied.id == state->getID()) {
        return;
    }
    // Recorded before the setter runs.
    applied = {state.get(), state->getID()};
    switch (type) {
    case GraphicsState::ALPHA:
        setAlphaState(boost::static_pointer_cast<AlphaState>(state));
        break;
    case GraphicsState::MATERIAL:
        setMaterialState(boost::static_pointer_cast<MaterialState>(state));
        break;
    case GraphicsState::POLYGON:
        setPolygonState(boost::static_pointer_cast<PolygonState>(state));
        break;
    // LIGHTING, and any other in-range type, lands here.
    default:
        setLightingState(boost::static_pointer_cast<LightingState>(state));
        break;
    }
}

void GraphicsSceneRenderer::drawTextureUnit(Geometry* geometry, int unit)
{
    const TexturePtr& texture = geometry->textures[unit];
    if (texture) {
        if (currentTexture[unit] == texture.get() && currentTextureId[unit] == texture->getID()) {
            // enableTexture will not select the unit this time.
            setActiveTextureUnit(unit);
        }
        enableTexture(texture, unit);
        // Vertex arrays are enabled here only for units that have a texture.
        enableVertexBuffer(geometry->vertexBuffer, unit);
    } else if (currentTexture[unit] != nullptr) {
        disableTexture(TexturePtr(), unit);
        currentTexture[unit] = nullptr;
        currentTextureId[unit] = 0;
    }
}

void GraphicsSceneRenderer::draw(Geometry* geometry)
{
    if (geometry == nullptr) {
        return;
    }
    // Called for each geometry as well as for each scene, so a draw issued outside drawScene still
    // sees a fresh cache and the deferred deletions.
    beginDrawing();
    processPendingReleases();
    currentGeometry = geometry;

    for (int type = 0; type < GraphicsState::MAX_STATE_TYPE; ++type) {
        // Copied as a shared pointer, so the default can replace it without touching the geometry.
        GraphicsStatePtr state = geometry->states[type];
        if (!state) {
            state = GraphicsState::defaultStates[type];
        }
        // No state of its own and no default: the last applied one stays.
        if (state) {
            setGraphicState(state);
        }
    }

    const int lightCount = static_cast<int>(geometry->lights.size());
    int enabledLights = 0;
    // A maxLights of 0 disables lights entirely; otherwise only the geometry's first maxLights
    // lights are used.
    if (lightCount > 0 && maxLights != 0) {
        for (int j = 0; j < lightCount && j < maxLights; ++j) {
            enableLight(geometry->lights[j], j);
            // Counted so that exactly the slots switched on are switched off below.
            ++enabledLights;
        }
    }

    pushWorldTransform();

    // Only geometry with both buffers is drawn; lights and the transform are still set and undone
    // for the rest.
    if (geometry->vertexBuffer && geometry->indexBuffer) {
        enableIndexBuffer(geometry->indexBuffer);
        enableMatrixPalette(geometry->vertexBuffer);
        // Unit 0 and then unit 1, each selecting its unit before enabling arrays.
        drawTextureUnit(geometry, 0);
        drawTextureUnit(geometry, 1);
        drawElements();
        // Units are undone 1 then 0, each with its unit selected first.
        if (geometry->textures[1]) {
            setActiveTextureUnit(1);
            disableVertexBuffer(geometry->vertexBuffer);
        }
        if (geometry->textures[0]) {
            setActiveTextureUnit(0);
            disableVertexBuffer(geometry->vertexBuffer);
        }
        disableMatrixPalette();
        disableIndexBuffer(geometry->indexBuffer);
    }

    // Slots are disabled after the draw, so the next geometry starts with no lights enabled.
    for (int j = 0; j < enabledLights; ++j) {
        disableLight(j);
    }
    popWorldTransform();
    currentGeometry = nullptr;
}

void GraphicsSceneRenderer::drawScene(GraphicsCuller& perspectiveSet, GraphicsCuller& orthographicSet)
{
    beginDrawing();
    processPendingReleases();
    setupPerspective();
    // draw skips a null entry from the culler.
    for (int i = 0; i < perspectiveSet.getQuantity(); ++i) {
        draw(perspectiveSet.getVisible(i));
    }
    // Orthographic geometry is drawn after all perspective geometry.
    setupOrthographic();
    for (int i = 0; i < orthographicSet.getQuantity(); ++i) {
        draw(orthographicSet.getVisible(i));
    }
}

} // namespace Tolvane
