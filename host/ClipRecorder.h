#pragma once
// Records a run as an animated GIF: frames are taken from the rendered picture at a steady rate of
// game time, scaled down, given a palette of their own and written as they come, so memory stays
// flat however long the run is. Pixels that did not change visibly since the last kept frame are
// left transparent, which keeps a clip of a mostly still scene small.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct ClipOptions {
    std::string file;
    int width = 0;   // clip size in pixels; 0: the rendered size scaled so its longer side is 480
    int height = 0;
    int framesPerSecond = 15;  // of game time
};

class ClipRecorder {
public:
    // Opens the file; nothing, with the reason in error, when it cannot be written.
    static std::unique_ptr<ClipRecorder> Create(const ClipOptions& options, std::string& error);
    ~ClipRecorder();
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    // Advances the clip's clock by one rendered frame; true when this frame is to be kept.
    bool Advance(double frameSeconds);
    // Adds a rendered frame (RGBA, rows from the top). The first frame fixes the clip's size.
    bool AddFrame(const std::vector<std::uint8_t>& rgba, int width, int height, std::string& error);
    // Writes the end of the file; the clip is complete only after this.
    bool Finish(std::string& error);

    int FramesWritten() const { return m_framesWritten; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    ClipRecorder() = default;
    bool Start(int sourceWidth, int sourceHeight, std::string& error);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    ClipOptions m_options;
    int m_width = 0, m_height = 0;
    int m_framesWritten = 0;
    double m_clock = 0.0;  // game time since the last kept frame, in seconds
    bool m_first = true;
};

// The default clip size for a rendered size: the longer side 480 pixels, never larger than the source.
void DefaultClipSize(int sourceWidth, int sourceHeight, int& width, int& height);

}  // namespace host
