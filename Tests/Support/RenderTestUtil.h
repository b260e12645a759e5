#ifndef TESTS_SUPPORT_RENDERTESTUTIL_H
#define TESTS_SUPPORT_RENDERTESTUTIL_H

// Helpers for drawing through the real OpenGL ES back end (headless EGL on Mesa)
// and reading the frame back.

#include <Tolvane/GLES1/GLES1Dispatch.h>
#include <Tolvane/GLES1/GLES1Renderer.h>
#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/MaterialState.h>
#include <Tolvane/Graphics/PolygonState.h>
#include <Tolvane/Scene/GraphicsCuller.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/Scene/TriangleMesh.h>

#include <KavoOpenGLConfig.h>
#include <tFixed.h>

#include <GLES/gl.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace RenderTest {

using namespace Tolvane;

typedef std::array<int, 4> RGBA;

inline tFixed F(double d)
{
    return tFixed(d);
}

// Default render states as a game state makes them, with culling off so that
// winding does not matter unless a test says so.
inline void installDefaultStates()
{
    GraphicsState::defaultStates[0].reset(new AlphaState());
    GraphicsState::defaultStates[1].reset(new MaterialState());
    PolygonState* polygon = new PolygonState();
    polygon->cullingMode = FaceCulling::NO_CULLING;
    GraphicsState::defaultStates[2].reset(polygon);
    LightingState* lighting = new LightingState();
    lighting->setLightingEnabled(false);
    GraphicsState::defaultStates[3].reset(lighting);
}

inline void clearDefaultStates()
{
    for (GraphicsStatePtr& s : GraphicsState::defaultStates) {
        s.reset();
    }
}

// A textured quad in the plane z from (x0, y0) to (x1, y1), texture coordinates
// (0, 0) at (x0, y0) and (1, 1) at (x1, y1); normals +z.  Two triangles,
// counter-clockwise seen from +z.
inline TriangleMeshPtr makeQuad(double x0, double y0, double x1, double y1, double z = 0, bool normals = false)
{
    VertexAttributes a;
    a.positionSets = 1;
    a.textureCoordinateSets = 1;
    a.normalSets = normals ? 1 : 0;
    VertexBufferPtr vb(new VertexBuffer(a, 4));
    const double xs[4] = {x0, x1, x1, x0};
    const double ys[4] = {y0, y0, y1, y1};
    const double us[4] = {0, 1, 1, 0};
    const double vs[4] = {0, 0, 1, 1};
    tFixed* p = vb->getPositions(0);
    tFixed* t = vb->getTextureCoordinates(0);
    for (int i = 0; i < 4; ++i) {
        p[3 * i] = F(xs[i]);
        p[3 * i + 1] = F(ys[i]);
        p[3 * i + 2] = F(z);
        t[2 * i] = F(us[i]);
        t[2 * i + 1] = F(vs[i]);
    }
    if (normals) {
        tFixed* n = vb->getNormals(0);
        for (int i = 0; i < 4; ++i) {
            n[3 * i] = F(0);
            n[3 * i + 1] = F(0);
            n[3 * i + 2] = F(1);
        }
    }
    IndexBufferPtr ib(new IndexBuffer(6));
    const unsigned short idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        ib->indexData[i] = idx[i];
    }
    return TriangleMeshPtr(new TriangleMesh(vb, ib));
}

// A w x h RGBA8888 texture; pixels row by row from the top row, nearest sampling.
inline TexturePtr makeTexture(int w, int h, const std::vector<RGBA>& pixels)
{
    TexturePtr t(new Texture(w, h, PixelFormat::RGBA8888, true, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const RGBA& c = pixels[static_cast<std::size_t>(y * w + x)];
            t->setPixel(Texture::Color(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                                       static_cast<unsigned char>(c[2]), static_cast<unsigned char>(c[3])),
                        x, y);
        }
    }
    t->minFilter = 0;
    t->magFilter = 0;
    return t;
}

inline TexturePtr solidTexture(const RGBA& c)
{
    return makeTexture(1, 1, {c});
}

// Pixel (x, y) with y up from the bottom.
inline RGBA pixel(int x, int y)
{
    uint8_t p[4] = {0, 0, 0, 0};
    Quendral::Kavo::KavoOpenGLConfig::readPixel(x, y, p);
    return RGBA{p[0], p[1], p[2], p[3]};
}

inline bool near(const RGBA& a, const RGBA& b, int tolerance = 3)
{
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

inline void clearFrame(GLES1Renderer& r, float red = 0, float green = 0, float blue = 0)
{
    glClearColor(red, green, blue, 1.0f);
    r.clearBuffers(0, 0, 320, 240);
}

// Draws the two sets as one frame (without presenting).
inline void drawFrame(GLES1Renderer& r, const std::vector<GeometryPtr>& scene, const std::vector<GeometryPtr>& ui)
{
    GraphicsCuller a;
    GraphicsCuller b;
    for (const GeometryPtr& g : scene) {
        a.insert(g.get());
    }
    for (const GeometryPtr& g : ui) {
        b.insert(g.get());
    }
    r.drawScene(a, b);
}

inline std::string str(const RGBA& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
           std::to_string(c[3]) + ")";
}

} // namespace RenderTest

#endif
