/*
 * Feeds argument lists to the host's option parser and checks the values it returns. A good list
 * gives an options object; a bad one gives an empty result and an error text that names the option
 * at fault.
 */
#include <gtest/gtest.h>

#include "host/HostOptions.h"

namespace {

TEST(HostOptionsTest, ScreenshotAndSizeAreRead) {
    std::string error;
    auto o = host::ParseHostOptions({"--frames", "120", "--screenshot", "shot.png", "--size", "720x1280"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->screenshot, "shot.png");
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_EQ(o->frames, 120);

    // No arguments at all is a valid list and yields the defaults, with an empty screenshot path
    // meaning none was asked for.
    auto defaults = host::ParseHostOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->width, 540);
    EXPECT_EQ(defaults->height, 960);
    EXPECT_TRUE(defaults->screenshot.empty());
}

TEST(HostOptionsTest, ClipOptionsAreRead) {
    std::string error;
    auto o = host::ParseHostOptions({"--record", "clip.gif", "--record-size", "180x320", "--record-fps", "10"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->record, "clip.gif");
    EXPECT_EQ(o->recordWidth, 180);
    EXPECT_EQ(o->recordHeight, 320);
    EXPECT_EQ(o->recordFps, 10);
}

TEST(HostOptionsTest, TheLevelReportRunsHeadlessAndMayStopAtALevel) {
    std::string error;
    auto o = host::ParseHostOptions({"--level-report", "--until-level", "4"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->levelReport);
    EXPECT_TRUE(o->headless);
    EXPECT_FALSE(o->autoplay);
    EXPECT_EQ(o->untilLevel, 4);
    // --until-level needs a run that plays levels; alone it is refused, and the error names an
    // option that would make it valid.
    EXPECT_FALSE(host::ParseHostOptions({"--until-level", "4"}, error));
    EXPECT_NE(error.find("--level-report"), std::string::npos) << error;
}

TEST(HostOptionsTest, BadSizesAndMissingValuesAreRefusedWithAReason) {
    // The last two entries hold well-formed values and fail because --record is absent.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "720"}, {"--size", "720x"}, {"--size", "x1280"}, {"--size", "0x100"}, {"--size", "720x1280x3"},
        {"--size", "-5x100"}, {"--size", "100000x100"}, {"--size"}, {"--screenshot"}, {"--screenshot", ""},
        {"--record"}, {"--record", ""}, {"--record-size", "1x1"}, {"--record-fps", "0"}, {"--record-fps", "60"},
        {"--record-fps", "12.5"}, {"--record-size", "270x480"}, {"--record-fps", "10"},
    };
    for (const auto& args : bad) {
        // A fresh string for each list, so a message left by the previous one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(host::ParseHostOptions(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

}  // namespace
