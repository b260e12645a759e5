#ifndef TOLVANE_FREETYPELIBRARY_H
#define TOLVANE_FREETYPELIBRARY_H

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Tolvane {

// FreeType, loaded the first time a font is opened: a run that draws no text loads
// neither it nor what it pulls in.  The functions under their own names
// (freeType->FT_New_Face(...)); null when the library or one of its functions is
// missing.  Loaded once, safe from any thread.
#define TOLVANE_FREETYPE_FUNCTIONS(X)                                                                                  \
    X(FT_Init_FreeType)                                                                                                \
    X(FT_Done_FreeType)                                                                                                \
    X(FT_New_Face)                                                                                                     \
    X(FT_Done_Face)                                                                                                    \
    X(FT_Set_Pixel_Sizes)                                                                                              \
    X(FT_Get_Char_Index)                                                                                               \
    X(FT_Load_Glyph)                                                                                                   \
    X(FT_Render_Glyph)                                                                                                 \
    X(FT_Get_Kerning)

#define TOLVANE_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;

struct FreeTypeFunctions {
    TOLVANE_FREETYPE_FUNCTIONS(TOLVANE_LIBRARY_POINTER)
};

#undef TOLVANE_LIBRARY_POINTER

const FreeTypeFunctions* FreeTypeLibrary();

} // namespace Tolvane

#endif
