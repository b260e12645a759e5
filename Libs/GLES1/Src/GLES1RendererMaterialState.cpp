#include <Tolvane/GLES1/GLES1Renderer.h>

#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

namespace {

void sendColor(GLenum pname, const ColorRGBA<tFixed>& c)
{
    const GLfixed v[4] = {c.r.raw(), c.g.raw(), c.b.raw(), c.a.raw()};
    gles1.Materialxv(GL_FRONT_AND_BACK, pname, v);
}

} // namespace

void GLES1Renderer::setMaterialState(boost::shared_ptr<MaterialState> state)
{
    sendColor(GL_EMISSION, state->emissive);
    // The ambient reflectance is the emissive colour; `ambient` is not sent.
    sendColor(GL_AMBIENT, state->emissive);
    sendColor(GL_DIFFUSE, state->diffuse);
    sendColor(GL_SPECULAR, state->specular);
    gles1.Materialx(GL_FRONT_AND_BACK, GL_SHININESS, state->shininess.raw());
}

} // namespace Tolvane
