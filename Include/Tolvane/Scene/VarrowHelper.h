#ifndef TOLVANE_VARROWHELPER_H
#define TOLVANE_VARROWHELPER_H

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/VarrowFileDeleter.h>

#include <Varrow/VarrowRecords.h>

#include <string>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class Node;

// Model files held through reference-counted pointers, and static scenes built from them.
// No cache: every open reads the file again.
namespace varrow_helper {

// Reads the whole file at titleFolder + name, then at name as given; an absolute name is
// only tried as given.  Empty when neither can be read, and for a name with a ".."
// segment.
boost::shared_ptr<varrow_file> openSceneFile(const std::string& titleFolder, const std::string& name);

// The same under the title folder.  Defined here so that the scene library itself does
// not depend on the framework's System.
inline boost::shared_ptr<varrow_file> openSceneFile(const std::string& name)
{
    return openSceneFile(System::getPath(), name);
}

// The file's root record; null for an empty pointer or a file without one.
varrow_file_info* getFileInfo(boost::shared_ptr<varrow_file> file);

// One DeformingMesh per model of the file, in file order, under a new node; all share
// the file.  A file that cannot be read gives a node without children.
boost::shared_ptr<Node> loadStaticScene(boost::shared_ptr<varrow_file> file);
inline boost::shared_ptr<Node> loadStaticScene(const std::string& name)
{
    return loadStaticScene(openSceneFile(name));
}

// True for a name with no ".." segment (either slash separates segments).
bool isSafeSceneName(const std::string& name);

// True for a name read from data that may reach the loaders: not empty, relative,
// and with no ".." segment.
inline bool isSafeDataName(const std::string& name)
{
    return !name.empty() && name[0] != '/' && isSafeSceneName(name);
}

} // namespace varrow_helper

} // namespace Tolvane

#endif
