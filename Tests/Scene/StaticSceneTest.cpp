// Model files opened through the scene helpers, and static scenes built from them.

#include "SkinnedFixtures.h"

#include <Tolvane/Scene/Node.h>

#include <Varrow/Varrow.h>

#include <unistd.h>

using namespace SkinnedTest;

namespace {

// One model with a single bone and one mesh bound to bone "b0", holding the given number of
// vertices.
skinned_model smallModel(const std::string& name, int vertices)
{
    skinned_model m;
    m.Name = name;
    m.Bones = flatBones(1);
    m.Meshes = {meshOf({"b0"}, vertices)};
    return m;
}

// Returns the child at slot as a DeformingMesh through typeCast.
DeformingMesh* meshAt(const NodePtr& node, int slot)
{
    return typeCast<DeformingMesh>(node->getChild(slot).get());
}

} // namespace

TEST(StaticScene, EveryModelBecomesAChildSharingOneFileFreedOnce)
{
    const std::string path =
        writeModels("room.VR2", {smallModel("Floor", 4), smallModel("Table", 5), smallModel("Lamp", 6)});
    // Live allocations of the model-file runtime before loading, so the test can tell when the
    // loaded file is released.
    const std::size_t before = varrow::GetLiveAllocationCount();

    NodePtr room = varrow_helper::loadStaticScene(path);
    ASSERT_EQ(3, room->getQuantity());
    const char* names[3] = {"Floor", "Table", "Lamp"};
    for (int i = 0; i < 3; ++i) {
        DeformingMesh* mesh = meshAt(room, i);
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(names[i], mesh->name);
        EXPECT_EQ(4 + i, mesh->vertexBuffer->vertexCount);
        // All three meshes point to the same loaded file.
        EXPECT_EQ(meshAt(room, 0)->file, mesh->file);
        EXPECT_EQ(0, mesh->getControllerQuantity());
        EXPECT_EQ(0, mesh->vertexBuffer->paletteMatrixCount) << "drawn in the stored pose";
    }
    // A use count of 3 means the returned node keeps no reference to the file of its own.
    EXPECT_EQ(3, meshAt(room, 0)->file.use_count()) << "the meshes alone hold the file";
    EXPECT_TRUE(room->localTransform.isIdentity);
    EXPECT_EQ("", room->name);

    // The file lives while any mesh holds it and is freed with the last one.
    SpatialPtr lamp = room->getChild(2);
    // Dropping the room leaves the lamp alive, so the file's allocations stay above the baseline.
    room.reset();
    EXPECT_GT(varrow::GetLiveAllocationCount(), before);
    const std::size_t withLamp = varrow::GetLiveAllocationCount();
    boost::shared_ptr<varrow_file> file = static_cast<DeformingMesh*>(lamp.get())->file;
    // The two holders are the lamp and this copy.
    EXPECT_EQ(2, file.use_count());
    file.reset();
    lamp.reset();
    EXPECT_LT(varrow::GetLiveAllocationCount(), withLamp);
    // Once the last holder goes, the runtime is back at its baseline count.
    EXPECT_EQ(before, varrow::GetLiveAllocationCount());
}

TEST(StaticScene, DuplicateAndEmptyNamesAndEmptyFiles)
{
    NodePtr node = varrow_helper::loadStaticScene(
        writeModels("twins.VR2", {smallModel("Twin", 3), smallModel("Twin", 7), smallModel("", 5)}));
    ASSERT_EQ(3, node->getQuantity());
    EXPECT_EQ(3, meshAt(node, 0)->vertexBuffer->vertexCount);
    // Only the first model with a given name is built, so both "Twin" children have 3 vertices.
    // The empty name also resolves to that first model.
    EXPECT_EQ(3, meshAt(node, 1)->vertexBuffer->vertexCount) << "the first model of that name";
    EXPECT_EQ(3, meshAt(node, 2)->vertexBuffer->vertexCount) << "an empty name builds the first model";

    // An empty model file and a missing path both give a node with no children rather than a null
    // node.
    EXPECT_EQ(0, varrow_helper::loadStaticScene(writeModels("empty.VR2", {}))->getQuantity());
    EXPECT_EQ(0, varrow_helper::loadStaticScene("varrow/nowhere.VR2")->getQuantity());
    EXPECT_EQ(nullptr, varrow_helper::getFileInfo(boost::shared_ptr<varrow_file>()));
}

TEST(StaticScene, OpenSceneFileLooksUnderTheTitleFolderFirst)
{
    // writeModels returns a name relative to the title folder.
    const std::string relative = writeModels("place.VR2", {smallModel("FromTitle", 3)});

    // The same relative name in the working folder holds another model.
    char pattern[] = "/tmp/skinned-cwd-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string cwd = pattern;
    makeDirectories(cwd + "/varrow");
    ASSERT_TRUE(varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile({smallModel("FromCwd", 3)}),
                                                cwd + "/" + relative));
    // The working folder is restored before any ASSERT on the results, so a failing check cannot
    // leave later tests running in the temporary folder.
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    ASSERT_EQ(0, chdir(cwd.c_str()));
    boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile(relative);
    boost::shared_ptr<varrow_file> onlyHere = varrow_helper::openSceneFile("./" + relative);
    ASSERT_EQ(0, chdir(previous));

    ASSERT_TRUE(file);
    // The relative name resolves under the title folder first, so the title's model wins over the
    // working folder's copy.
    EXPECT_STREQ("FromTitle", varrow_helper::getFileInfo(file)->Models[0]->Name);
    ASSERT_TRUE(onlyHere) << "found by the second attempt";

    // An absolute name is read as given.
    boost::shared_ptr<varrow_file> absolute = varrow_helper::openSceneFile(cwd + "/" + relative);
    ASSERT_TRUE(absolute);
    EXPECT_STREQ("FromCwd", varrow_helper::getFileInfo(absolute)->Models[0]->Name);
    // Each open reads the file again, so two opens give different objects.
    EXPECT_NE(file.get(), varrow_helper::openSceneFile(relative).get()) << "no cache";
    // Removes the working-folder copy and both temporary folders.
    std::remove((cwd + "/" + relative).c_str());
    rmdir((cwd + "/varrow").c_str());
    rmdir(cwd.c_str());
}

TEST(StaticScene, NamesWithDotDotSegmentsAreRefused)
{
    writeModels("inside.VR2", {smallModel("Inside", 3)});
    EXPECT_TRUE(varrow_helper::openSceneFile("varrow/inside.VR2"));
    // A ".." segment is refused with either separator, whether it comes first or stands alone, and
    // the empty name is refused too.
    for (const char* name : {"varrow/../varrow/inside.VR2", "varrow\\..\\varrow\\inside.VR2", "../x.VR2", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(varrow_helper::openSceneFile(name));
    }
    // Putting the title folder in front does not get a ".." segment accepted.
    EXPECT_FALSE(varrow_helper::openSceneFile(titleFolder() + "varrow/../varrow/inside.VR2"));
    EXPECT_TRUE(varrow_helper::openSceneFile("varrow/..inside/../inside.VR2") == nullptr);
    // Dots inside a segment, as in "..x" and "y...VR2", do not make a ".." segment, so these names
    // pass.
    EXPECT_TRUE(varrow_helper::isSafeSceneName("varrow/..x/y...VR2"));
    // Names from data must also be relative and not empty.
    EXPECT_TRUE(varrow_helper::isSafeDataName("varrow/..x/y...VR2"));
    // Data names are refused when empty, absolute, or holding a ".." segment with either
    // separator.
    for (const char* name : {"", "/varrow/x.VR2", "varrow\\..\\x.VR2", ".."}) {
        EXPECT_FALSE(varrow_helper::isSafeDataName(name)) << name;
    }
}
