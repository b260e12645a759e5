// Reads arbitrary bytes as a trick shape file, builds each line's dots when the line
// is small, and feeds every line scripted strokes: from each end, from the middle,
// far off the line, and touches on lines that do not exist.

#include "FuzzScratch.h"

#include "Windows/Task.h"

#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Texture.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Lines with more points than this get no dots (one sprite per point).
const size_t MAX_DOTTED_POINTS = 512;
// Drags per scripted stroke.
const size_t MAX_DRAGS = 64;

std::string scratchPath()
{
    return FuzzScratch::folder() + "shape.task";
}

Tolvane::SceneManager& scene()
{
    static Tolvane::SceneManager manager(TOLVANE_BUILD_DIR "/SampleTitle/");
    // Its cache holds a texture only while someone does: the dot images (the title's
    // "task" folder) are held here, so that they are decoded once, not for every input.
    static const std::vector<Tolvane::TexturePtr> held = [] {
        std::vector<Tolvane::TexturePtr> images;
        for (const auto& entry : std::filesystem::directory_iterator(manager.getTitleFolder() + "images/task")) {
            if (Tolvane::TexturePtr texture = manager.getTexture("task/" + entry.path().filename().string())) {
                texture->convertTo(Tolvane::PixelFormat::RGBA4444);
                images.push_back(texture);
            }
        }
        return images;
    }();
    return manager;
}

// Press at `from`, drag through up to MAX_DRAGS of the points between, release at `to`.
void stroke(Tolvane::Task& task, int line, int from, int to)
{
    const std::vector<Tolvane::Vector2<tFixed>>& points = task._lines[line]._points;
    task.newAnswer();
    task.verifyTouch(line, Tolvane::TOUCH_PRESS, points[from]);
    int span = to - from;
    int count = span < 0 ? -span : span;
    int stride = count / static_cast<int>(MAX_DRAGS) + 1;
    for (int i = stride; i <= count; i += stride) {
        const Tolvane::Vector2<tFixed>& p = points[from + (span < 0 ? -i : i)];
        bool early = task.isAtEndPoint(line, p, false) && task._lines[line].isComplete();
        task.verifyTouch(line, early ? Tolvane::TOUCH_RELEASE : Tolvane::TOUCH_DRAG, p);
        task.showBlackDotsOnLine(line);
    }
    task.verifyTouch(line, Tolvane::TOUCH_RELEASE, points[to]);
    task.showBlackDotsOnLine(line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    Tolvane::Task task(scratchPath());
    boost::shared_ptr<Tolvane::Node> root(new Tolvane::Node());
    for (Tolvane::TaskLine& line : task._lines) {
        if (line._points.size() <= MAX_DOTTED_POINTS) {
            line.addDebugDots(scene(), root, 240);
            line.addBlackDots(scene(), root, 240);
            line.toggleDebugDots(false);
            line.initGuideDots(scene());
        }
    }
    const Tolvane::Vector2<tFixed> far(tFixed(-500), tFixed(900));
    for (int line = 0; line < static_cast<int>(task._lines.size()); ++line) {
        if (!task.isTraceable(line)) {
            task.newAnswer();
            task.verifyTouch(line, Tolvane::TOUCH_PRESS, far);
            task.isAtEndPoint(line, far, false);
            task.showBlackDotsOnLine(line);
            continue;
        }
        int last = static_cast<int>(task._lines[line]._points.size()) - 1;
        stroke(task, line, 0, last);
        stroke(task, line, last, 0);
        stroke(task, line, last / 2, last);
        task.newAnswer();
        task.verifyTouch(line, Tolvane::TOUCH_PRESS, task._lines[line]._points[0]);
        task.verifyTouch(line, Tolvane::TOUCH_DRAG, far);
        task.verifyTouch(line, Tolvane::TOUCH_DRAG, far);
    }
    int lines = static_cast<int>(task._lines.size());
    for (int line : {-1, lines}) {
        task.newAnswer();
        task.verifyTouch(line, Tolvane::TOUCH_PRESS, far);
        task.isAtEndPoint(line, far, false);
        task.showBlackDotsOnLine(line);
    }
    std::remove(scratchPath().c_str());
    return 0;
}
