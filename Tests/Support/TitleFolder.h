#ifndef TOLVANE_TESTS_TITLE_FOLDER_H
#define TOLVANE_TESTS_TITLE_FOLDER_H

#include <CSystemData.h>
#include <Tolvane/Foundation/System.h>

#include <string>

// Points the platform and the engine's cached title folder at `folder`, so that a test
// sees its own title whatever an earlier test in the same program used.
inline void useTitleFolder(const std::string& folder)
{
    CSystemData::Instance()->SetCurrentTitlePath(folder);
    Tolvane::System::resetPath();
}

#endif
