#ifndef TESTS_UI_UITESTKIT_H
#define TESTS_UI_UITESTKIT_H

#include <Tolvane/Scene/BoundingRectangle.h>
#include "TitleFolder.h"
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIManager.h>

#include <CSystemData.h>
#include <KavoInputTypes.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace UITest {

using namespace Tolvane;

// The title folder of this test program (with "audio/" in it), made once; every call
// points the title at it again, as another fixture of the program may have moved it.
inline const std::string& titleFolder()
{
    // Removed with everything in it when the program ends.
    struct Folder {
        Folder()
        {
            char name[] = "/tmp/tolvane-ui-XXXXXX";
            path = std::string(mkdtemp(name)) + "/";
            std::system(("mkdir -p '" + path + "audio'").c_str());
        }
        ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
        std::string path;
    };
    static Folder folder;
    useTitleFolder(folder.path);
    return folder.path;
}

// A 16-bit mono PCM WAV of `msecs` milliseconds of silence.
inline void writeWav(const std::string& path, uint32_t msecs)
{
    const uint32_t rate = 8000, frames = rate * msecs / 1000, bytes = frames * 2;
    std::string s = "RIFF";
    auto put32 = [&s](uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&s](uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    put32(36 + bytes);
    s += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    s += "data";
    put32(bytes);
    s.append(bytes, '\0');
    std::ofstream(path, std::ios::binary) << s;
}

// A sprite of w x h pixels with no texture, centred on its origin.
inline SpritePtr sprite(int w, int h)
{
    SpriteInfo info;
    info.halfWidth = tFixed::fromRaw(w * 32768);
    info.halfHeight = tFixed::fromRaw(h * 32768);
    return SpritePtr(new Sprite(info, TexturePtr()));
}

inline Vector3<tFixed> at(int x, int y, int z = 0)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(z));
}

// Logs widget events as text: "press A 10,20", "release A -1,-1", "roll A ..",
// "hi A", "unhi A", "check A 1", "active A 0", "move S 0.50".
class EventLog {
public:
    void watch(UIBase& widget, const std::string& name)
    {
        names.push_back({&widget, name});
        widget.pressEvent.add(this, &EventLog::onPress);
        widget.releaseEvent.add(this, &EventLog::onRelease);
        widget.rolloffEvent.add(this, &EventLog::onRolloff);
        auto* d = new HighlightDelegate(this, name);
        widget.highlightEvent += d;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    void add(const std::string& line) { lines.push_back(line); }

private:
    struct HighlightDelegate : Event<void, bool>::BaseDelegate {
        HighlightDelegate(EventLog* log, std::string name) : log(log), name(std::move(name)) {}
        void operator()(bool on) override { log->add((on ? "hi " : "unhi ") + name); }
        EventLog* log;
        std::string name;
    };
    std::string nameOf(const UIBase* w) const
    {
        for (const auto& n : names) {
            if (n.first == w) return n.second;
        }
        return "?";
    }
    void log(const char* what, const UIEventArgs& e)
    {
        lines.push_back(std::string(what) + " " + nameOf(e.sender) + " " + std::to_string(e.x) + "," +
                        std::to_string(e.y));
    }
    void onPress(const UIEventArgs& e) { log("press", e); }
    void onRelease(const UIEventArgs& e) { log("release", e); }
    void onRolloff(const UIEventArgs& e) { log("roll", e); }

    std::vector<std::pair<const UIBase*, std::string>> names;
    std::vector<std::string> lines;
};

// A UI scene under a rectangle-bounded root, a camera for picking rays, and the
// manager fed with touch and button records as a game state feeds it.
class Screen {
public:
    Screen() : root(new Node()), camera(new Camera())
    {
        root->worldBound.reset(new BoundingRectangle());
        camera->setPerspectiveFrustum(tFixed(45), 4.0f / 3.0f, tFixed(10), tFixed(1500));
        camera->setLookAt(at(0, -100, 0), at(0, 0, 0), at(0, 0, 1));
        manager.setActiveUIScene(root, false);
    }
    ButtonPtr button(const std::string& name, int x, int y, int z = 0, int w = 40, int h = 20, bool highlight = true)
    {
        ButtonPtr b(new Button(sprite(w, h), sprite(w, h), highlight ? sprite(w + 4, h + 4) : SpritePtr()));
        b->setPosition(at(x, y, z));
        log.watch(*b, name);
        return b;
    }
    void refresh(uint32_t now = 0) { root->update(now); }
    // x from the left, y from the top, as the touch queue reports them.
    void touch(int state, int x, int topY)
    {
        Quendral::Kavo::tTouchData record{};
        record.touchState = static_cast<uint16_t>(state);
        record.x = static_cast<int16_t>(x);
        record.y = static_cast<int16_t>(topY);
        Ray<tFixed> ray;
        camera->createRay(ray, record.x, record.y);
        manager.processTouch(ray, record.touchState);
    }
    // y counted up from the bottom, like the widgets' positions.
    void down(int x, int y) { touch(1, x, 240 - y); }
    void move(int x, int y) { touch(1, x, 240 - y); }
    void up(int x, int y) { touch(0, x, 240 - y); }
    void buttons(uint32_t state)
    {
        Quendral::Kavo::tButtonData2 record{};
        record.buttonState = state;
        manager.processButton(record.buttonState);
    }

    NodePtr root;
    boost::shared_ptr<Camera> camera;
    UIManager manager;
    EventLog log;
};

typedef std::vector<std::string> Lines;

} // namespace UITest

#endif
