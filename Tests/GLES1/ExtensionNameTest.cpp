// Extension names are matched as whole words of the extension list.

#include <Tolvane/GLES1/GLES1Dispatch.h>

#include <gtest/gtest.h>

using Tolvane::GLES1Dispatch;

namespace {

// Casts a C string to the GLubyte list form that glGetString returns.
bool names(const char* list, const char* name)
{
    return GLES1Dispatch::namesExtension(reinterpret_cast<const GLubyte*>(list), name);
}

TEST(ExtensionName, WholeWordsOnly)
{
    struct Case {
        const char* list;
        bool expected;
    };
    // The name appears first, last and in the middle. It also appears as the start of a longer
    // word, as the tail of another word, after a longer near-match and cut short, and one list is
    // empty.
    const Case cases[] = {
        {"GL_OES_matrix_palette", true},
        {"GL_A GL_OES_matrix_palette", true},
        {"GL_OES_matrix_palette GL_B", true},
        {"GL_A GL_OES_matrix_palette GL_B", true},
        {"GL_OES_matrix_palette_ext GL_B", false},
        {"GL_XGL_OES_matrix_palette", false},
        {"GL_OES_matrix_palettes GL_OES_matrix_palette", true},
        {"GL_OES_matrix", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, names(c.list, "GL_OES_matrix_palette")) << '"' << c.list << '"';
    }
    // A null list names nothing.
    EXPECT_FALSE(GLES1Dispatch::namesExtension(nullptr, "GL_OES_matrix_palette"));
}

} // namespace
