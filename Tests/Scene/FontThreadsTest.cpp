#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Text.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Tolvane;

// A loading thread and the main thread open, use and drop fonts at the same time:
// the shared FreeType library is opened, counted and closed safely.
TEST(FontThreads, LibraryHandleSharedByTwoThreads)
{
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::atomic<int> failures(0);
    auto work = [&](int size) {
        for (int i = 0; i < 40; ++i) {
            FontPtr font = Font::fromFile(path, size + (i % 3));
            if (!font || font->getWidth("Snorvel") <= 0) {
                ++failures;
                continue;
            }
            Text text(font, 64, 20, ColorRGBA<unsigned char>(255, 255, 255, 255));
            text.setText("Hello puppy");
        }
    };
    std::thread loader(work, 14);
    work(20);
    loader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Font::getFontCount(), 0);
    EXPECT_FALSE(Font::isLibraryOpen());
}
