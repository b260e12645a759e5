// Writes the dog park's content into a title folder:
//   varrow/park/park_environment.VR2           the lawn, the far wall in the park's
//                                              colour and the "DOG PARK" sign on it
//   varrow/park/park_environment_exitsign.VR2  the exit sign, right of the puppies
//   images/textures/park_*.png                 their textures
//
// Usage: make_park_content TITLE_FOLDER
//
// The park is seen from its camera (eye (-55, -279, 75) looking along +y, a little
// down): the ball lies at (-50, -120) near the bottom of the screen, the puppies
// wander around (-50, 5), the wall runs across y = 420 and fills the upper half of
// the screen; the exit sign stands at (90..130, 100), near the screen point (284, 150).
// The "DOG PARK" sign on the wall spans about the screen's columns 90-230 and rows
// 30-70, left of the whistle, its letters about 18 pixels high.

#include "placeholder_parts.h"
#include "screen_colours.h"

#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;
using placeholder_parts::corner;
using placeholder_parts::makeFolders;
using placeholder_parts::mapped;
using placeholder_parts::quad;
using placeholder_parts::rgb;


bool writeModel(const std::vector<varrow_writer::skinned_model>& models, const std::string& path)
{
    return placeholder_parts::writeModels(models, path, "make_park_content");
}

bool writePark(const std::string& title)
{
    const std::string textures = title + "images/textures/";
    bool ok = PlaceholderImage(8, 8, rgb(PARK_SCREEN)).writePng(textures + "park_wall.png");
    ok = PlaceholderImage(8, 8, rgb(PARK_GROUND)).writePng(textures + "park_lawn.png") && ok;
    PlaceholderImage sign(256, 64, Rgba{250, 240, 210, 255});
    placeholder_parts::ring(sign, 0, 0, 256, 64, 4, Rgba{40, 80, 30, 255});
    sign.drawLabel("DOG PARK", 16, 8, 224, 48, 4, Rgba{40, 80, 30, 255});
    ok = sign.writePng(textures + "park_sign.png") && ok;
    PlaceholderImage exit(64, 64, rgb(PARK_SIGN));
    placeholder_parts::ring(exit, 0, 0, 64, 64, 4, Rgba{90, 20, 10, 255});
    exit.drawLabel("EXIT", 0, 0, 64, 64, 2, Rgba{250, 240, 210, 255});
    ok = exit.writePng(textures + "park_exit.png") && ok;

    const varrow_writer::skinned_model lawn = quad("park_lawn", "C:\\art\\park\\park_lawn.png",
                                                   {corner(-700, -300, 0, 0, 0, 1), corner(600, -300, 0, 0, 0, 1),
                                                    corner(600, 420, 0, 0, 0, 1), corner(-700, 420, 0, 0, 0, 1)});
    const varrow_writer::skinned_model wall = quad("park_wall", "C:\\art\\park\\park_wall.png",
                                                   {corner(-800, 420, -20, 0, -1, 0), corner(700, 420, -20, 0, -1, 0),
                                                    corner(700, 420, 500, 0, -1, 0), corner(-800, 420, 500, 0, -1, 0)});
    const varrow_writer::skinned_model sign3d = quad("park_sign", "C:\\art\\park\\park_sign.png",
                                                     {mapped(-220, 418, 120, 0, 1), mapped(110, 418, 120, 1, 1),
                                                      mapped(110, 418, 220, 1, 0), mapped(-220, 418, 220, 0, 0)});
    ok = writeModel({lawn, wall, sign3d}, title + "varrow/park/park_environment.VR2") && ok;

    const varrow_writer::skinned_model exit3d = quad("park_exitsign", "C:\\art\\park\\park_exit.png",
                                                     {mapped(90, 100, 0, 0, 1), mapped(130, 100, 0, 1, 1),
                                                      mapped(130, 100, 40, 1, 0), mapped(90, 100, 40, 0, 0)});
    return writeModel({exit3d}, title + "varrow/park/park_environment_exitsign.VR2") && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_park_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    makeFolders(title + "images/textures/");
    makeFolders(title + "varrow/park/");
    if (!writePark(title)) {
        std::fprintf(stderr, "make_park_content: could not write into %s\n", title.c_str());
        return 1;
    }
    return 0;
}
