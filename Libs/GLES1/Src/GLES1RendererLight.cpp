/*
 * Loads one Light into a numbered fixed-function light slot and switches slots off again. draw
 * enables slots from 0 upwards for each geometry, capped by its maxLights, and disables the same
 * count afterwards.
 */
#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

namespace {

// Packs a 16.16 RGBA colour into the four-value array that Lightxv expects.
void sendColor(GLenum slot, GLenum pname, const ColorRGBA<tFixed>& c)
{
    const GLfixed v[4] = {c.r.raw(), c.g.raw(), c.b.raw(), c.a.raw()};
    gles1.Lightxv(slot, pname, v);
}

} // namespace

void GLES1Renderer::enableLight(boost::shared_ptr<Light> light, int index)
{
    // The slot enum is computed from index without a check, so index must stay below the driver's
    // light count.
    const GLenum slot = GL_LIGHT0 + index;
    gles1.Enable(slot);
    sendColor(slot, GL_AMBIENT, light->ambient);
    sendColor(slot, GL_DIFFUSE, light->diffuse);
    sendColor(slot, GL_SPECULAR, light->specular);
    // A w of 0 makes GL treat the light as directional along this vector; a non-zero w makes it
    // positional.
    const GLfixed position[4] = {light->position.x.raw(), light->position.y.raw(), light->position.z.raw(),
                                 light->position.w.raw()};
    gles1.Lightxv(slot, GL_POSITION, position);
    const GLfixed direction[3] = {light->spotDirection.x.raw(), light->spotDirection.y.raw(),
                                  light->spotDirection.z.raw()};
    gles1.Lightxv(slot, GL_SPOT_DIRECTION, direction);
    gles1.Lightx(slot, GL_SPOT_EXPONENT, light->spotExponent.raw());
    gles1.Lightx(slot, GL_SPOT_CUTOFF, light->spotCutoff.raw());
    gles1.Lightx(slot, GL_CONSTANT_ATTENUATION, light->constantAttenuation.raw());
    gles1.Lightx(slot, GL_LINEAR_ATTENUATION, light->linearAttenuation.raw());
    gles1.Lightx(slot, GL_QUADRATIC_ATTENUATION, light->quadraticAttenuation.raw());
}

void GLES1Renderer::disableLight(int index)
{
    gles1.Disable(GL_LIGHT0 + index);
}

void GLES1Renderer::getMaxLights(int& count)
{
    GLint n = 0;
    gles1.GetIntegerv(GL_MAX_LIGHTS, &n);
    count = n;
}

} // namespace Tolvane
