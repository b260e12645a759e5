#ifndef TOLVANE_GLES1RENDERER_H
#define TOLVANE_GLES1RENDERER_H

#include <Tolvane/GLES1/GLES1Context.h>
#include <Tolvane/GLES1/GraphicsSceneRenderer.h>

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// The OpenGL ES 1.1 back end, fixed-point entry points throughout.  Every call goes
// through the call table `gles1` (GLES1Dispatch.h).
//
// Skinning: with GL_OES_matrix_palette (named in the extension string) the palette
// is loaded from the model-view matrix and the mesh's matrices.  Without it the
// mesh is skinned on the CPU in model space, p' = sum of w_k * E[i_k] * p (normals
// through the 3x3 part), into this renderer's scratch arrays, and drawn with the
// ordinary model-view matrix; palette indices at or above the palette count add
// nothing.
//
// Index buffers are checked against the vertex count of the buffer they are drawn
// with; the largest index is found once, at upload.  A geometry whose indices
// reach past its vertices is not drawn.
class GLES1Renderer : public GraphicsSceneRenderer {
public:
    GLES1Renderer();
    ~GLES1Renderer() override;

    // GLES1Renderer
    void clearBuffers() override;
    void clearBuffers(int x, int y, int width, int height) override;
    void swapBuffers() override;
    void onViewportChange() override;
    void onFrustumChange() override;

    // GLES1RendererAlphaState, ...MaterialState, ...PolygonState, ...LightingState,
    // ...Light
    void setAlphaState(boost::shared_ptr<AlphaState> state) override;
    void setMaterialState(boost::shared_ptr<MaterialState> state) override;
    void setPolygonState(boost::shared_ptr<PolygonState> state) override;
    void setLightingState(boost::shared_ptr<LightingState> state) override;
    void enableLight(boost::shared_ptr<Light> light, int index) override;
    void disableLight(int index) override;
    void getMaxLights(int& count) override;

    // GLES1RendererBuffer
    void onEnableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer, ResourceIdentifier* identifier,
                              int unit) override;
    void onDisableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer, ResourceIdentifier* identifier) override;
    ResourceIdentifier* onBindVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer) override;
    void onRestoreVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer, ResourceIdentifier* identifier) override;
    void onReleaseVertexBuffer(ResourceIdentifier* identifier) override;
    void onEnableMatrixPalette(boost::shared_ptr<VertexBuffer> vertexBuffer) override;
    void onDisableMatrixPalette() override;
    void onEnableIndexBuffer(ResourceIdentifier* identifier) override;
    void onDisableIndexBuffer(ResourceIdentifier* identifier) override;
    ResourceIdentifier* onBindIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer) override;
    void onReleaseIndexBuffer(ResourceIdentifier* identifier) override;

    // GLES1RendererTexture
    void setActiveTextureUnit(int unit) override;
    void onEnableTexture(ResourceIdentifier* identifier, int unit) override;
    void onDisableTexture(ResourceIdentifier* identifier, int unit) override;
    ResourceIdentifier* onBindTexture(boost::shared_ptr<Texture> texture, int unit) override;
    void onReleaseTexture(ResourceIdentifier* identifier) override;

    // GLES1RendererScene
    void drawElements() override;

    // GLES1RendererCamera, GLES1RendererTransforms
    void setupPerspective() override;
    void setupOrthographic() override;
    void pushWorldTransform() override;
    void popWorldTransform() override;

    // Drains the library's errors and reports them (category 1) under the call
    // site's name.  The stream is not used.
    static void checkForErrors(const std::string& callSite, std::ostream& stream);

    // Skins `vertexBuffer`'s positions (and normals) into the given arrays, three
    // words per vertex, with the buffer's palette.  What the CPU path draws.
    static void skinVertices(const VertexBuffer& vertexBuffer, std::vector<int32_t>& positions,
                             std::vector<int32_t>& normals);

    bool hasMatrixPalette() const { return matrixPaletteSupported; }
    // Set from the extension string when the renderer is made.
    bool matrixPaletteSupported;
    bool palettedTexturesSupported;

    static boost::shared_ptr<GLES1Context> sharedContext;

    static const uint32_t VERTEX_BUDGET = 0x400000;
    static const uint32_t TEXTURE_BUDGET = 0xC00000;

private:
    void applyViewport();
    void loadFrustum();

    // A viewport change that arrived off the main thread, applied at the next pass.
    std::atomic<bool> viewportPending;
    // The buffer skinned on the CPU for the draw in progress, and its vertices.
    const VertexBuffer* skinnedBuffer;
    std::vector<int32_t> skinnedPositions;
    std::vector<int32_t> skinnedNormals;
};

// Handle of an index-buffer copy: also the largest index uploaded.
struct GLES1IndexIdentifier : ResourceIdentifier {
    uint32_t indexCount = 0;
    uint32_t maxIndex = 0;
    bool hasIndices = true; // false: a count without data
    bool reported = false;
};

} // namespace Tolvane

#endif
