#pragma once

namespace PellAudio {
// Registers the audio module's components and the sound list asset.
void RegisterAudioTypes();
}  // namespace PellAudio
