/*
 * Sets up the GL ES 1 renderer on one context that all instances share; the first instance creates
 * it. Each renderer records which optional extensions the driver and the dispatch table support.
 * The file also provides clearing of a scaled region, buffer swaps, and draining of the GL error
 * queue into the debug log.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

boost::shared_ptr<GLES1Context> GLES1Renderer::sharedContext;

GLES1Renderer::GLES1Renderer()
    : matrixPaletteSupported(false), palettedTexturesSupported(false), viewportPending(false), skinnedBuffer(nullptr)
{
    // The first renderer's context also fills the global dispatch table, which the calls below
    // read.
    if (!sharedContext) {
        sharedContext.reset(new GLES1Context());
    }
    getMaxLights(maxLights);
    const GLubyte* extensions = gles1.GetString(GL_EXTENSIONS);
    // The palette counts as supported only if the extension is listed and all four entries were
    // found. Otherwise the buffer code skins on the CPU.
    matrixPaletteSupported = GLES1Dispatch::namesExtension(extensions, "GL_OES_matrix_palette") &&
                             gles1.CurrentPaletteMatrixOES != nullptr &&
                             gles1.LoadPaletteFromModelViewMatrixOES != nullptr &&
                             gles1.MatrixIndexPointerOES != nullptr && gles1.WeightPointerOES != nullptr;
    palettedTexturesSupported = GLES1Dispatch::namesExtension(extensions, "GL_OES_compressed_paletted_texture");
}

GLES1Renderer::~GLES1Renderer()
{
    // Copies whose resources died on another thread since the last draw.
    processPendingReleases();
}

void GLES1Renderer::clearBuffers() {}

void GLES1Renderer::clearBuffers(int x, int y, int width, int height)
{
    // Coordinates are logical units that the context's scale maps to pixels: scale 2 turns a 10x20
    // region at (5,5) into 20x40 at (10,10).
    const int n = sharedContext->scale();
    gles1.Enable(GL_SCISSOR_TEST);
    gles1.Scissor(x * n, y * n, width * n, height * n);
    // The depth and stencil write masks are opened so the clear reaches every bit; they stay open
    // afterwards, as does the depth test.
    gles1.Enable(GL_DEPTH_TEST);
    gles1.DepthMask(GL_TRUE);
    gles1.StencilMask(0xFFFFFFFFu);
    gles1.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gles1.Disable(GL_SCISSOR_TEST);
}

void GLES1Renderer::swapBuffers()
{
    if (sharedContext && sharedContext->config) {
        sharedContext->config->swapBuffers();
    }
}

void GLES1Renderer::checkForErrors(const std::string& callSite, std::ostream&)
{
    std::string text;
    // GetError returns one flag per call, so the loop drains them until GL_NO_ERROR. Each flag
    // adds a heading line, plus a description for known codes.
    for (GLenum e = gles1.GetError(); e != GL_NO_ERROR; e = gles1.GetError()) {
        text += "An error was retrieved during a call to ";
        text += callSite;
        text += "\n";
        switch (e) {
        case GL_INVALID_ENUM:
            text += "GLenum argument out of range\n";
            break;
        case GL_INVALID_VALUE:
            text += "Numeric argument out of range\n";
            break;
        case GL_INVALID_OPERATION:
            text += "Operation illegal in current state\n";
            break;
        case GL_STACK_OVERFLOW:
            text += "Command would cause a stack overflow\n";
            break;
        case GL_STACK_UNDERFLOW:
            text += "Command would cause a stack underflow\n";
            break;
        case GL_OUT_OF_MEMORY:
            text += "Not enough memory to execute command\n";
            break;
        default:
            break;
        }
    }
    if (!text.empty()) {
        // Written once for all errors found.
        Debug::write(text, 1);
    }
}

} // namespace Tolvane
