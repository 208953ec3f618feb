/*
 * Keeps application-wide settings in one static State that the accessors read and write without
 * locking. Quit only raises a flag: the host's loop has to poll QuitRequested and end the program
 * itself.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
struct State {
    std::string dataPath = ".";
    std::string version = "0.1.0";
    int targetFrameRate = 60;
    bool quit = false;
    // Stays true until a host with a window calls SetHeadless(false).
    bool headless = true;
};
// Created at the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State s;
    return s;
}
}  // namespace

const std::string& Application::DataPath() { return S().dataPath; }
void Application::SetDataPath(std::string path) { S().dataPath = std::move(path); }
const std::string& Application::Version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }
Platform Application::GetPlatform() {
#if defined(__ANDROID__)
    return Platform::ANDROID;
#else
    return Platform::DESKTOP;
#endif
}
int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
void Application::Quit() { S().quit = true; }
bool Application::QuitRequested() { return S().quit; }
void Application::ResetQuitRequest() { S().quit = false; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }

}  // namespace engine
