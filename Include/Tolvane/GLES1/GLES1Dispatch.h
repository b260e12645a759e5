#ifndef TOLVANE_GLES1DISPATCH_H
#define TOLVANE_GLES1DISPATCH_H

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

// Every OpenGL ES entry point the back end calls: return type, name (without the
// gl prefix), parameters, arguments.
#define TOLVANE_GLES1_CALLS(X)                                                                                         \
    X(void, Enable, (GLenum cap), (cap))                                                                               \
    X(void, Disable, (GLenum cap), (cap))                                                                              \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                                           \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                                          \
    X(void, DepthMask, (GLboolean flag), (flag))                                                                       \
    X(void, DepthFunc, (GLenum func), (func))                                                                          \
    X(void, ClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))                                \
    X(void, StencilMask, (GLuint mask), (mask))                                                                        \
    X(void, Clear, (GLbitfield mask), (mask))                                                                          \
    X(void, LineWidthx, (GLfixed width), (width))                                                                      \
    X(void, GetIntegerv, (GLenum pname, GLint * data), (pname, data))                                                  \
    X(const GLubyte*, GetString, (GLenum name), (name))                                                                \
    X(GLenum, GetError, (), ())                                                                                        \
    X(void, PixelStorei, (GLenum pname, GLint param), (pname, param))                                                  \
    X(void, MatrixMode, (GLenum mode), (mode))                                                                         \
    X(void, LoadIdentity, (), ())                                                                                      \
    X(void, Frustumx, (GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f), (l, r, b, t, n, f))          \
    X(void, Orthox, (GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f), (l, r, b, t, n, f))            \
    X(void, MultMatrixx, (const GLfixed* m), (m))                                                                      \
    X(void, Translatex, (GLfixed x, GLfixed y, GLfixed z), (x, y, z))                                                  \
    X(void, PushMatrix, (), ())                                                                                        \
    X(void, PopMatrix, (), ())                                                                                         \
    X(void, BlendFunc, (GLenum s, GLenum d), (s, d))                                                                   \
    X(void, AlphaFunc, (GLenum func, GLfloat ref), (func, ref))                                                        \
    X(void, Materialxv, (GLenum face, GLenum pname, const GLfixed* p), (face, pname, p))                               \
    X(void, Materialx, (GLenum face, GLenum pname, GLfixed p), (face, pname, p))                                       \
    X(void, FrontFace, (GLenum mode), (mode))                                                                          \
    X(void, Lightxv, (GLenum light, GLenum pname, const GLfixed* p), (light, pname, p))                                \
    X(void, Lightx, (GLenum light, GLenum pname, GLfixed p), (light, pname, p))                                        \
    X(void, GenBuffers, (GLsizei n, GLuint * names), (n, names))                                                       \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* names), (n, names))                                               \
    X(void, BindBuffer, (GLenum target, GLuint name), (target, name))                                                  \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), (target, size, data, usage)) \
    X(void, EnableClientState, (GLenum array), (array))                                                                \
    X(void, DisableClientState, (GLenum array), (array))                                                               \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* p), (size, type, stride, p))          \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* p), (size, type, stride, p))        \
    X(void, NormalPointer, (GLenum type, GLsizei stride, const void* p), (type, stride, p))                            \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* p), (size, type, stride, p))           \
    X(void, Color4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))                                      \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),                              \
      (mode, count, type, indices))                                                                                    \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                               \
    X(void, ActiveTexture, (GLenum unit), (unit))                                                                      \
    X(void, ClientActiveTexture, (GLenum unit), (unit))                                                                \
    X(void, GenTextures, (GLsizei n, GLuint * names), (n, names))                                                      \
    X(void, DeleteTextures, (GLsizei n, const GLuint* names), (n, names))                                              \
    X(void, BindTexture, (GLenum target, GLuint name), (target, name))                                                 \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                         \
    X(void, TexImage2D,                                                                                                \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format,            \
       GLenum type, const void* pixels),                                                                               \
      (target, level, internalFormat, w, h, border, format, type, pixels))                                             \
    X(void, CompressedTexImage2D,                                                                                      \
      (GLenum target, GLint level, GLenum internalFormat, GLsizei w, GLsizei h, GLint border, GLsizei size,            \
       const void* data),                                                                                              \
      (target, level, internalFormat, w, h, border, size, data))                                                       \
    X(void, CurrentPaletteMatrixOES, (GLuint index), (index))                                                          \
    X(void, LoadPaletteFromModelViewMatrixOES, (), ())                                                                 \
    X(void, MatrixIndexPointerOES, (GLint size, GLenum type, GLsizei stride, const void* p), (size, type, stride, p))  \
    X(void, WeightPointerOES, (GLint size, GLenum type, GLsizei stride, const void* p), (size, type, stride, p))

// The table of entry points the back end calls through.  Normally the library's
// own functions (the palette extension's looked up, null when absent); tests put
// a recording table in its place.
struct GLES1Dispatch {
#define TOLVANE_GLES1_MEMBER(R, N, P, A) R(GL_APIENTRY* N) P;
    TOLVANE_GLES1_CALLS(TOLVANE_GLES1_MEMBER)
#undef TOLVANE_GLES1_MEMBER

    // The library's entry points.  Needs a current context for the extensions.
    static GLES1Dispatch library();

    // True when the space-separated extension list (may be null) holds `name` whole.
    static bool namesExtension(const GLubyte* list, const char* name);
};

// What the back end calls.  Set to the library's entry points when the shared
// context is made.
extern GLES1Dispatch gles1;

// Records every call made through the table, and passes each on to the entry
// point that was in place (calls with no entry point, such as the palette
// extension on Mesa, are only recorded).  One recorder at a time; main thread.
class GLES1CallLog {
public:
    struct Call {
        std::string name;            // without the gl prefix
        std::vector<int64_t> args;   // integers, enums; pointers as addresses; floats x 65536
        std::vector<int32_t> values; // what a fixed-point array argument held (4, 3 or 16)
    };

    GLES1CallLog();
    ~GLES1CallLog(); // stops

    // Puts the recording table in place; `stop` puts the previous table back.
    void start();
    void stop();
    void clear() { calls.clear(); }

    // When set, GetString(GL_EXTENSIONS) answers this instead of the library.
    void setExtensions(const std::string& extensions);

    // Calls named `name`; all of them when empty.
    std::vector<Call> named(const std::string& name) const;
    int count(const std::string& name) const;
    // Names in call order, joined with spaces, e.g. "Enable BlendFunc".
    std::string sequence() const;

    std::vector<Call> calls;

    // Internal: the table that was in place, and the active recorder.
    GLES1Dispatch forward;
    static GLES1CallLog* active;
    std::string extensions;
    bool overrideExtensions;

private:
    bool running;
};

} // namespace Tolvane

#endif
