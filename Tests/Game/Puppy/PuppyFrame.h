#ifndef SNORVEL_TESTS_PUPPYFRAME_H
#define SNORVEL_TESTS_PUPPYFRAME_H

// One or more sample-title puppies idling under a root node: the frame the allocation
// test and the benchmark measure (brains, three animation stacks each, palettes and
// attachment nodes).  Needs the sample title (build/SampleTitle).

#include "Behaviour/PuppyAIController.h"
#include "TitleFolder.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"

#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/SceneManager.h>

#include <CSystemData.h>

#include <string>
#include <vector>

namespace PuppyFrame {

using namespace Tolvane;

inline std::string sampleTitle()
{
    return TOLVANE_BUILD_DIR "/SampleTitle/";
}

struct Frame {
    explicit Frame(int count) : scenes(sampleTitle()), root(new Node())
    {
        useTitleFolder(sampleTitle());
        DeformingMesh::textureManager = &scenes;
        const char* const ears[3] = {"varrow/husky/ears_tipped.VR2", "varrow/husky/ears_long.VR2",
                                     "varrow/husky/ears_floppy.VR2"};
        for (int i = 0; i < count; ++i) {
            PuppyData look;
            look.body = "varrow/husky/long_nose.VR2";
            look.ears = ears[i % 3];
            look.tail = "varrow/husky/tail_med.VR2";
            PuppyPtr puppy(new Puppy(nullptr, scenes, boost::shared_ptr<Camera>(), look, true, nullptr));
            puppy->setPosition(tFixed(70 * i), tFixed(0), tFixed(0));
            // Something to carry on the toy node.
            if (puppy->toyNode) {
                puppy->toyNode->addChild(NodePtr(new Node()));
            }
            // The steady frame plays the base idle only: no random idles in between.
            puppy->aiController->randomIdlesEnabled = false;
            root->addChild(puppy);
            puppies.push_back(puppy);
        }
    }
    ~Frame() { DeformingMesh::textureManager = nullptr; }

    // One frame of 16 ms.
    void step()
    {
        now += 16;
        root->update(now);
    }

    SceneManager scenes;
    NodePtr root;
    std::vector<PuppyPtr> puppies;
    uint32_t now = 1000;
};

} // namespace PuppyFrame

#endif
