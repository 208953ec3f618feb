#pragma once
// The application window with its OpenGL ES 3 context, and the platform's event loop.
// Opening a window also opens the graphics device that the render and UI systems draw with;
// closing it (destroying the Window) closes the device, after which they draw nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

// Key codes queued into the input state (InputEvent::id of KEY_DOWN and KEY_UP).
enum Key : int {
    KEY_BACKSPACE = 8,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_F1 = 1001,
    KEY_AC_BACK = 1100,  // a phone's back button
};

class Window {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Cannon Ragdoll";
        // Render through SDL's offscreen video driver: no display needed, nothing shown.
        bool offscreen = false;
        bool resizable = true;
        bool vsync = true;
    };

    // Nothing, with the reason in error, when no display or no OpenGL ES 3 context is available.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    // Whether a display can be reached at all (false on a machine without one).
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the pending platform events: pointer, touch and keys are queued into the world's
    // input (the space key taps at the pointer's position); focus loss or minimising sends the
    // application pause, regaining focus its end; closing the window sets CloseRequested.
    void PumpEvents(World& world);
    bool CloseRequested() const { return m_closeRequested; }
    // Shows the frame just drawn.
    void Present();
    // The drawable size in pixels (also written to Screen on every change).
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // RGBA pixels of the frame drawn so far, rows from the top; call before Present.
    std::vector<std::uint8_t> ReadFrame() const;
    // Writes the frame drawn so far as a PNG; false with the reason in error.
    bool SaveScreenshot(const std::string& file, std::string& error) const;

private:
    Window() = default;
    void UpdateSize();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_width = 0, m_height = 0;
    bool m_closeRequested = false;
    bool m_paused = false;
    Vec2 m_pointer{0.f};
    long long m_primaryFinger = -1;
};

}  // namespace engine
