/*
 * Exercises the Camera through gtest: a new camera's defaults, the frustum derived from field of
 * view and aspect ratio, which setters notify an attached listener, the look-at basis and matrix,
 * rays built from screen points, and picking a screen rectangle by touch. A recording listener
 * stands in for the renderer and reads the camera back inside each callback, so its fields show
 * what the camera held when it notified. Screen points are taken on a 320 x 240 surface, as the
 * viewport scaling and the ray expectations show.
 */
#include "../Foundation/MathsHelpers.h"

#include <Tolvane/Mathematics/SafeMath.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Camera.h>

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

using namespace MathsTest;
using namespace Tolvane;

namespace {

// Stands in for the renderer: counts notifications and, like the renderer,
// reads the values back when told.
class RecordingRenderer : public CameraListener {
public:
    // Only a reference is kept, so the camera must outlive the recorder.
    explicit RecordingRenderer(const Camera& camera) : camera(camera) {}

    void onViewportChange() override
    {
        ++viewportChanges;
        tFixed l, r, t, b;
        camera.getViewport(l, r, t, b);
        // Viewport fractions are scaled to 320 x 240 pixels: setViewport(0, 0.5, 1, 0) gives width
        // (0.5 - 0) * 320 = 160 and height (1 - 0) * 240 = 240.
        viewX = (l * tFixed(320)).toInt();
        viewY = (b * tFixed(240)).toInt();
        viewWidth = ((r - l) * tFixed(320)).toInt();
        viewHeight = ((t - b) * tFixed(240)).toInt();
    }
    void onFrustumChange() override
    {
        ++frustumChanges;
        // Near and far are read into locals and dropped; only the four side planes are recorded.
        tFixed n, f;
        camera.getFrustum(left, right, top, bottom, n, f);
    }

    const Camera& camera;
    int viewportChanges = 0;
    int frustumChanges = 0;
    // -1 marks a value never written, since a real viewport yields non-negative pixels.
    int viewX = -1, viewY = -1, viewWidth = -1, viewHeight = -1;
    tFixed left, right, top, bottom;
};

TEST(Camera, NewCamera)
{
    boost::shared_ptr<Camera> camera(new Camera());
    EXPECT_STREQ(camera->getType().getName(), "Tolvane.Camera");
    EXPECT_EQ(Camera::RuntimeType.getParent(), &Object::RuntimeType);
    EXPECT_EQ(camera->getSharedPointer(), camera);
    tFixed l, r, t, b, n, f;
    camera->getViewport(l, r, t, b);
    EXPECT_EQ(l, tFixed(0));
    EXPECT_EQ(r, tFixed(1));
    EXPECT_EQ(t, tFixed(1));
    EXPECT_EQ(b, tFixed(0));
    camera->getFrustum(l, r, t, b, n, f);
    // The OR of the raw values is zero only when all six frustum values are zero.
    EXPECT_EQ(l.raw() | r.raw() | t.raw() | b.raw() | n.raw() | f.raw(), 0);
    V3 eye, target, up;
    camera->getLookAt(eye, target, up);
    EXPECT_EQ(eye, V3());
    EXPECT_EQ(target, V3());
    EXPECT_EQ(up, V3());
    EXPECT_EQ(camera->getRenderer(), nullptr);
    // Unattached setters notify nobody (and do not crash).
    camera->setViewport(tFixed(0), tFixed(1), tFixed(1), tFixed(0));
    camera->setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(1500));
}

TEST(Camera, PerspectiveFrustum)
{
    Camera camera;
    camera.setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(1500));
    tFixed l, r, t, b, n, f;
    camera.getFrustum(l, r, t, b, n, f);
    // Worked: top = near * tan(fov / 2) = 10 * tan(22.5°) ≈ 4.14214, and right = top * aspect ≈
    // 4.14214 * 1.3333334 ≈ 5.52284, each within the helper's tolerance.
    EXPECT_TRUE(Near(t, 4.14214, 2));
    EXPECT_EQ(b, -t);
    EXPECT_TRUE(Near(r, 5.52284, 2));
    EXPECT_EQ(l, -r);
    EXPECT_EQ(n, tFixed(10));
    EXPECT_EQ(f, tFixed(1500));
    EXPECT_TRUE(camera.isPerspective());
    EXPECT_EQ(camera.getFieldOfView(), tFixed(45));
    EXPECT_FLOAT_EQ(camera.getAspectRatio(), 1.3333334f);

    // setFrustum takes top before bottom and leaves the perspective values alone.
    camera.setFrustum(tFixed(-4), tFixed(4), tFixed(3), tFixed(-3), tFixed(10), tFixed(100));
    camera.getFrustum(l, r, t, b, n, f);
    EXPECT_EQ(t, tFixed(3));
    EXPECT_EQ(b, tFixed(-3));
    EXPECT_TRUE(camera.isPerspective());
    EXPECT_EQ(camera.getFieldOfView(), tFixed(45));
    EXPECT_FLOAT_EQ(camera.getAspectRatio(), 1.3333334f);
}

TEST(Camera, AttachedCameraNotifiesViewportAndFrustumOnly)
{
    Camera camera;
    RecordingRenderer renderer(camera);
    camera.setRenderer(&renderer);

    // Arguments go left, right, top, bottom, the same order getViewport returns them.
    camera.setViewport(tFixed(0), tFixed(0.5), tFixed(1), tFixed(0));
    EXPECT_EQ(renderer.viewportChanges, 1);
    EXPECT_EQ(renderer.viewX, 0);
    EXPECT_EQ(renderer.viewY, 0);
    EXPECT_EQ(renderer.viewWidth, 160);
    EXPECT_EQ(renderer.viewHeight, 240);

    camera.setFrustum(tFixed(-4), tFixed(4), tFixed(3), tFixed(-3), tFixed(10), tFixed(100));
    EXPECT_EQ(renderer.frustumChanges, 1);
    EXPECT_EQ(renderer.top, tFixed(3)); // the values were stored before the call
    camera.setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(1500));
    EXPECT_EQ(renderer.frustumChanges, 2);
    EXPECT_TRUE(Near(renderer.top, 4.14214, 2));
    // Switching the projection type also counts as a frustum change.
    camera.setPerspective(false);
    EXPECT_EQ(renderer.frustumChanges, 3);
    EXPECT_FALSE(camera.isPerspective());

    // Moving the eye changes neither counter: look-at is not reported to the listener.
    camera.setLookAt(V(1, 2, 3), V(4, 5, 6), V(0, 0, 1));
    EXPECT_EQ(renderer.viewportChanges, 1);
    EXPECT_EQ(renderer.frustumChanges, 3);
}

TEST(Camera, LookAt)
{
    Camera camera;
    camera.setLookAt(V(0, 0, 0), V(0, 10, 0), V(0, 0, 1));
    // Direction is the normalised target minus eye, (0, 1, 0); right is direction × up = (0, 1, 0)
    // × (0, 0, 1) = (1, 0, 0).
    EXPECT_EQ(camera.getDirection(), V(0, 1, 0));
    EXPECT_EQ(camera.getRight(), V(1, 0, 0));
    EXPECT_EQ(camera.getUp(), V(0, 0, 1));
    M4 rotation;
    // Preset to nines so the check below proves getLookAtMatrix overwrites the translation.
    V3 translation(tFixed(9), tFixed(9), tFixed(9));
    camera.getLookAtMatrix(rotation, translation);
    // Rows are right (1, 0, 0), up (0, 0, 1) and the negated direction (0, -1, 0), then the
    // homogeneous row.
    const int rows[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}};
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            EXPECT_EQ(rotation(r, c), tFixed(rows[r][c])) << r << ", " << c;
        }
    }
    EXPECT_EQ(translation, V3());

    // A world point is seen at rotation · (p − eye): in front is −z.
    camera.setLookAt(V(5, -3, 2), V(5, 7, 2), V(0, 0, 1));
    camera.getLookAtMatrix(rotation, translation);
    // The translation is the negated eye. Worked: (5, 7, 2) + (-5, 3, -2) = (0, 10, 0); the third
    // row (0, -1, 0) turns that into z = -10, and the first two rows give 0.
    EXPECT_EQ(translation, V(-5, 3, -2));
    EXPECT_EQ(rotation.transformPoint(V(5, 7, 2) + translation), V(0, 0, -10));
}

TEST(Camera, CreateRay)
{
    Camera camera;
    camera.setLookAt(V(0, 0, 0), V(0, 10, 0), V(0, 0, 1));
    camera.setFrustum(tFixed(-4), tFixed(4), tFixed(3), tFixed(-3), tFixed(10), tFixed(100));
    Ray<tFixed> ray;
    // The screen centre maps onto the near plane straight ahead: eye + near * direction = (0, 0,
    // 0) + 10 * (0, 1, 0).
    camera.createRay(ray, 160, 120);
    EXPECT_EQ(ray.origin, V(0, 10, 0));
    EXPECT_EQ(ray.direction, V(0, 1, 0));
    EXPECT_TRUE(ray.hasScreenPoint);
    EXPECT_EQ(ray.screenX, 160);
    EXPECT_EQ(ray.screenY, 120);

    // The top-left point lands on the left and top planes: eye + 10 * forward - 4 * right + 3 * up
    // = (-4, 10, 3). With the eye at the origin, the direction is that point normalised.
    camera.createRay(ray, 0, 0);
    EXPECT_EQ(ray.origin, V(-4, 10, 3));
    V3 expected = V(-4, 10, 3);
    SafeMath::safeNormalize(expected);
    EXPECT_EQ(ray.direction, expected);
    EXPECT_EQ(ray.screenX, 0);
    // screenY counts from the bottom: 240 - 0 = 240, and below, 240 - 239 = 1.
    EXPECT_EQ(ray.screenY, 240);

    // The far corner: x = 320, y = 240 land on the right and bottom edges.
    camera.createRay(ray, 320, 240);
    EXPECT_EQ(ray.origin, V(4, 10, -3));
    EXPECT_EQ(ray.screenY, 0);
    camera.createRay(ray, 1, 239);
    EXPECT_EQ(ray.screenY, 1);

    // Straight up: every touch gives the same ray.
    camera.setLookAt(V(1, 2, 3), V(1, 2, 50), V(0, 0, 1));
    Ray<tFixed> a, b;
    camera.createRay(a, 0, 0);
    camera.createRay(b, 300, 200);
    EXPECT_TRUE(NearV(a.origin, 1, 2, 13, 10)); // the normalised forward is a hair short of 1
    EXPECT_TRUE(NearV(a.direction, 0, 0, 1, 1));
    EXPECT_EQ(b.origin, a.origin);
    EXPECT_EQ(b.direction, a.direction);
}

TEST(Camera, TouchPicksAScreenRectangle)
{
    Camera camera;
    camera.setLookAt(V(0, 0, 0), V(0, 10, 0), V(0, 0, 1));
    camera.setPerspectiveFrustum(tFixed(45), 1.3333334f, tFixed(10), tFixed(1500));
    // The rectangle is in screen pixels, with y counted from the bottom as in the ray's screenY.
    BoundingRectangle rect;
    rect.left = tFixed(84);
    rect.right = tFixed(116);
    rect.bottom = tFixed(42);
    rect.top = tFixed(58);
    struct Touch {
        int x;
        int y;
        bool hit;
    };
    // Worked: y = 190 gives screenY 240 - 190 = 50, inside 42..58. (84, 198) and (116, 182) land
    // exactly on the left/bottom and right/top edges, so the edges count as hits. x = 83 and y =
    // 199 (screenY 41) fall one pixel outside.
    const Touch touches[] = {{100, 190, true}, {84, 198, true}, {116, 182, true}, {83, 190, false}, {100, 199, false}};
    for (const Touch& t : touches) {
        Ray<tFixed> ray;
        camera.createRay(ray, t.x, t.y);
        EXPECT_EQ(rect.isIntersecting(ray), t.hit) << t.x << ", " << t.y;
    }
}

} // namespace
