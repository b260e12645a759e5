/*
 * Makes a node face its camera. The camera is held weakly and locked on each update, and a
 * lighting state with lighting off is attached at construction.
 */
#include <Tolvane/Scene/Billboard.h>

#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Mathematics/SafeMath.h>

namespace Tolvane {

Billboard::Billboard(boost::shared_ptr<Camera> camera) : camera(camera)
{
    LightingStatePtr lighting(new LightingState());
    lighting->setLightingEnabled(false);
    attachedStates.push_back(lighting);
}

Billboard::~Billboard() = default;

void Billboard::setCamera(boost::shared_ptr<Camera> newCamera)
{
    camera = newCamera;
}

void Billboard::updateWorld(unsigned int now)
{
    boost::shared_ptr<Camera> viewer = camera.lock();
    if (viewer) {
        Vector3<tFixed> eye, target, up;
        viewer->getLookAt(eye, target, up);
        // d points from the node toward the eye. Crossing up with d and then d with that result
        // gives x and y axes perpendicular to d.
        Vector3<tFixed> d = eye - worldTransform.translation;
        SafeMath::safeNormalize(d);
        const Vector3<tFixed> xAxis = up.cross(d);
        const Vector3<tFixed> yAxis = d.cross(xAxis);

        // The position is the local translation plus the parent's world translation; any rotation
        // or scale on the parent is not applied to it.
        Vector3<tFixed> position = localTransform.translation;
        if (parent != nullptr) {
            position += parent->worldTransform.translation;
        }

        // Element 4c + r is row r of column c, so the three axes become the columns, elements 12
        // to 14 hold the translation and element 15 is 1.
        Matrix<tFixed> m; // all zero
        const Vector3<tFixed>* columns[3] = {&xAxis, &yAxis, &d};
        for (unsigned c = 0; c < 3; ++c) {
            for (unsigned r = 0; r < 3; ++r) {
                m.getElementRef(4 * c + r) = (*columns[c])[r];
            }
        }
        for (unsigned r = 0; r < 3; ++r) {
            m.getElementRef(12 + r) = position[r];
        }
        m.getElementRef(15) = tFixed(1);

        worldTransform.setPosition(position);
        worldTransform.setMatrix(m);
        // The children are recomputed from the new matrix; this node keeps it.
        setWorldCurrent(false);
        setTransformCurrent(true);
    }
    // Runs even without a live camera, so the children are still updated.
    Node::updateWorld(now);
}

} // namespace Tolvane
