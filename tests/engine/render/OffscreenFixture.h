#pragma once
// A world with an offscreen window of a chosen size, and pixel checks on the frame it drew.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {

struct OffscreenFixture : ::testing::Test {
    WorldFixture f;
    std::unique_ptr<Window> window;

    void OpenWindow(int width, int height) {
        Window::Options options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        std::string error;
        window = Window::Open(options, error);
        ASSERT_TRUE(window) << error;
    }

    void TearDown() override {
        window.reset();
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    // The pixel at (x, y) from the bottom-left, as drawn in the last frame (before presenting).
    Color Pixel(int x, int y) const {
        const auto frame = window->ReadFrame();
        const std::size_t row = static_cast<std::size_t>(window->GetHeight() - 1 - y);
        const std::size_t at = (row * static_cast<std::size_t>(window->GetWidth()) + static_cast<std::size_t>(x)) * 4u;
        return {frame[at] / 255.f, frame[at + 1] / 255.f, frame[at + 2] / 255.f, frame[at + 3] / 255.f};
    }

    void ExpectPixel(int x, int y, Color expected, int toleranceSteps = 2) const {
        const Color c = Pixel(x, y);
        const float tolerance = static_cast<float>(toleranceSteps) / 255.f + 0.5f / 255.f;
        EXPECT_NEAR(c.r, expected.r, tolerance) << "red at " << x << ", " << y;
        EXPECT_NEAR(c.g, expected.g, tolerance) << "green at " << x << ", " << y;
        EXPECT_NEAR(c.b, expected.b, tolerance) << "blue at " << x << ", " << y;
    }
};

}  // namespace engine::testing
