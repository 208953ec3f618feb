// Compiled into every test executable (not taken from the testing library, whose objects the
// linker only pulls in when a test uses them): what each test process needs before any test runs.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Application.h"

namespace {

class TestProcessSetup {
public:
    TestProcessSetup() {
        // Tests run without a display or a sound card: SDL renders offscreen and OpenAL opens its
        // silent device, unless whoever runs the tests chose otherwise.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        // Tests run from the source folder; the default data folder (the working folder) would leave
        // log files there from any test that starts the game without a fixture of its own.
        std::error_code ec;
        m_dataDir = std::filesystem::temp_directory_path(ec) / ("pell_test_data_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dataDir, ec);
        engine::Application::SetDataPath(m_dataDir.string());
    }
    ~TestProcessSetup() {
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
    TestProcessSetup(const TestProcessSetup&) = delete;
    TestProcessSetup& operator=(const TestProcessSetup&) = delete;

private:
    std::filesystem::path m_dataDir;
};

const TestProcessSetup s_testProcessSetup;

}  // namespace
