#ifndef SNORVEL_TESTS_PUPPYFIXTURE_H
#define SNORVEL_TESTS_PUPPYFIXTURE_H

// Puppies built from the sample title's models (build/SampleTitle), a record of every
// clip file the puppies open, and readers of the three animation stacks.

#include "Puppy/Puppy.h"
#include "TitleFolder.h"
#include "Puppy/PuppyData.h"

#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <CSystemData.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace PuppyTest {

using namespace Tolvane;

const char* const BODY = "varrow/husky/long_nose.VR2";
const char* const EARS = "varrow/husky/ears_tipped.VR2";
const char* const TAIL = "varrow/husky/tail_med.VR2";

inline std::string sampleTitle()
{
    return TOLVANE_BUILD_DIR "/SampleTitle/";
}

// Every clip file a puppy asks for, in order (path and whether it opened).
struct OpenedFile {
    std::string path;
    bool opened;
};

inline std::mutex& openedMutex()
{
    static std::mutex m;
    return m;
}

inline std::vector<OpenedFile>& openedFiles()
{
    static std::vector<OpenedFile> files;
    return files;
}

inline boost::shared_ptr<varrow_file> recordingOpener(const std::string& path)
{
    boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile(path);
    std::lock_guard<std::mutex> lock(openedMutex());
    openedFiles().push_back(OpenedFile{path, static_cast<bool>(file)});
    return file;
}

inline std::vector<std::string> openedPaths()
{
    std::lock_guard<std::mutex> lock(openedMutex());
    std::vector<std::string> paths;
    for (const OpenedFile& f : openedFiles()) {
        paths.push_back(f.path);
    }
    return paths;
}

// The sample title as the title folder, textures from it, empty clip caches and a
// recording opener.
class PuppyFixture : public ::testing::Test {
protected:
    PuppyFixture() : scenes(sampleTitle()) {}

    void SetUp() override
    {
        useTitleFolder(sampleTitle());
        DeformingMesh::textureManager = &scenes;
        Puppy::forgetClipFiles();
        previousOpener = Puppy::clipFileOpener;
        Puppy::clipFileOpener = &recordingOpener;
        std::lock_guard<std::mutex> lock(openedMutex());
        openedFiles().clear();
    }
    void TearDown() override
    {
        Puppy::clipFileOpener = previousOpener;
        Puppy::forgetClipFiles();
        DeformingMesh::textureManager = nullptr;
    }

    static PuppyData look(const std::string& body, const std::string& ears = "", const std::string& tail = "")
    {
        PuppyData data;
        data.body = body;
        data.ears = ears;
        data.tail = tail;
        return data;
    }

    PuppyPtr lookPuppy(const PuppyData& data, bool moodIdles = false, std::vector<PuppyAnimSeqType>* list = nullptr)
    {
        return PuppyPtr(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), data, moodIdles, list));
    }

    // A puppy without a look, then body, ears and tail as given (none loaded when empty).
    PuppyPtr barePuppy(const std::string& body = BODY, const std::string& ears = EARS, const std::string& tail = TAIL)
    {
        PuppyPtr p(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), false, nullptr));
        if (!body.empty()) {
            p->setBody(body);
        }
        if (!ears.empty()) {
            p->setEars(ears);
        }
        if (!tail.empty()) {
            p->setTail(tail);
        }
        return p;
    }

    SceneManager scenes;
    Puppy::ClipFileOpener previousOpener = nullptr;
};

// A stack entry as the test compares it.
struct Entry {
    std::string name;
    int loops;
    int32_t blend; // raw 16.16
    float speed;
    bool operator==(const Entry& o) const
    {
        return name == o.name && loops == o.loops && blend == o.blend && speed == o.speed;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << e.name << ", " << e.loops << ", " << e.blend << ", " << e.speed << "}";
}

// The stack from top to bottom.
inline std::vector<Entry> stackOf(const DeformMeshControllerPtr& controller)
{
    std::vector<Entry> entries;
    if (controller) {
        for (auto it = controller->stack.rbegin(); it != controller->stack.rend(); ++it) {
            entries.push_back(Entry{it->name, it->loops, it->blend.raw(), it->speed});
        }
    }
    return entries;
}

inline std::vector<std::string> clipsOf(const DeformMeshControllerPtr& controller)
{
    std::vector<std::string> names;
    for (const auto& entry : controller->animations) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace PuppyTest

#endif
