#ifndef TESTS_SUPPORT_UIRENDERERFIXTURE_H
#define TESTS_SUPPORT_UIRENDERERFIXTURE_H

// A renderer on the shared headless context with a game state's camera and an
// interface root set up as a game state sets it up (premultiplied blending,
// transparent texels discarded); draw() renders that root alone over a blue clear.

#include "RenderTestUtil.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

namespace RenderTest {

class UIRendererFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.reset(new GLES1Renderer());
        ASSERT_TRUE(GLES1Renderer::sharedContext->config->isValid())
            << GLES1Renderer::sharedContext->config->getError();
        installDefaultStates();
        camera.reset(new Camera());
        camera->setPerspectiveFrustum(F(45), 4.0f / 3.0f, F(10), F(1500));
        renderer->setCamera(camera);
        ui.reset(new Node());
        boost::shared_ptr<AlphaState> alpha(new AlphaState());
        alpha->blendEnabled = true;
        alpha->sourceBlendFactor = BlendFactor::ONE;
        alpha->destinationBlendFactor = BlendFactor::ONE_MINUS_SOURCE_ALPHA;
        alpha->alphaTestEnabled = true;
        alpha->alphaTestFunction = AlphaTestFunction::GREATER;
        alpha->alphaTestReference = 0.0f;
        ui->attachedStates.push_back(alpha);
    }
    void TearDown() override
    {
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        clearDefaultStates();
        ui.reset(); // textures let go of their copies while the renderer lives
        renderer.reset();
    }
    void draw()
    {
        ui->update(0);
        ui->updateRenderStates();
        GraphicsCuller scene, interface;
        ui->onGetVisibleSet(interface, false);
        clearFrame(*renderer, 0, 0, 1);
        renderer->drawScene(scene, interface);
    }

    boost::shared_ptr<GLES1Renderer> renderer;
    boost::shared_ptr<Camera> camera;
    NodePtr ui;
};

} // namespace RenderTest

#endif
