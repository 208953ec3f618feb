/*
 * Records clips from synthetic pictures and from the game itself, then reads the GIF files back
 * with giflib and compares them with what was drawn. A recorder is created with a file, a size and
 * a rate, fed RGBA frames and closed with Finish, which completes the file. Decoding rebuilds the
 * full picture of each frame, because a GIF frame may hold just the part that changed. Colours are
 * compared with a margin, since a GIF stores palette colours.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/ClipRecorder.h"

namespace {

namespace fs = std::filesystem;

// A decoded clip: its size and every frame as the viewer shows it (frames composed in order).
struct DecodedClip {
    int width = 0, height = 0, frames = 0;
    std::vector<std::vector<std::uint8_t>> shown;  // RGB per frame
    std::vector<int> delays;                       // 1/100 s
};

// On failure the test is marked failed and an empty or partly filled clip comes back, so callers
// check the frame count before they touch the pictures.
DecodedClip Decode(const fs::path& file) {
    DecodedClip clip;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &code);
    if (!gif) {
        ADD_FAILURE() << "cannot open " << file << ": " << GifErrorString(code);
        return clip;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << file << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return clip;
    }
    clip.width = gif->SWidth;
    clip.height = gif->SHeight;
    clip.frames = gif->ImageCount;
    // One canvas is kept for the whole clip and starts black. Pixels that a frame leaves out or
    // marks transparent keep the colour of the frames before. Disposal modes are not applied, so
    // each frame is taken to stay in place under the next.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(clip.width) * clip.height * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        // Zero is a valid palette index, so a zeroed field would make index 0 transparent; this
        // constant matches no index.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        clip.delays.push_back(control.DelayTime);
        // A frame's own colour map takes precedence over the map shared by the whole file.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                // The raster covers just the frame's rectangle, so its row length is d.Width, not
                // the clip's width.
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor) continue;
                // Moves from the frame's rectangle to the canvas: pixel (2, 3) of a frame at Left
                // 8, Top 4 in a 64-wide clip lands on (10, 7), at byte (7 * 64 + 10) * 3 = 1374.
                std::uint8_t* out = &canvas[(static_cast<std::size_t>(d.Top + y) * clip.width + d.Left + x) * 3];
                out[0] = map->Colors[index].Red;
                out[1] = map->Colors[index].Green;
                out[2] = map->Colors[index].Blue;
            }
        // Stores a copy, since the next frame goes on painting the same canvas.
        clip.shown.push_back(canvas);
    }
    DGifCloseFile(gif, &code);
    return clip;
}

// A vertical gradient with a white square that moves right by 4 pixels a frame.
std::vector<std::uint8_t> Picture(int width, int height, int frame) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The square is 8 x 8 in rows 8 to 15. In frame 0 it covers columns 0 to 7, in frame 6
            // columns 24 to 31.
            const bool square = x >= 4 * frame && x < 4 * frame + 8 && y >= 8 && y < 16;
            p[0] = square ? 255 : 20;
            // Green depends on the row alone: at height 48, row 12 gives 40 + 180 * 12 / 48 = 85.
            p[1] = square ? 255 : static_cast<std::uint8_t>(40 + 180 * y / height);
            p[2] = square ? 255 : 200;
            p[3] = 255;
        }
    return rgba;
}

// The process id in the folder name keeps test runs at the same time from writing over each
// other's files.
fs::path TempFile(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("pell_clip_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(ClipRecorderTest, WritesEveryFrameAtItsSizeAndShowsWhatWasRendered) {
    const fs::path file = TempFile("synthetic.gif");
    std::string error;
    // A width and height of 0 take the size of the rendered frames, 64 x 48 here.
    auto recorder = host::ClipRecorder::Create({file.string(), 0, 0, 15}, error);
    ASSERT_TRUE(recorder) << error;
    for (int frame = 0; frame < 7; ++frame)
        ASSERT_TRUE(recorder->AddFrame(Picture(64, 48, frame), 64, 48, error)) << error;
    ASSERT_TRUE(recorder->Finish(error)) << error;

    DecodedClip clip = Decode(file);
    ASSERT_EQ(clip.frames, 7);
    EXPECT_EQ(clip.width, 64);
    EXPECT_EQ(clip.height, 48);
    // 15 frames a second in whole hundredths: 7, 6, 7, 7, 6, 7, 7 keeps the clip's clock true.
    int total = 0;
    for (int delay : clip.delays) total += delay;
    // Seven frames at 15 a second last 46.67 hundredths, so 47 in total. Rounding each delay alone
    // to 7 would give 49 and make the clip run slow.
    EXPECT_EQ(total, 47);
    // The last frame shows the square where it was last drawn, and the gradient where it was before.
    const auto& last = clip.shown.back();
    auto at = [&](int x, int y, int c) { return int(last[(static_cast<std::size_t>(y) * 64 + x) * 3 + c]); };
    // x = 28 is inside the last square, columns 24 to 31, away from its edges.
    EXPECT_GT(at(4 * 6 + 4, 12, 0), 230);
    EXPECT_NEAR(at(4, 12, 0), 20, 12);  // the square's first place, painted over with the gradient again
    EXPECT_NEAR(at(4, 12, 1), 40 + 180 * 12 / 48, 12);
    EXPECT_NEAR(at(60, 40, 2), 200, 12);
}

TEST(ClipRecorderTest, ScalesToTheChosenSizeAndKeepsFramesAtTheClipRate) {
    const fs::path file = TempFile("scaled.gif");
    std::string error;
    auto recorder = host::ClipRecorder::Create({file.string(), 32, 24, 15}, error);
    ASSERT_TRUE(recorder) << error;
    // Rendered at 60 frames a second: every fourth frame is kept, starting with the first.
    std::vector<int> kept;
    for (int frame = 0; frame < 13; ++frame) {
        // Called for skipped frames too, because it gathers the elapsed time and answers true when
        // the next clip frame is due.
        if (!recorder->Advance(1.0 / 60.0)) continue;
        kept.push_back(frame);
        // frame / 4 turns the rendered frame into the clip frame: 0, 4, 8, 12 become pictures 0,
        // 1, 2, 3.
        ASSERT_TRUE(recorder->AddFrame(Picture(64, 48, frame / 4), 64, 48, error)) << error;
    }
    ASSERT_TRUE(recorder->Finish(error)) << error;
    EXPECT_EQ(kept, (std::vector<int>{0, 4, 8, 12}));
    DecodedClip clip = Decode(file);
    EXPECT_EQ(clip.frames, 4);
    EXPECT_EQ(clip.width, 32);
    EXPECT_EQ(clip.height, 24);
}

TEST(ClipRecorderTest, RefusesWhatCannotMakeAClip) {
    std::string error;
    // A path that cannot be written is refused on creation, before any frame is rendered for it.
    EXPECT_FALSE(host::ClipRecorder::Create({"/nonexistent-folder/clip.gif", 0, 0, 15}, error));
    EXPECT_NE(error.find("/nonexistent-folder/clip.gif"), std::string::npos) << error;
    EXPECT_FALSE(host::ClipRecorder::Create({TempFile("rate.gif").string(), 0, 0, 0}, error));

    auto recorder = host::ClipRecorder::Create({TempFile("empty.gif").string(), 0, 0, 15}, error);
    ASSERT_TRUE(recorder) << error;
    // An empty buffer does not match the stated 64 x 48. The refused frame does not count, so
    // Finish has nothing to write and says so.
    EXPECT_FALSE(recorder->AddFrame({}, 64, 48, error));
    EXPECT_FALSE(recorder->Finish(error));
    EXPECT_NE(error.find("no frame"), std::string::npos) << error;
}

// The game itself, headless: 40 frames at 60 a second make 10 clip frames at 15 a second.
TEST(ClipRecorderTest, TheGameRecordsAHeadlessRun) {
    const fs::path file = TempFile("game.gif");
    const fs::path data = TempFile("data");
    // Both paths are quoted for the shell, as the temporary folder may contain spaces.
    const std::string command = std::string("\"") + PELL_GAME_EXECUTABLE + "\" --headless --autoplay --frames 40 --record \"" +
                                file.string() + "\" --data-dir \"" + data.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    DecodedClip clip = Decode(file);
    EXPECT_EQ(clip.frames, 10);
    // No --record-size is given, so the clip has half the default 540 x 960 window size on each
    // side.
    EXPECT_EQ(clip.width, 270);
    EXPECT_EQ(clip.height, 480);
}

}  // namespace
