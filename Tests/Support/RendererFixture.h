#ifndef TESTS_SUPPORT_RENDERERFIXTURE_H
#define TESTS_SUPPORT_RENDERERFIXTURE_H

// A renderer on the shared headless context with the default states and no
// camera; at the end, nothing the back end sent may have been refused.

#include "RenderTestUtil.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

namespace RenderTest {

class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.reset(new GLES1Renderer());
        ASSERT_TRUE(GLES1Renderer::sharedContext->config->isValid())
            << GLES1Renderer::sharedContext->config->getError();
        // Errors an earlier test left on the shared context are not this test's.
        while (glGetError() != GL_NO_ERROR) {
        }
        installDefaultStates();
        renderer->setCamera(boost::shared_ptr<Camera>());
        renderer->onViewportChange();
    }
    void TearDown() override
    {
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        clearDefaultStates();
        renderer.reset();
    }

    boost::shared_ptr<GLES1Renderer> renderer;
};

} // namespace RenderTest

#endif
