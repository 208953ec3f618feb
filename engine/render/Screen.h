#pragma once
// The size of the screen (the window's drawable area, in pixels) and its safe area.
// The host sets the size from the window; without a window it stays at the portrait default of
// 540 x 960 so that layout and camera conversions work headless and in tests.

#include "engine/render/Bounds.h"

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // Wider than tall; a square screen counts as portrait.
    static bool IsLandscape() { return Width() > Height(); }

    // The part of the screen not covered by cut-outs and rounded corners, in pixels from the
    // bottom-left. The whole screen on desktop unless set (tests set it to mimic a phone).
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    // Back to "the whole screen", following later size changes.
    static void ResetSafeArea();
};

}  // namespace engine
