#ifndef TESTS_SKINNED_SKINNEDFIXTURES_H
#define TESTS_SKINNED_SKINNEDFIXTURES_H

// A title folder for the whole program (System::getPath keeps the first answer), model
// and clip files written there with the project's writer, and small builders.

#include "PngWriter.h"
#include "TitleFolder.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/DeformMeshController.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <VarrowWriter/SkinnedModel.h>

#include <CSystemData.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace SkinnedTest {

using namespace Tolvane;
using varrow_writer::skinned_bone;
using varrow_writer::skinned_mesh;
using varrow_writer::skinned_model;
using varrow_writer::turn_clip;

inline void makeDirectories(const std::string& path)
{
    for (std::string::size_type i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

inline void writeSolidPng(const std::string& path, unsigned char r, unsigned char g, unsigned char b)
{
    ImageTest::PngSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.rows = {{r, g, b, r, g, b}, {r, g, b, r, g, b}};
    ASSERT_TRUE(ImageTest::writePngFixture(path, spec)) << path;
}

inline std::string& titleFolderPath()
{
    static std::string folder;
    return folder;
}

inline int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

inline void removeTitleFolder()
{
    if (!titleFolderPath().empty()) {
        nftw(titleFolderPath().c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

// The program's title folder (ends in "/"), made once, with a few textures; removed at exit.
// Every call points the title at it again, as another fixture may have moved it.
inline const std::string& titleFolder()
{
    std::string& folder = titleFolderPath();
    if (folder.empty()) {
        char pattern[] = "/tmp/skinned-title-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = std::string(made != nullptr ? made : "/tmp") + "/";
        makeDirectories(folder + "images/textures/art");
        makeDirectories(folder + "varrow");
        writeSolidPng(folder + "images/textures/checker.png", 255, 0, 255);
        writeSolidPng(folder + "images/textures/skin.png", 255, 0, 0);
        writeSolidPng(folder + "images/textures/art/skin.png", 0, 255, 0);
        writeSolidPng(folder + "images/textures/second.png", 0, 0, 255);
        std::atexit(removeTitleFolder);
    }
    useTitleFolder(folder);
    return folder;
}

// Writes a model file under the title folder ("varrow/" + name) and returns its relative name.
inline std::string writeModels(const std::string& name, const std::vector<skinned_model>& models)
{
    const std::string relative = "varrow/" + name;
    std::string error;
    EXPECT_TRUE(
        varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile(models), titleFolder() + relative, {}, &error))
        << error;
    return relative;
}

inline std::string writeClip(const std::string& name, const skinned_model& model, const turn_clip& clip)
{
    const std::string relative = "varrow/" + name;
    std::string error;
    EXPECT_TRUE(
        varrow_writer::WriteFixtureTree(varrow_writer::MakeTurnClip(model, clip), titleFolder() + relative, {}, &error))
        << error;
    return relative;
}

// Bones "b0" … "b<n-1>", all roots at the origin.
inline std::vector<skinned_bone> flatBones(int count)
{
    std::vector<skinned_bone> bones(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        bones[static_cast<std::size_t>(i)].Name = "b" + std::to_string(i);
    }
    return bones;
}

inline std::vector<std::string> boneNames(int first, int count)
{
    std::vector<std::string> names;
    for (int i = first; i < first + count; ++i) {
        names.push_back("b" + std::to_string(i));
    }
    return names;
}

inline skinned_mesh meshOf(const std::vector<std::string>& bones, int vertices)
{
    skinned_mesh m;
    m.Bones = bones;
    m.VertexCount = vertices;
    return m;
}

inline bool isIdentity(const Matrix<tFixed>& m, int32_t tolerance = 2)
{
    for (unsigned i = 0; i < 16; ++i) {
        const int32_t expected = (i % 5) == 0 ? 65536 : 0;
        if (std::abs(m.getElementRef(i).raw() - expected) > tolerance) {
            return false;
        }
    }
    return true;
}

// A texture manager on the title folder that model textures load through.
class TextureScope {
public:
    TextureScope() : manager(titleFolder()) { DeformingMesh::textureManager = &manager; }
    ~TextureScope() { DeformingMesh::textureManager = nullptr; }
    TextureManager manager;
};

} // namespace SkinnedTest

#endif
