/*
 * Gives the image tests a Color shorthand built from ints, the temporary-file helpers, and
 * FakeRenderer. FakeRenderer::bind adds one binding record to a resource, with its release method
 * pointing back at FakeRenderer::release, which counts the call and removes that record. The
 * identifiers it hands out stay owned by the FakeRenderer until it is destroyed.
 */
#ifndef TESTS_IMAGES_IMAGETESTUTIL_H
#define TESTS_IMAGES_IMAGETESTUTIL_H

#include "TempFiles.h"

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
    // Each argument is cast straight to unsigned char, so ints outside 0..255 wrap modulo 256 (320
    // becomes 64) instead of clamping.
    return Color(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
                 static_cast<unsigned char>(a));
}

using TestFiles::readFile;
using TestFiles::TempDir;
using TestFiles::writeFile;

// Stands in for a renderer: its records in a resource's binding list release
// through it and count the calls.
class FakeRenderer {
public:
    typedef Tolvane::Binding<Tolvane::GraphicsRenderer> Bind;
    int releases = 0;
    std::vector<Tolvane::ResourceIdentifier*> owned;

    ~FakeRenderer()
    {
        for (auto* id : owned) {
            // Identifiers are freed only here, not in release, so a released record's identifier
            // stays valid while the renderer lives.
            delete id;
        }
    }

    void bind(Bind& resource)
    {
        auto* id = new Tolvane::ResourceIdentifier;
        // Names count 1, 2, 3 in bind order, taken from the size of owned before the push.
        id->objectName = static_cast<uint32_t>(owned.size() + 1);
        owned.push_back(id);
        Bind::BindingInformation info;
        info.renderer = reinterpret_cast<Tolvane::GraphicsRenderer*>(this);
        info.releaseMethod = reinterpret_cast<Bind::ReleaseMethod>(&FakeRenderer::release);
        info.identifier = id;
        resource.bindings.push_back(info);
    }

    // As a renderer's release: remove own record by moving the last one in.
    void release(Bind* b)
    {
        // The count goes up even when no record of this renderer is found.
        ++releases;
        auto& list = b->bindings;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].renderer == reinterpret_cast<Tolvane::GraphicsRenderer*>(this)) {
                // Swap-with-last removal does not keep the order of the other records, and only
                // the first match goes.
                list[i] = list.back();
                list.pop_back();
                return;
            }
        }
    }
};

} // namespace ImageTest

#endif
