#pragma once

namespace PellAudio {

// The game's effect channels: the positions of its effect groups in the authored mixer, after
// the master (0) and the music (1).
struct ProjectAudioChannels {
    static constexpr int CHANNEL_SFX_1 = 2;
    static constexpr int CHANNEL_SFX_2 = 3;
    static constexpr int CHANNEL_SFX_3 = 4;
    static constexpr int CHANNEL_SFX_4 = 5;
    static constexpr int CHANNEL_SFX_5 = 6;
    static constexpr int CHANNEL_SFX_6 = 7;
    static constexpr int CHANNEL_SFX_7 = 8;
};

}  // namespace PellAudio
