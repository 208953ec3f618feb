/*
 * Holds the screen size and an optional safe area in variables shared by the whole program; while
 * no area is set, the safe area is worked out from the current size.
 */
#include "engine/render/Screen.h"

#include <optional>

namespace engine {

namespace {
int s_width = Screen::DEFAULT_WIDTH;
int s_height = Screen::DEFAULT_HEIGHT;
std::optional<Rect> s_safeArea;
}  // namespace

int Screen::Width() { return s_width; }
int Screen::Height() { return s_height; }

void Screen::SetSize(int width, int height) {
    // Both sides must be positive, otherwise the previous size stays.
    if (width <= 0 || height <= 0) return;
    s_width = width;
    s_height = height;
}

Rect Screen::SafeArea() {
    if (s_safeArea) return *s_safeArea;
    return {0.f, 0.f, static_cast<float>(s_width), static_cast<float>(s_height)};
}

void Screen::SetSafeArea(const Rect& area) { s_safeArea = area; }
void Screen::ResetSafeArea() { s_safeArea.reset(); }

}  // namespace engine
