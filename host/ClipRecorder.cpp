#include "host/ClipRecorder.h"

#include <gif_lib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

constexpr int TRANSPARENT_INDEX = 255;  // the quantizer gives at most 255 colours
// A pixel within this distance (per channel, 0-255) of what the clip already shows stays as it is.
constexpr int UNCHANGED_TOLERANCE = 6;

constexpr int BAYER_4X4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// For each clip column (or row) the first source column under it; entry n is the source's size.
// Every clip pixel takes at least one source pixel, also when the clip is larger than the source.
void AreaSpans(int source, int clip, std::vector<int>& start) {
    start.resize(clip + 1);
    for (int i = 0; i <= clip; ++i) start[i] = static_cast<int>(static_cast<long long>(i) * source / clip);
    for (int i = 0; i < clip; ++i) start[i + 1] = std::max(start[i + 1], std::min(start[i] + 1, source));
}

std::string GifError(const char* what, int code) {
    return std::string(what) + ": " + (GifErrorString(code) ? GifErrorString(code) : "unknown GIF error");
}

}  // namespace

void DefaultClipSize(int sourceWidth, int sourceHeight, int& width, int& height) {
    const int longer = std::max(sourceWidth, sourceHeight);
    const double scale = longer > 480 ? 480.0 / longer : 1.0;
    width = std::max(1, static_cast<int>(std::lround(sourceWidth * scale)));
    height = std::max(1, static_cast<int>(std::lround(sourceHeight * scale)));
}

struct ClipRecorder::Impl {
    GifFileType* gif = nullptr;
    std::vector<std::uint8_t> shown;     // RGB the clip shows after the last written frame
    std::vector<std::uint8_t> scaled;    // RGB of the frame being written
    std::vector<std::uint8_t> changed;   // 1 where the frame being written differs from what is shown
    std::vector<std::uint8_t> red, green, blue;  // the changed pixels, in order, for the quantizer
    int sourceWidth = 0, sourceHeight = 0;
    // Area-average look-up: the source columns and rows that make each clip column and row.
    std::vector<int> columnStart, rowStart;

    ~Impl() {
        if (gif) {
            int code = 0;
            EGifCloseFile(gif, &code);
        }
    }
};

std::unique_ptr<ClipRecorder> ClipRecorder::Create(const ClipOptions& options, std::string& error) {
    if (options.framesPerSecond < 1 || options.framesPerSecond > 50) {
        error = "the clip's frame rate must be 1 to 50 frames per second";
        return nullptr;
    }
    std::unique_ptr<ClipRecorder> recorder(new ClipRecorder());
    recorder->m_options = options;
    recorder->m_impl = std::make_unique<Impl>();
    int code = 0;
    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int fd = ::open(options.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        error = "cannot write " + options.file + ": " + std::strerror(errno);
        return nullptr;
    }
    recorder->m_impl->gif = EGifOpenFileHandle(fd, &code);
    if (!recorder->m_impl->gif) {
        ::close(fd);
        error = GifError(("cannot write " + options.file).c_str(), code);
        return nullptr;
    }
    EGifSetGifVersion(recorder->m_impl->gif, true);
    return recorder;
}

ClipRecorder::~ClipRecorder() = default;

bool ClipRecorder::Advance(double frameSeconds) {
    if (m_first) return true;
    const double period = 1.0 / m_options.framesPerSecond;
    m_clock += frameSeconds;
    if (m_clock + 1e-9 < period) return false;
    // A long stall (a window dragged, a debugger) keeps one frame, not a burst of copies.
    m_clock = std::min(m_clock - period, period);
    return true;
}

bool ClipRecorder::Start(int sourceWidth, int sourceHeight, std::string& error) {
    Impl& impl = *m_impl;
    m_width = m_options.width;
    m_height = m_options.height;
    if (m_width <= 0 || m_height <= 0) DefaultClipSize(sourceWidth, sourceHeight, m_width, m_height);
    impl.sourceWidth = sourceWidth;
    impl.sourceHeight = sourceHeight;
    AreaSpans(sourceWidth, m_width, impl.columnStart);
    AreaSpans(sourceHeight, m_height, impl.rowStart);
    const std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    impl.shown.assign(pixels * 3, 0);
    impl.scaled.resize(pixels * 3);
    impl.red.reserve(pixels);
    impl.green.reserve(pixels);
    impl.blue.reserve(pixels);
    impl.changed.resize(pixels);

    if (EGifPutScreenDesc(impl.gif, m_width, m_height, 8, 0, nullptr) == GIF_ERROR) {
        error = GifError("cannot write the clip's header", impl.gif->Error);
        return false;
    }
    // Loop for ever (the application extension browsers read).
    unsigned char loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(impl.gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(impl.gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(impl.gif, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(impl.gif) == GIF_ERROR) {
        error = GifError("cannot write the clip's header", impl.gif->Error);
        return false;
    }
    return true;
}

bool ClipRecorder::AddFrame(const std::vector<std::uint8_t>& rgba, int width, int height, std::string& error) {
    Impl& impl = *m_impl;
    if (!impl.gif) {
        error = "the clip is already finished";
        return false;
    }
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "the frame has no pixels";
        return false;
    }
    if (m_first) {
        if (!Start(width, height, error)) return false;
    } else if (width != impl.sourceWidth || height != impl.sourceHeight) {
        // A resized window: frames keep the clip's size, scaled from the new picture.
        impl.sourceWidth = width;
        impl.sourceHeight = height;
        AreaSpans(width, m_width, impl.columnStart);
        AreaSpans(height, m_height, impl.rowStart);
    }

    // Scale down by averaging the source pixels under each clip pixel.
    for (int y = 0; y < m_height; ++y) {
        const int y0 = impl.rowStart[y], y1 = std::max(impl.rowStart[y + 1], y0 + 1);
        for (int x = 0; x < m_width; ++x) {
            const int x0 = impl.columnStart[x], x1 = std::max(impl.columnStart[x + 1], x0 + 1);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(sy) * width + x0) * 4];
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* out = &impl.scaled[(static_cast<std::size_t>(y) * m_width + x) * 3];
            // The quantizer keeps 5 bits a channel; an ordered dither of one step hides the bands
            // that leaves in gradients, and being fixed per pixel it leaves still areas unchanged.
            const int dither = BAYER_4X4[y & 3][x & 3] / 2 - 4;
            for (int c = 0; c < 3; ++c) {
                const int value = static_cast<int>((sum[c] + count / 2) / count) + dither;
                out[c] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            }
        }
    }

    // The pixels that changed visibly, and the rectangle around them.
    const std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    std::vector<std::uint8_t>& changed = impl.changed;
    int left = m_width, top = m_height, right = -1, bottom = -1;
    impl.red.clear();
    impl.green.clear();
    impl.blue.clear();
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* now = &impl.scaled[i * 3];
        const std::uint8_t* was = &impl.shown[i * 3];
        bool differs = m_first;
        for (int c = 0; c < 3 && !differs; ++c) differs = std::abs(int(now[c]) - int(was[c])) > UNCHANGED_TOLERANCE;
        changed[i] = differs ? 1 : 0;
        if (!differs) continue;
        const int x = static_cast<int>(i % m_width), y = static_cast<int>(i / m_width);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        impl.red.push_back(now[0]);
        impl.green.push_back(now[1]);
        impl.blue.push_back(now[2]);
    }
    if (right < 0) left = top = right = bottom = 0;  // nothing changed: one transparent pixel

    // A palette of its own for what changed (giflib's median-cut quantizer).
    GifColorType colours[256] = {};
    int colourCount = 255;
    std::vector<std::uint8_t> changedIndices(impl.red.size());
    if (!impl.red.empty() &&
        GifQuantizeBuffer(static_cast<unsigned>(impl.red.size()), 1, &colourCount, impl.red.data(),
                          impl.green.data(), impl.blue.data(), changedIndices.data(), colours) == GIF_ERROR) {
        error = "cannot choose the frame's colours";
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    if (!map) {
        error = "out of memory for the frame's colours";
        return false;
    }

    // The delay of this frame, rounded so that the clip keeps the game's time over many frames.
    const int fps = m_options.framesPerSecond;
    const int delay = static_cast<int>(std::lround((m_framesWritten + 1) * 100.0 / fps) -
                                       std::lround(m_framesWritten * 100.0 / fps));
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = TRANSPARENT_INDEX;
    GifByteType extension[4];
    const std::size_t extensionSize = EGifGCBToExtension(&control, extension);
    const int frameWidth = right - left + 1, frameHeight = bottom - top + 1;
    bool ok = EGifPutExtension(impl.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionSize), extension) != GIF_ERROR &&
              EGifPutImageDesc(impl.gif, left, top, frameWidth, frameHeight, false, map) != GIF_ERROR;
    GifFreeMapObject(map);
    std::size_t next = 0;
    std::vector<GifPixelType> line(frameWidth);
    for (int y = 0; ok && y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * m_width + x;
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            GifPixelType index = TRANSPARENT_INDEX;
            if (changed[i]) {
                index = changedIndices[next++];
                const GifColorType& c = colours[index];
                impl.shown[i * 3 + 0] = c.Red;
                impl.shown[i * 3 + 1] = c.Green;
                impl.shown[i * 3 + 2] = c.Blue;
            }
            if (inside) line[x - left] = index;
        }
        if (y >= top && y <= bottom) ok = EGifPutLine(impl.gif, line.data(), frameWidth) != GIF_ERROR;
    }
    if (!ok) {
        error = GifError(("cannot write " + m_options.file).c_str(), impl.gif->Error);
        return false;
    }
    m_first = false;
    ++m_framesWritten;
    return true;
}

bool ClipRecorder::Finish(std::string& error) {
    Impl& impl = *m_impl;
    if (!impl.gif) return true;
    if (m_framesWritten == 0) {
        error = "no frame was recorded";
        int code = 0;
        EGifCloseFile(impl.gif, &code);
        impl.gif = nullptr;
        return false;
    }
    int code = 0;
    const bool ok = EGifCloseFile(impl.gif, &code) != GIF_ERROR;
    impl.gif = nullptr;
    if (!ok) error = GifError(("cannot finish " + m_options.file).c_str(), code);
    return ok;
}

}  // namespace host
