/*
 * Holds the global table of GL ES 1 entry points that the renderer's calls go through. library()
 * fills the table from the library and looks up the matrix palette calls only when that extension
 * is listed. A call log can swap every entry for a recorder. Each recorder appends the call's name
 * and arguments (pointers as integers, floats scaled by 65536) and forwards to the saved table, or
 * returns a default value when the saved entry is null. stop() puts the saved table back, and only
 * one log can be active at a time.
 */
#include <Tolvane/GLES1/GLES1Dispatch.h>

#include <EGL/egl.h>

#include <cstring>
#include <type_traits>

namespace Tolvane {

// Empty until GLES1Context assigns library() to it; a running call log replaces its entries.
GLES1Dispatch gles1 = {};
// The one running log; start() refuses while it is set, and the recorders, which read it, are
// installed only while it is set.
GLES1CallLog* GLES1CallLog::active = nullptr;

namespace {

template <class F>
F lookUp(const char* name)
{
    // Cast to the table entry's exact type, which the caller deduces with decltype.
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

} // namespace

// True only when name appears as a whole space-separated word of the list.
bool GLES1Dispatch::namesExtension(const GLubyte* list, const char* name)
{
    // A null list names no extension.
    if (list == nullptr) {
        return false;
    }
    const char* all = reinterpret_cast<const char*>(list);
    const std::size_t n = std::strlen(name);
    // After a partial hit the search resumes one character further. Example: for
    // GL_OES_matrix_palette in "GL_OES_matrix_palette_x GL_OES_matrix_palette", the first hit is
    // rejected because '_' follows it.
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + 1, name)) {
        // The second hit is preceded by a space and followed by '\0', so it matches.
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) {
            return true;
        }
    }
    return false;
}

GLES1Dispatch GLES1Dispatch::library()
{
    // Zero-initialised, so the four palette entries stay null unless the extension is listed.
    GLES1Dispatch d = {};
    d.Enable = glEnable;
    d.Disable = glDisable;
    d.Scissor = glScissor;
    d.Viewport = glViewport;
    d.DepthMask = glDepthMask;
    d.DepthFunc = glDepthFunc;
    d.ClearColor = glClearColor;
    d.StencilMask = glStencilMask;
    d.Clear = glClear;
    d.LineWidthx = glLineWidthx;
    d.GetIntegerv = glGetIntegerv;
    d.GetString = glGetString;
    d.GetError = glGetError;
    d.PixelStorei = glPixelStorei;
    d.MatrixMode = glMatrixMode;
    d.LoadIdentity = glLoadIdentity;
    d.Frustumx = glFrustumx;
    d.Orthox = glOrthox;
    d.MultMatrixx = glMultMatrixx;
    d.Translatex = glTranslatex;
    d.PushMatrix = glPushMatrix;
    d.PopMatrix = glPopMatrix;
    d.BlendFunc = glBlendFunc;
    d.AlphaFunc = glAlphaFunc;
    d.Materialxv = glMaterialxv;
    d.Materialx = glMaterialx;
    d.FrontFace = glFrontFace;
    d.Lightxv = glLightxv;
    d.Lightx = glLightx;
    d.GenBuffers = glGenBuffers;
    d.DeleteBuffers = glDeleteBuffers;
    d.BindBuffer = glBindBuffer;
    d.BufferData = glBufferData;
    d.EnableClientState = glEnableClientState;
    d.DisableClientState = glDisableClientState;
    d.VertexPointer = glVertexPointer;
    d.TexCoordPointer = glTexCoordPointer;
    d.NormalPointer = glNormalPointer;
    d.ColorPointer = glColorPointer;
    d.Color4ub = glColor4ub;
    d.DrawElements = glDrawElements;
    d.DrawArrays = glDrawArrays;
    d.ActiveTexture = glActiveTexture;
    d.ClientActiveTexture = glClientActiveTexture;
    d.GenTextures = glGenTextures;
    d.DeleteTextures = glDeleteTextures;
    d.BindTexture = glBindTexture;
    d.TexParameteri = glTexParameteri;
    d.TexImage2D = glTexImage2D;
    d.CompressedTexImage2D = glCompressedTexImage2D;
    // The loader hands out stubs for any name, so the extension string decides.
    if (namesExtension(glGetString(GL_EXTENSIONS), "GL_OES_matrix_palette")) {
        d.CurrentPaletteMatrixOES = lookUp<decltype(d.CurrentPaletteMatrixOES)>("glCurrentPaletteMatrixOES");
        d.LoadPaletteFromModelViewMatrixOES =
            lookUp<decltype(d.LoadPaletteFromModelViewMatrixOES)>("glLoadPaletteFromModelViewMatrixOES");
        d.MatrixIndexPointerOES = lookUp<decltype(d.MatrixIndexPointerOES)>("glMatrixIndexPointerOES");
        d.WeightPointerOES = lookUp<decltype(d.WeightPointerOES)>("glWeightPointerOES");
    }
    return d;
}

// ---- recording ----

namespace {

// Integral arguments, GLenum and GLboolean included, widen unchanged.
template <class T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
int64_t toArg(T v)
{
    return static_cast<int64_t>(v);
}
// Floats are stored as 16.16 fixed point so they compare with GLfixed arguments: 0.5f records as
// 32768, and fractions below 1/65536 truncate toward zero.
inline int64_t toArg(float v)
{
    return static_cast<int64_t>(static_cast<double>(v) * 65536.0);
}
// Pointers record their address, which captureValues turns back into a pointer during the same
// call.
template <class T>
int64_t toArg(T* p)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(p));
}

template <class... A>
std::vector<int64_t> argsOf(A... a)
{
    // Brace initialisation evaluates the arguments left to right, so args keeps the call's order.
    return std::vector<int64_t>{toArg(a)...};
}

template <class T>
T defaultValue()
{
    // Returned by a recorder when nothing is forwarded: zero for numbers and enums, null for
    // pointers.
    return T();
}

// Copies the array a pointer argument points at, so its values stay readable after the caller's
// array is gone.
void captureValues(GLES1CallLog::Call& call)
{
    const GLfixed* p = nullptr;
    int n = 0;
    if (call.name == "MultMatrixx") {
        p = reinterpret_cast<const GLfixed*>(static_cast<intptr_t>(call.args[0]));
        n = 16;
    } else if (call.name == "Lightxv" || call.name == "Materialxv") {
        p = reinterpret_cast<const GLfixed*>(static_cast<intptr_t>(call.args[2]));
        // A spot direction has 3 components; other parameters are read as 4.
        n = call.args[1] == GL_SPOT_DIRECTION ? 3 : 4;
    }
    if (p != nullptr) {
        call.values.assign(p, p + n);
    }
}

// Appends the call to the active log, fills its values and returns the stored entry.
GLES1CallLog::Call& record(const char* name, std::vector<int64_t> args)
{
    GLES1CallLog* log = GLES1CallLog::active;
    log->calls.push_back(GLES1CallLog::Call{name, std::move(args), {}});
    captureValues(log->calls.back());
    return log->calls.back();
}

// For each entry of TOLVANE_GLES1_CALLS, defines recordN with return type R and parameters P; the
// argument list A is used both to record and to forward.
#define TOLVANE_GLES1_RECORD(R, N, P, A)                                                                               \
    R GL_APIENTRY record##N P                                                                                          \
    {                                                                                                                  \
        record(#N, argsOf A);                                                                                          \
        if (GLES1CallLog::active->forward.N != nullptr) {                                                              \
            return GLES1CallLog::active->forward.N A;                                                                  \
        }                                                                                                              \
        return defaultValue<R>();                                                                                      \
    }
TOLVANE_GLES1_CALLS(TOLVANE_GLES1_RECORD)
#undef TOLVANE_GLES1_RECORD

const GLubyte* GL_APIENTRY recordGetStringOverride(GLenum name)
{
    GLES1CallLog* log = GLES1CallLog::active;
    record("GetString", argsOf(name));
    // After setExtensions, GL_EXTENSIONS answers the given list, and other names forward.
    // GLES1Renderer's constructor reads extensions through the table, so it sees this list.
    if (name == GL_EXTENSIONS && log->overrideExtensions) {
        // The pointer stays valid until extensions changes or the log is destroyed.
        return reinterpret_cast<const GLubyte*>(log->extensions.c_str());
    }
    return log->forward.GetString != nullptr ? log->forward.GetString(name) : nullptr;
}

} // namespace

GLES1CallLog::GLES1CallLog() : forward(), overrideExtensions(false), running(false) {}

GLES1CallLog::~GLES1CallLog()
{
    // Restores the table if still running, so a destroyed log leaves no recorder pointing at it.
    stop();
}

void GLES1CallLog::start()
{
    // A second log cannot start while another is active, since the recorders share the single
    // active pointer.
    if (running || active != nullptr) {
        return;
    }
    // Saved before the recorders go in: these are the calls forwarded to and the table that stop()
    // restores.
    forward = gles1;
    active = this;
    running = true;
#define TOLVANE_GLES1_INSTALL(R, N, P, A) gles1.N = record##N;
    TOLVANE_GLES1_CALLS(TOLVANE_GLES1_INSTALL)
#undef TOLVANE_GLES1_INSTALL
    gles1.GetString = recordGetStringOverride;
}

void GLES1CallLog::stop()
{
    if (!running) {
        return;
    }
    // Undoes everything installed since start(), including any entry changed while the log ran.
    gles1 = forward;
    active = nullptr;
    running = false;
}

void GLES1CallLog::setExtensions(const std::string& list)
{
    extensions = list;
    overrideExtensions = true;
}

std::vector<GLES1CallLog::Call> GLES1CallLog::named(const std::string& name) const
{
    std::vector<Call> out;
    for (const Call& c : calls) {
        // An empty name returns every call.
        if (name.empty() || c.name == name) {
            out.push_back(c);
        }
    }
    return out;
}

int GLES1CallLog::count(const std::string& name) const
{
    int n = 0;
    for (const Call& c : calls) {
        n += c.name == name ? 1 : 0;
    }
    return n;
}

// Names joined by single spaces, e.g. "Enable BlendFunc", for comparing whole call orders.
std::string GLES1CallLog::sequence() const
{
    std::string s;
    for (const Call& c : calls) {
        if (!s.empty()) {
            s += ' ';
        }
        s += c.name;
    }
    return s;
}

} // namespace Tolvane
