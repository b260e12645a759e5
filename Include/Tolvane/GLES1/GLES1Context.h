#ifndef TOLVANE_GLES1CONTEXT_H
#define TOLVANE_GLES1CONTEXT_H

#include <KavoOpenGLConfig.h>

#include <memory>

namespace Tolvane {

// The process's one graphics context, made by the first renderer and shared by
// every renderer until the program ends.
class GLES1Context {
public:
    // Makes the platform configuration (budgets 4 and 12 MiB), which leaves a
    // current OpenGL ES 1.1 context, then points the back end's call table at the
    // library and sets 1-pixel lines (in 320x240 units) and byte-aligned pixel rows.
    GLES1Context();
    ~GLES1Context();

    GLES1Context(const GLES1Context&) = delete;
    GLES1Context& operator=(const GLES1Context&) = delete;

    // Surface pixels per 320x240 screen pixel (the configuration's scale).
    int scale() const { return config->getScale(); }

    std::unique_ptr<Quendral::Kavo::KavoOpenGLConfig> config;
};

} // namespace Tolvane

#endif
