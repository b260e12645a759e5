#ifndef TOLVANE_GRAPHICSRENDERER_H
#define TOLVANE_GRAPHICSRENDERER_H

#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Graphics/Binding.h>
#include <Tolvane/Graphics/IndexBuffer.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/MaterialState.h>
#include <Tolvane/Graphics/PolygonState.h>
#include <Tolvane/Graphics/ResourceIdentifier.h>
#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/CameraListener.h>
#include <Tolvane/Scene/Texture.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

// The abstract renderer: the operations a back end provides, and the bookkeeping
// that copies textures, vertex and index buffers to the back end lazily, the first
// time this renderer enables them.  Each resource records the renderers holding a
// copy (Binding) and gives every copy back when it dies.
//
// Made and used on the main thread (the thread that constructs it).  A resource
// dropped on another thread has its record removed at once, and the back end's
// copy is released at this renderer's next draw on the main thread.
//
// A renderer must outlive every resource it has bound.
class GraphicsRenderer : public CameraListener {
public:
    typedef Binding<GraphicsRenderer> ResourceBinding;
    static const int TEXTURE_UNITS = 2;

    GraphicsRenderer();
    virtual ~GraphicsRenderer();

    GraphicsRenderer(const GraphicsRenderer&) = delete;
    GraphicsRenderer& operator=(const GraphicsRenderer&) = delete;

    // ---- the back end ----
    virtual void clearBuffers() = 0;
    virtual void clearBuffers(int x, int y, int width, int height) = 0;
    virtual void swapBuffers() = 0;
    // Camera notifications (also called by setCamera).  They may arrive on a
    // loading thread; a back end then only records them.
    void onViewportChange() override = 0;
    void onFrustumChange() override = 0;
    virtual void setAlphaState(boost::shared_ptr<AlphaState> state) = 0;
    virtual void setMaterialState(boost::shared_ptr<MaterialState> state) = 0;
    virtual void setPolygonState(boost::shared_ptr<PolygonState> state) = 0;
    virtual void setLightingState(boost::shared_ptr<LightingState> state) = 0;
    virtual void enableLight(boost::shared_ptr<Light> light, int index) = 0;
    virtual void disableLight(int index) = 0;
    virtual void getMaxLights(int& count) = 0;
    virtual void onEnableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer, ResourceIdentifier* identifier,
                                      int unit) = 0;
    virtual void onDisableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer,
                                       ResourceIdentifier* identifier) = 0;
    virtual ResourceIdentifier* onBindVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer) = 0;
    virtual void onRestoreVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer,
                                       ResourceIdentifier* identifier) = 0;
    virtual void onReleaseVertexBuffer(ResourceIdentifier* identifier) = 0;
    virtual void onEnableMatrixPalette(boost::shared_ptr<VertexBuffer> vertexBuffer) = 0;
    virtual void onDisableMatrixPalette() = 0;
    virtual void onEnableIndexBuffer(ResourceIdentifier* identifier) = 0;
    virtual void onDisableIndexBuffer(ResourceIdentifier* identifier) = 0;
    virtual ResourceIdentifier* onBindIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer) = 0;
    virtual void onReleaseIndexBuffer(ResourceIdentifier* identifier) = 0;
    virtual void setActiveTextureUnit(int unit) = 0;
    virtual void onEnableTexture(ResourceIdentifier* identifier, int unit) = 0;
    virtual void onDisableTexture(ResourceIdentifier* identifier, int unit) = 0;
    virtual ResourceIdentifier* onBindTexture(boost::shared_ptr<Texture> texture, int unit) = 0;
    virtual void onReleaseTexture(ResourceIdentifier* identifier) = 0;

    // ---- bookkeeping ----
    // Stores the camera (not owned), applies its viewport and frustum and attaches
    // this renderer to it.  Null: only forgets the old one.
    void setCamera(boost::shared_ptr<Camera> camera);

    void bindVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer);
    void enableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer, int unit);
    void disableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer);
    void enableMatrixPalette(boost::shared_ptr<VertexBuffer> vertexBuffer);
    void disableMatrixPalette();
    void bindIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer);
    void enableIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer);
    void disableIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer);
    void bindTexture(boost::shared_ptr<Texture> texture, int unit);
    // Skips everything when the unit already shows this very texture.
    void enableTexture(boost::shared_ptr<Texture> texture, int unit);
    // Switches the unit off; currentTexture is left for the caller.
    void disableTexture(boost::shared_ptr<Texture> texture, int unit);

    // Release operations stored in the resources' records.  A texture released
    // while it is current on a unit also leaves that unit's record empty, so the
    // next enable binds it again.
    void releaseVertexBuffer(ResourceBinding* binding);
    void releaseIndexBuffer(ResourceBinding* binding);
    void releaseTexture(ResourceBinding* binding);

    // This renderer's identifier in a resource's records, or null.
    ResourceIdentifier* getIdentifier(ResourceBinding* binding) const;

    // Back-end copies whose resources died off the main thread, released now.
    // Call on the main thread; drawing does it.
    void processPendingReleases();
    // True on the thread that made this renderer.
    bool onMainThread() const { return std::this_thread::get_id() == mainThread; }

    // Forgets which texture each unit shows (see also the scene renderer's state
    // records).  Drawing calls it when another renderer has drawn since.
    virtual void forgetAppliedRecords();
    // Claims the shared graphics state for this renderer: if another renderer
    // drew last, this renderer's records no longer describe it and are dropped.
    void beginDrawing();

    int32_t targetWidth;
    int32_t targetHeight;
    Camera* camera;                           // not owned
    Texture* currentTexture[TEXTURE_UNITS];   // not owned, never dereferenced
    uint32_t currentTextureId[TEXTURE_UNITS]; // object id of currentTexture

    // Diagnostics for every renderer together (main thread).
    static uint32_t allocatedVertexBytes;
    static uint32_t maxAllocatedVertexBytes;
    static uint32_t allocatedTextureBytes;
    static uint32_t maxAllocatedTextureBytes;

protected:
    // A copy given back: removes this renderer's record and releases the copy now,
    // or later on the main thread.
    void release(ResourceBinding* binding, int kind);

    enum { VERTEX_KIND = 0, INDEX_KIND = 1, TEXTURE_KIND = 2 };

private:
    struct PendingRelease {
        int kind;
        ResourceIdentifier* identifier;
    };

    std::thread::id mainThread;
    uint64_t serial;
    std::mutex pendingLock;
    std::vector<PendingRelease> pendingReleases;
    std::atomic<bool> releasesPending;

    static uint64_t nextSerial;
    static uint64_t lastDrawingRenderer;
};

typedef boost::shared_ptr<GraphicsRenderer> GraphicsRendererPtr;

} // namespace Tolvane

#endif
