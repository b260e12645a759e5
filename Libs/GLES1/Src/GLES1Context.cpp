#include <Tolvane/GLES1/GLES1Context.h>

#include <Tolvane/GLES1/GLES1Dispatch.h>

namespace Tolvane {

GLES1Context::GLES1Context() : config(new Quendral::Kavo::KavoOpenGLConfig(4, 12))
{
    gles1 = GLES1Dispatch::library();
    gles1.LineWidthx(scale() << 16);
    // Texture rows are packed without padding.
    gles1.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

GLES1Context::~GLES1Context() = default;

} // namespace Tolvane
