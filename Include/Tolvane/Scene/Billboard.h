#ifndef TOLVANE_BILLBOARD_H
#define TOLVANE_BILLBOARD_H

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>

#include <boost/weak_ptr.hpp>

namespace Tolvane {

// A node whose children face a camera and are drawn unlit.  Each world update
// builds the world matrix from the direction to the camera's eye (taken from the
// world position of the previous update) and the camera's up vector: x = up × d,
// y = d × x, z = d, not normalised, so the children shrink as the camera looks
// from above.  Only the parent's translation applies, not its rotation or scale.
class Billboard : public Node {
    TOLVANE_RTTI(Billboard, Node)
public:
    // The camera is held weakly.
    explicit Billboard(boost::shared_ptr<Camera> camera);
    ~Billboard() override;

    void setCamera(boost::shared_ptr<Camera> camera);
    void updateWorld(unsigned int now) override;

    boost::weak_ptr<Camera> camera;
};

typedef boost::shared_ptr<Billboard> BillboardPtr;

} // namespace Tolvane

#endif
