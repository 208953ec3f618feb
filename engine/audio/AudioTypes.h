#pragma once

namespace engine {
// Registers the audio components and the mixer asset, and makes every asset database read
// sound files.
void RegisterAudioTypes();
}  // namespace engine
