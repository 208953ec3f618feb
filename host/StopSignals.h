#pragma once
// SIGINT and SIGTERM end a run the way quitting does: the frame loop notices, the game gets its
// quit call and the stores are saved. The handlers only record the signal.

namespace host {

// Installs the handlers (before the platform layer starts, which then leaves them alone).
void InstallStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
// "SIGINT", "SIGTERM" or the number.
const char* StopSignalName(int signal);

}  // namespace host
