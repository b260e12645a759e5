/*
 * Creates, enables and deletes GL textures for Texture objects. onBindTexture makes one texture
 * object on a given unit, sets its filters and wrap modes from index tables, charges its size to
 * the shared texture byte count and uploads the pixels. onEnableTexture and onDisableTexture
 * switch texturing on a unit, and onReleaseTexture deletes the object and refunds the bytes. Every
 * unit change selects both the client unit and the server unit.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

namespace {

// Indexed by PixelFormat::Type.  Paletted textures have no plain format.
const GLint pixelFormat[PixelFormat::COUNT] = {0, GL_RGB, GL_RGB, GL_RGBA, GL_RGBA, GL_RGBA};
const GLenum textureFormats[PixelFormat::COUNT] = {0, GL_RGB, GL_RGB, GL_RGBA, GL_RGBA, GL_RGBA};
// The 5_6_5, 4_4_4_4 and 5_5_5_1 formats use packed 16-bit types; the others use one byte per
// channel.
const GLenum textureTypes[PixelFormat::COUNT] = {
    GL_UNSIGNED_BYTE,          GL_UNSIGNED_SHORT_5_6_5,   GL_UNSIGNED_BYTE,
    GL_UNSIGNED_SHORT_4_4_4_4, GL_UNSIGNED_SHORT_5_5_5_1, GL_UNSIGNED_BYTE,
};
// Indexed by the texture's filter index.
const GLint textureFilter[6] = {
    GL_NEAREST,
    GL_LINEAR,
    GL_NEAREST_MIPMAP_NEAREST,
    GL_NEAREST_MIPMAP_LINEAR,
    GL_LINEAR_MIPMAP_NEAREST,
    GL_LINEAR_MIPMAP_LINEAR,
};
const GLint wrapParameter[2] = {GL_CLAMP_TO_EDGE, GL_REPEAT};

// Out-of-range filter indices such as -1 or 7 fall back to GL_NEAREST.
GLint filterOf(int index)
{
    return index >= 0 && index < 6 ? textureFilter[index] : GL_NEAREST;
}

// Out-of-range wrap indices fall back to GL_REPEAT.
GLint wrapOf(int index)
{
    return index >= 0 && index < 2 ? wrapParameter[index] : GL_REPEAT;
}

} // namespace

void GLES1Renderer::setActiveTextureUnit(int unit)
{
    // The client unit decides which texture-coordinate array later pointer calls set; the active
    // unit decides which texture binds and enables affect.
    gles1.ClientActiveTexture(GL_TEXTURE0 + unit);
    gles1.ActiveTexture(GL_TEXTURE0 + unit);
}

ResourceIdentifier* GLES1Renderer::onBindTexture(boost::shared_ptr<Texture> texture, int unit)
{
    // This only asserts; a texture that is not 2D still goes on and is treated as 2D.
    Debug::assertion(texture->getDimension() == 2, "OpenGL ES only supports 2D textures");
    // Heap-allocated here and freed only in onReleaseTexture.
    ResourceIdentifier* identifier = new ResourceIdentifier();
    setActiveTextureUnit(unit);
    // The texture must be bound before its parameters are set, because TexParameteri acts on the
    // bound texture.
    gles1.GenTextures(1, &identifier->objectName);
    gles1.BindTexture(GL_TEXTURE_2D, identifier->objectName);
    gles1.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterOf(texture->minFilter));
    gles1.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterOf(texture->magFilter));
    gles1.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(texture->wrapS));
    gles1.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(texture->wrapT));

    const int width = texture->getWidth();
    const int height = texture->getHeight();
    // Example: 256 x 128 at 4 bytes per pixel is 131072.
    const uint32_t size = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) *
                          static_cast<uint32_t>(texture->getBytesPerPixel());
    identifier->byteCount = size;
    // The size is charged even when nothing is uploaded below, and byteCount refunds it on
    // release.
    allocatedTextureBytes += size;
    if (allocatedTextureBytes > maxAllocatedTextureBytes) {
        // A high-water mark shared by every renderer, since the counters are static.
        maxAllocatedTextureBytes = allocatedTextureBytes;
    }
    // This only asserts; the texture is still created past the budget.
    Debug::assertion(allocatedTextureBytes < TEXTURE_BUDGET, "Out of texture memory");

    const int format = texture->getFormat();
    if (texture->getBuffer() == nullptr || width <= 0 || height <= 0) {
        return identifier; // nothing to upload: the unit draws untextured
    }
    if (format == PixelFormat::PALETTED) {
        // The buffer is the 256 RGBA entries and then one index per pixel: the
        // layout of the paletted compressed format.
        if (palettedTexturesSupported) {
            // Without paletted support the texture object is left with no image.
            gles1.CompressedTexImage2D(GL_TEXTURE_2D, 0, GL_PALETTE8_RGBA8_OES, width, height, 0,
                                       texture->getByteSize(), texture->getBuffer());
        }
        return identifier;
    }
    // Guards the table lookups; an unknown format leaves the texture empty.
    if (format < 0 || format >= PixelFormat::COUNT) {
        return identifier;
    }
    // Internal and external formats come from matching tables, as GLES1 requires them to be equal.
    gles1.TexImage2D(GL_TEXTURE_2D, 0, pixelFormat[format], width, height, 0, textureFormats[format],
                     textureTypes[format], texture->getPixels());
    return identifier;
}

void GLES1Renderer::onEnableTexture(ResourceIdentifier* identifier, int unit)
{
    setActiveTextureUnit(unit);
    gles1.Enable(GL_TEXTURE_2D);
    // A null identifier binds texture 0, so the unit is enabled with no image.
    gles1.BindTexture(GL_TEXTURE_2D, identifier != nullptr ? identifier->objectName : 0);
}

void GLES1Renderer::onDisableTexture(ResourceIdentifier*, int unit)
{
    setActiveTextureUnit(unit);
    // The identifier is unused; disabling the unit is enough.
    gles1.Disable(GL_TEXTURE_2D);
}

void GLES1Renderer::onReleaseTexture(ResourceIdentifier* identifier)
{
    // Deletes the GL object, refunds its bytes, then frees the identifier made in onBindTexture,
    // which must not be used afterwards.
    gles1.DeleteTextures(1, &identifier->objectName);
    allocatedTextureBytes -= identifier->byteCount;
    delete identifier;
}

} // namespace Tolvane
