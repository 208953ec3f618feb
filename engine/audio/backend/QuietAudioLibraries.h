#pragma once
// The audio libraries under OpenAL Soft (ALSA on Linux) and OpenAL Soft itself print their own
// diagnostics to stderr, several lines each time a machine without a sound card opens a device.
// The engine says in one line of its own which device it uses, so it silences theirs.

namespace engine {

// Call before the first OpenAL call of the process. Keeps a log level the user set in
// ALSOFT_LOGLEVEL; installs a silent ALSA error handler where ALSA is linked.
void QuietAudioLibraries();

}  // namespace engine
