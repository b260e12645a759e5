/*
 * Keeps the per-renderer bookkeeping that lets several renderers share resources. Each Texture,
 * VertexBuffer or IndexBuffer carries a list of binding records, one per renderer, holding the
 * renderer, its release function and the identifier the backend made. bind* creates a record on
 * first use, and enable* and disable* look it up for the backend hooks. release removes the record
 * and frees the identifier at once on the main thread, or queues it for processPendingReleases.
 * Static counters track byte totals and which renderer drew last, so a renderer taking over
 * forgets its cached texture units.
 */
#include <Tolvane/GLES1/GraphicsRenderer.h>

#include <Tolvane/Foundation/Debug.h>

namespace Tolvane {

// Shared by every renderer in the process: totals and high-water marks of the bytes the backends
// charge.
uint32_t GraphicsRenderer::allocatedVertexBytes = 0;
uint32_t GraphicsRenderer::maxAllocatedVertexBytes = 0;
uint32_t GraphicsRenderer::allocatedTextureBytes = 0;
uint32_t GraphicsRenderer::maxAllocatedTextureBytes = 0;
// Starts at 1, so a lastDrawingRenderer of 0 means no renderer has drawn yet.
uint64_t GraphicsRenderer::nextSerial = 1;
uint64_t GraphicsRenderer::lastDrawingRenderer = 0;

// Defaults to a 320 x 240 target. The constructing thread is recorded in mainThread, and each
// renderer gets a fresh serial.
GraphicsRenderer::GraphicsRenderer()
    : targetWidth(320), targetHeight(240), camera(nullptr), currentTexture{nullptr, nullptr}, currentTextureId{0, 0},
      mainThread(std::this_thread::get_id()), serial(nextSerial++), releasesPending(false)
{
}

// The camera is not owned and may already be gone: it is not touched here.
GraphicsRenderer::~GraphicsRenderer() = default;

void GraphicsRenderer::setCamera(boost::shared_ptr<Camera> newCamera)
{
    // Stored as a plain pointer, so the renderer does not keep the camera alive; a null camera
    // just clears it.
    camera = newCamera.get();
    if (!newCamera) {
        return;
    }
    // Applies or flags the new camera's viewport and frustum now, then registers so its later
    // setters call back here.
    onViewportChange();
    onFrustumChange();
    newCamera->setRenderer(this);
}

ResourceIdentifier* GraphicsRenderer::getIdentifier(ResourceBinding* binding) const
{
    if (binding == nullptr) {
        return nullptr;
    }
    // findBinding takes a non-const renderer; the cast only serves this lookup.
    ResourceBinding::BindingInformation* info = binding->findBinding(const_cast<GraphicsRenderer*>(this));
    return info != nullptr ? info->identifier : nullptr;
}

void GraphicsRenderer::bindVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer)
{
    if (!vertexBuffer) {
        return;
    }
    ResourceIdentifier* identifier = getIdentifier(vertexBuffer.get());
    if (identifier != nullptr) {
        // For an existing copy, the data is uploaded again only when the CPU data changed since
        // the last bind.
        if (vertexBuffer->dataChanged) {
            onRestoreVertexBuffer(vertexBuffer, identifier);
            vertexBuffer->dataChanged = false;
        }
        return;
    }
    identifier = onBindVertexBuffer(vertexBuffer);
    // The record lives in the buffer's list; the stored member function is how the buffer asks
    // this renderer to free its copy.
    vertexBuffer->bindings.push_back({this, &GraphicsRenderer::releaseVertexBuffer, identifier});
    // A fresh upload already holds the current data.
    vertexBuffer->dataChanged = false;
}

void GraphicsRenderer::enableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer, int unit)
{
    // Without CPU data there is nothing to upload, so the backend gets a null identifier.
    if (vertexBuffer->vertexData != nullptr) {
        bindVertexBuffer(vertexBuffer);
        onEnableVertexBuffer(vertexBuffer, getIdentifier(vertexBuffer.get()), unit);
    } else {
        onEnableVertexBuffer(vertexBuffer, nullptr, unit);
    }
}

void GraphicsRenderer::disableVertexBuffer(boost::shared_ptr<VertexBuffer> vertexBuffer)
{
    onDisableVertexBuffer(vertexBuffer, getIdentifier(vertexBuffer.get()));
}

void GraphicsRenderer::enableMatrixPalette(boost::shared_ptr<VertexBuffer> vertexBuffer)
{
    onEnableMatrixPalette(vertexBuffer);
}

void GraphicsRenderer::disableMatrixPalette()
{
    onDisableMatrixPalette();
}

void GraphicsRenderer::bindIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer)
{
    // An already bound buffer is left alone; this path does not upload changed indices again.
    if (!indexBuffer || getIdentifier(indexBuffer.get()) != nullptr) {
        return;
    }
    ResourceIdentifier* identifier = onBindIndexBuffer(indexBuffer);
    indexBuffer->bindings.push_back({this, &GraphicsRenderer::releaseIndexBuffer, identifier});
}

void GraphicsRenderer::enableIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer)
{
    if (!indexBuffer) {
        return;
    }
    bindIndexBuffer(indexBuffer);
    // bindIndexBuffer runs first, so the lookup here finds an identifier.
    onEnableIndexBuffer(getIdentifier(indexBuffer.get()));
}

void GraphicsRenderer::disableIndexBuffer(boost::shared_ptr<IndexBuffer> indexBuffer)
{
    if (!indexBuffer) {
        return;
    }
    onDisableIndexBuffer(getIdentifier(indexBuffer.get()));
}

void GraphicsRenderer::bindTexture(boost::shared_ptr<Texture> texture, int unit)
{
    // There is one texture object per texture per renderer; the unit only matters for the first
    // upload.
    if (!texture || getIdentifier(texture.get()) != nullptr) {
        return;
    }
    ResourceIdentifier* identifier = onBindTexture(texture, unit);
    texture->bindings.push_back({this, &GraphicsRenderer::releaseTexture, identifier});
}

void GraphicsRenderer::enableTexture(boost::shared_ptr<Texture> texture, int unit)
{
    // Units outside 0 to TEXTURE_UNITS-1 and null textures are ignored.
    if (unit < 0 || unit >= TEXTURE_UNITS || !texture) {
        return;
    }
    // The same object: same address and same id (an address can be reused).
    if (currentTexture[unit] == texture.get() && currentTextureId[unit] == texture->getID()) {
        return;
    }
    // Creates the GL copy on first use, then binds it to the unit and records it as the one shown
    // there.
    bindTexture(texture, unit);
    onEnableTexture(getIdentifier(texture.get()), unit);
    currentTexture[unit] = texture.get();
    currentTextureId[unit] = texture->getID();
}

void GraphicsRenderer::disableTexture(boost::shared_ptr<Texture>, int unit)
{
    // This does not clear currentTexture; drawTextureUnit does that itself.
    onDisableTexture(nullptr, unit);
}

void GraphicsRenderer::releaseVertexBuffer(ResourceBinding* binding)
{
    release(binding, VERTEX_KIND);
}

void GraphicsRenderer::releaseIndexBuffer(ResourceBinding* binding)
{
    release(binding, INDEX_KIND);
}

void GraphicsRenderer::releaseTexture(ResourceBinding* binding)
{
    if (binding == nullptr) {
        return;
    }
    // A texture whose copy goes while a unit shows it: the unit must bind again.
    for (int unit = 0; unit < TEXTURE_UNITS; ++unit) {
        // currentTexture points at the Texture and is compared through its ResourceBinding base.
        if (currentTexture[unit] != nullptr && static_cast<ResourceBinding*>(currentTexture[unit]) == binding) {
            currentTexture[unit] = nullptr;
            currentTextureId[unit] = 0;
        }
    }
    release(binding, TEXTURE_KIND);
}

void GraphicsRenderer::release(ResourceBinding* binding, int kind)
{
    if (binding == nullptr) {
        return;
    }
    ResourceBinding::BindingInformation* info = binding->findBinding(this);
    // If this renderer has no record, or one without an identifier, there is nothing to free, so a
    // second release does nothing.
    if (info == nullptr || info->identifier == nullptr) {
        return;
    }
    ResourceIdentifier* identifier = info->identifier;
    // Remove the record: the last one takes its place.
    std::vector<ResourceBinding::BindingInformation>& list = binding->bindings;
    // Swap-and-pop removes the record in constant time but reorders the others: removing A from
    // [A, B, C] leaves [C, B].
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].renderer == this && list[i].identifier == identifier) {
            if (i + 1 != list.size()) {
                list[i] = list.back();
            }
            list.pop_back();
            break;
        }
    }
    // The record is removed at once on any thread; only the backend deletion waits for the main
    // thread.
    if (!onMainThread()) {
        std::lock_guard<std::mutex> guard(pendingLock);
        pendingReleases.push_back({kind, identifier});
        // The release store makes the queued entry visible before the flag is seen.
        releasesPending.store(true, std::memory_order_release);
        return;
    }
    // Any kind other than vertex or index is treated as a texture.
    switch (kind) {
    case VERTEX_KIND:
        onReleaseVertexBuffer(identifier);
        break;
    case INDEX_KIND:
        onReleaseIndexBuffer(identifier);
        break;
    default:
        onReleaseTexture(identifier);
        break;
    }
}

void GraphicsRenderer::processPendingReleases()
{
    // A cheap check on each draw; the acquire load pairs with the release store in release.
    if (!releasesPending.load(std::memory_order_acquire)) {
        return;
    }
    std::vector<PendingRelease> due;
    {
        std::lock_guard<std::mutex> guard(pendingLock);
        // Swapping under the lock keeps the backend calls outside it, so other threads can queue
        // while they run.
        due.swap(pendingReleases);
        // Cleared inside the lock, so an entry queued after the swap sets the flag again and waits
        // for the next call.
        releasesPending.store(false, std::memory_order_relaxed);
    }
    for (const PendingRelease& p : due) {
        switch (p.kind) {
        case VERTEX_KIND:
            onReleaseVertexBuffer(p.identifier);
            break;
        case INDEX_KIND:
            onReleaseIndexBuffer(p.identifier);
            break;
        default:
            onReleaseTexture(p.identifier);
            break;
        }
    }
}

// Drops the per-unit texture cache, so the next enableTexture binds again.
void GraphicsRenderer::forgetAppliedRecords()
{
    for (int unit = 0; unit < TEXTURE_UNITS; ++unit) {
        currentTexture[unit] = nullptr;
        currentTextureId[unit] = 0;
    }
}

void GraphicsRenderer::beginDrawing()
{
    // Another renderer may have changed the GL bindings since this one last drew.
    if (lastDrawingRenderer != serial) {
        // Serials are never reused, so a renderer that has since gone still counts.
        forgetAppliedRecords();
        lastDrawingRenderer = serial;
    }
}

} // namespace Tolvane
