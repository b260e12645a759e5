#ifndef TESTS_CHARACTERS_CHARACTERTESTUTIL_H
#define TESTS_CHARACTERS_CHARACTERTESTUTIL_H

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/AnimatedSprite.h>
#include <Tolvane/Scene/AnimationController.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace CharTest {

// A sprite of n frames; any spatial serves as a frame.
inline Tolvane::AnimatedSpritePtr frames(int n)
{
    Tolvane::AnimatedSpritePtr sprite(new Tolvane::AnimatedSprite());
    for (int i = 0; i < n; ++i) {
        sprite->setFrame(Tolvane::SpatialPtr(new Tolvane::Node()), i);
    }
    return sprite;
}

inline std::vector<int> cullModes(const Tolvane::AnimatedSprite& sprite)
{
    std::vector<int> modes;
    for (int i = 0; i < sprite.getFrameCount(); ++i) {
        Tolvane::SpatialPtr f = sprite.getChild(i);
        modes.push_back(f ? int(f->cullMode) : -1);
    }
    return modes;
}

// Plays back a list of values in place of rand() while it lives; past the end it
// repeats the last value.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int> values)
    {
        script() = std::move(values);
        position() = 0;
        previous = Tolvane::Random::setGenerator(&draw);
    }
    ~ScriptedRandom() { Tolvane::Random::setGenerator(previous); }
    static int draws() { return position(); }

private:
    static std::vector<int>& script()
    {
        static std::vector<int> s;
        return s;
    }
    static int& position()
    {
        static int p = 0;
        return p;
    }
    static int draw()
    {
        const std::vector<int>& s = script();
        int i = position()++;
        if (s.empty()) {
            return 0;
        }
        return s[static_cast<std::size_t>(i) < s.size() ? static_cast<std::size_t>(i) : s.size() - 1];
    }
    Tolvane::Random::Generator previous;
};

// A folder under /tmp, removed with its contents.
class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/tolvane-chars-XXXXXX";
        path = mkdtemp(name);
        path += "/";
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string mkdir(const std::string& name) const
    {
        std::system(("mkdir -p '" + path + name + "'").c_str());
        return path + name + "/";
    }
    std::string path;
};

} // namespace CharTest

#endif
