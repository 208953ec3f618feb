#include "host/StopSignals.h"

#include <csignal>
#include <cstdlib>

namespace host {
namespace {

volatile std::sig_atomic_t s_stopSignal = 0;

void RecordStop(int signal) { s_stopSignal = signal; }

}  // namespace

void InstallStopSignals() {
    // SDL installs handlers of its own that turn the signals into quit events, which only a loop
    // that reads window events would see; the autoplay and headless loops read none.
    ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action {};
    action.sa_handler = &RecordStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return s_stopSignal; }

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

}  // namespace host
