#pragma once
// Facts about the running application that the host fills in.

#include <string>

namespace engine {

enum class Platform { DESKTOP, ANDROID };

class Application {
public:
    // Folder for the preference store and log files (the per-app data folder).
    static const std::string& DataPath();
    static void SetDataPath(std::string path);
    // The platform's per-user data folder for this application, created if missing; "." when
    // the platform has none. The host uses it when no data folder is given.
    static std::string PlatformDataPath(const char* organisation, const char* application);
    static const std::string& Version();
    static void SetVersion(std::string version);
    static Platform GetPlatform();
    // Frames per second the host aims for; 0 or less means as fast as vsync allows.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Asks the host to end the frame loop after this frame (quit handlers run first).
    static void Quit();
    static bool QuitRequested();
    static void ResetQuitRequest();
    // True when running without a window.
    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace engine
