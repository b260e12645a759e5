#ifndef TESTS_IMAGES_IMAGETESTUTIL_H
#define TESTS_IMAGES_IMAGETESTUTIL_H

#include <Tolvane/Graphics/Binding.h>
#include <Tolvane/Scene/Texture.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ImageTest {

typedef Tolvane::Texture::Color Color;

inline Color rgba(int r, int g, int b, int a)
{
    // Each int is narrowed to unsigned char, so values outside 0..255 wrap modulo 256 (256 becomes
    // 0, -1 becomes 255).
    return Color(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                 static_cast<unsigned char>(b), static_cast<unsigned char>(a));
}

// A folder under /tmp removed with everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/tolvane-images-XXXXXX";
        // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder; the trailing
        // slash added next lets operator/ and mkdir join names by plain concatenation.
        path = mkdtemp(name);
        path += "/";
    }
    // Removes the folder and everything written under it, including subfolders made with mkdir.
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string operator/(const std::string& name) const { return path + name; }
    std::string mkdir(const std::string& name) const
    {
        std::string p = path + name;
        // mkdir -p also creates any missing parents and does not fail on an existing folder; the
        // returned path ends in "/" so it can be joined like path.
        std::system(("mkdir -p '" + p + "'").c_str());
        return p + "/";
    }
    std::string path;
};

inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads to end of stream; a file that cannot be opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Stands in for a renderer: its records in a resource's binding list release
// through it and count the calls.
class FakeRenderer {
public:
    typedef Tolvane::Binding<Tolvane::GraphicsRenderer> Bind;
    // Counts every call to release, whether or not a record of this renderer was found.
    int releases = 0;
    // Every identifier handed out by bind, freed together when the renderer goes.
    std::vector<Tolvane::ResourceIdentifier*> owned;

    ~FakeRenderer()
    {
        for (auto* id : owned) {
            delete id;
        }
    }

    void bind(Bind& resource)
    {
        auto* id = new Tolvane::ResourceIdentifier;
        // Names run 1, 2, 3 in bind order: the first bind sees an empty list and gets 0 + 1.
        id->objectName = static_cast<uint32_t>(owned.size() + 1);
        owned.push_back(id);
        Bind::BindingInformation info;
        // The binding keeps this object as its renderer and calls release back through the member
        // pointer cast to the binding's release signature.
        info.renderer = reinterpret_cast<Tolvane::GraphicsRenderer*>(this);
        info.releaseMethod = reinterpret_cast<Bind::ReleaseMethod>(&FakeRenderer::release);
        info.identifier = id;
        resource.bindings.push_back(info);
    }

    // As a renderer's release: remove own record by moving the last one in.
    void release(Bind* b)
    {
        ++releases;
        auto& list = b->bindings;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].renderer == reinterpret_cast<Tolvane::GraphicsRenderer*>(this)) {
                // Moves the last record into the found slot, so the order of other records is not
                // kept: [A, B, C] with A ours becomes [C, B]. Only the first matching record goes
                // per call.
                list[i] = list.back();
                list.pop_back();
                return;
            }
        }
    }
};

} // namespace ImageTest

#endif
