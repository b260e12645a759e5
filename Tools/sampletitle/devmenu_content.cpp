// Writes what the developer menu and the small developer states load: the
// "cheat_menu" sheet (background, the six arrows, go, joke go, the check box, its
// mark and its label) and the puppy yard's rope toy "varrow/toy_rope.VR2" (the
// sample rope toy).
//
// Usage: make_devmenu_content TITLE_FOLDER
//
// Runs after make_puppy_looks (the toys) and make_closet_content (the closet room).

#include "CharacterDirectoryWriter.h"
#include "box_models.h"
#include "screen_colours.h"
#include "sheet_writer.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ContentWriters::Rgba;

bool copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_devmenu_content: cannot read %s\n", from.c_str());
        return false;
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return static_cast<bool>(out);
}

// Screen layout (320 x 240, y up): the three numbers stand at x 50, 150, 250 (their
// text boxes are centred at 100, 200, 300 and start at the left), each with an up
// arrow above and a down arrow below; go and joke go along the bottom; the check box
// with its label on the left.
bool writeCheatMenuSheet(const std::string& title)
{
    ContentWriters::PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    std::vector<sheet_writer::Entry> entries;

    const Rgba ink{0, 0, 0, 255};
    sheet.fillBox(0, 0, 320, 240, Rgba{CHEAT_MENU_SCREEN.r, CHEAT_MENU_SCREEN.g, CHEAT_MENU_SCREEN.b, 255});
    sheet.fillBox(0, 0, 320, 28, Rgba{90, 60, 150, 255});
    sheet.drawLabel("DEVELOPER MENU", 0, 0, 320, 28, 2, Rgba{255, 255, 255, 255});
    sheet.drawLabel("LEVEL", 20, 30, 80, 14, 1, ink);
    sheet.drawLabel("SUB LEVEL", 120, 30, 80, 14, 1, ink);
    sheet.drawLabel("QUESTION", 220, 30, 80, 14, 1, ink);
    entries.push_back({"cheat_menu/menu_bg.png", 0, 320, 0, 240, 0, 0});

    const char* const names[3] = {"major", "minor", "micro"};
    for (int i = 0; i < 3; ++i) {
        const int left = 330 + i * 60;
        // Up arrow: a triangle pointing up; down arrow below it in the sheet.
        sheet.fillBox(left, 0, 40, 26, Rgba{60, 140, 220, 255});
        sheet.drawLabel("UP", left, 0, 40, 26, 2, Rgba{255, 255, 255, 255});
        sheet.fillBox(left, 30, 40, 26, Rgba{220, 120, 60, 255});
        sheet.drawLabel("DN", left, 30, 40, 26, 2, Rgba{255, 255, 255, 255});
        const int screenX = 38 + 100 * i;
        entries.push_back({std::string("cheat_menu/up_") + names[i] + ".png", left, left + 40, 0, 26, screenX, 168});
        entries.push_back({std::string("cheat_menu/down_") + names[i] + ".png", left, left + 40, 30, 56, screenX, 112});
    }

    // Go: its entry puts it at (130, 90); the menu moves it by (50, -50) to (180, 40).
    sheet.fillBox(330, 70, 64, 30, Rgba{40, 170, 70, 255});
    sheet.drawLabel("GO", 330, 70, 64, 30, 2, Rgba{255, 255, 255, 255});
    entries.push_back({"cheat_menu/sel_go.png", 330, 394, 70, 100, 130, 90});
    sheet.fillBox(400, 70, 90, 30, Rgba{200, 150, 30, 255});
    sheet.drawLabel("JOKE GO", 400, 70, 90, 30, 2, Rgba{255, 255, 255, 255});
    entries.push_back({"cheat_menu/joke_go.png", 400, 490, 70, 100, 224, 6});

    // The check box, its mark and its label.
    sheet.fillBox(330, 110, 26, 26, ink);
    sheet.fillBox(332, 112, 22, 22, Rgba{255, 255, 255, 255});
    entries.push_back({"cheat_menu/disable_box.png", 330, 356, 110, 136, 16, 40});
    sheet.fillBox(362, 110, 26, 26, Rgba{0, 0, 0, 0});
    sheet.fillBox(367, 115, 16, 16, Rgba{200, 30, 30, 255});
    entries.push_back({"cheat_menu/disable_box_inner.png", 362, 388, 110, 136, 16, 40});
    sheet.drawLabel("NO LEVELLING", 330, 140, 120, 20, 1, ink);
    entries.push_back({"cheat_menu/disable_text.png", 330, 450, 140, 160, 46, 43});

    bool ok = sheet.writePng(title + "images/cheat_menu_sheet.png");
    ok = sheet_writer::writeFile(title + "metadata/cheat_menu.tex",
                                 sheet_writer::texBlock("cheat_menu_sheet.png", entries)) &&
         ok;
    return ContentWriters::writeCharacterDirectory(title + "metadata/cheat_menu.chr", {}) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_devmenu_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    box_models::makeFolders(title + "metadata");
    box_models::makeFolders(title + "images");
    bool ok = writeCheatMenuSheet(title);
    ok = copyFile(title + "varrow/toys/rope.VR2", title + "varrow/toy_rope.VR2") && ok;
    return ok ? 0 : 1;
}
