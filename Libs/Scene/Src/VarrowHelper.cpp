/*
 * Opens varrow scene files by name and wraps them in shared pointers that free them through
 * VarrowFileDeleter. From an opened file it builds a Node holding one DeformingMesh per model.
 * Names must pass isSafeSceneName, and every mesh is given the same file pointer.
 */
#include <Tolvane/Scene/VarrowHelper.h>

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>

#include <Varrow/Varrow.h>

namespace Tolvane {

namespace varrow_helper {

bool isSafeSceneName(const std::string& name)
{
    // Splits on both slash kinds and rejects any component that is exactly "..": "a/../b" fails,
    // "a..b" passes. Looping while start <= size also checks the empty piece after a trailing
    // separator.
    std::string::size_type start = 0;
    while (start <= name.size()) {
        std::string::size_type end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (end - start == 2 && name.compare(start, 2, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

boost::shared_ptr<varrow_file> openSceneFile(const std::string& titleFolder, const std::string& name)
{
    if (name.empty() || !isSafeSceneName(name)) {
        Debug::assertion(false, "Failed to read varrow file " + name);
        return boost::shared_ptr<varrow_file>();
    }
    varrow_file* file = nullptr;
    // A relative name is tried under titleFolder first, then as given; an absolute one is tried
    // only as given.
    if (name[0] != '/') {
        const std::string underTitle = titleFolder + name;
        file = VarrowReadEntireFile(underTitle.c_str());
    }
    if (file == nullptr) {
        file = VarrowReadEntireFile(name.c_str());
    }
    if (file == nullptr) {
        Debug::assertion(false, "Failed to read varrow file " + name);
        return boost::shared_ptr<varrow_file>();
    }
    return boost::shared_ptr<varrow_file>(file, VarrowFileDeleter());
}

varrow_file_info* getFileInfo(boost::shared_ptr<varrow_file> file)
{
    // A null file and a file without info both assert and give null.
    varrow_file_info* info = file ? VarrowGetFileInfo(file.get()) : nullptr;
    if (info == nullptr) {
        Debug::assertion(false, "Failed to get varrow file info");
    }
    return info;
}

boost::shared_ptr<Node> loadStaticScene(boost::shared_ptr<varrow_file> file)
{
    boost::shared_ptr<Node> node(new Node());
    varrow_file_info* info = getFileInfo(file);
    if (info == nullptr || info->Models == nullptr) {
        return node;
    }
    for (int32_t i = 0; i < info->ModelCount; ++i) {
        const varrow_model* model = info->Models[i];
        // A null model or null name is passed on as an empty name.
        const char* modelName = (model != nullptr && model->Name != nullptr) ? model->Name : "";
        boost::shared_ptr<DeformingMesh> mesh(new DeformingMesh(file, modelName));
        node->addChild(mesh);
    }
    return node;
}

} // namespace varrow_helper

} // namespace Tolvane
