/*
 * Gives the application its millisecond clock from one file-scope kernel object, and exports
 * CreateApp, the C entry point through which the host builds the application and records it as
 * theApplication.
 */
#include <Tolvane/Framework/Application.h>

#include <CKernelKox.h>

namespace Tolvane {

namespace {
// The only clock the engine reads.
Quendral::Kavo::CKernelKox kernel;
} // namespace

uint32_t Application::getTime()
{
    return kernel.GetElapsedTimeAsMSecs();
}

} // namespace Tolvane

extern "C" __attribute__((visibility("default"))) boost::shared_ptr<CAppInterface> CreateApp(void* hostData)
{
    Tolvane::Application* application = new Tolvane::Application(hostData);
    Tolvane::Application::theApplication = application;
    return boost::shared_ptr<CAppInterface>(application);
}
