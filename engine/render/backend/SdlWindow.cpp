// The window, context and event loop on SDL2. Only this file (and the GL device) know SDL.

#include <SDL.h>

#include <cstdlib>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/render/backend/GlDevice.h"
#include "engine/render/detail/GraphicsDevice.h"

namespace engine {

// Holds the raw SDL handles the Window owns. Open fills them in, window before context, and the
// destructor releases them in reverse; a null handle means that step did not succeed and is
// skipped there.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Kept from the options because Present needs it after each swap.
    bool offscreen = false;
};

namespace {

// Turns an SDL keycode into the engine's key code, or -1 for a key that PumpEvents should drop.
int MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE: return KEY_SPACE;
        case SDLK_ESCAPE: return KEY_ESCAPE;
        case SDLK_RETURN: return KEY_RETURN;
        case SDLK_BACKSPACE: return KEY_BACKSPACE;
        case SDLK_F1: return KEY_F1;
        case SDLK_AC_BACK: return KEY_AC_BACK;
        // SDL's keycodes for printable characters equal their ASCII codes, so 33 to 126 pass
        // through unchanged: the A key arrives as 97. Space (32) lies just outside that range and
        // needs its own case above.
        default: return key >= 33 && key < 127 ? static_cast<int>(key) : -1;
    }
}

// Not cleared again here, so all windows share one SDL start and closing a window leaves SDL
// running.
bool s_videoStarted = false;

// Does its work on the first successful start. The video driver is picked then, so a later call
// returns at once whatever its offscreen argument says.
bool StartVideo(bool offscreen, std::string& error) {
    if (s_videoStarted) return true;
    // SDL reads the driver hint while the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches are handled as touches (and drive the pointer here), not as made-up mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    s_videoStarted = true;
    // Loaded once for the whole run: SDL would otherwise unload the driver with the last
    // window, and a window opened later (tests open many) would load it anew.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load OpenGL ES: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

// Finds out by really starting video with the normal driver, which then stays started for later
// Open calls. A failed start counts as no display and its error text is dropped.
bool Window::DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without either variable no desktop session is reachable; asking SDL would only make the
    // X11 and Wayland libraries print their complaints before it falls back to offscreen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
#endif
    std::string error;
    if (!StartVideo(false, error)) return false;
    // SDL falls back to drivers that show nothing; those are no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name != "offscreen" && name != "dummy" && SDL_GetNumVideoDisplays() > 0;
}

// Builds window, context and device in that order, each needing the one before. On failure it sets
// error and returns nullptr, and the half-built Window cleans up through its destructor.
std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    if (!StartVideo(options.offscreen, error)) return nullptr;
    // GL attributes are global to SDL and are read when the window and its context are created, so
    // they are reset and filled in before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // High DPI lets the drawable have more pixels than the window has points, which is why the two
    // sizes are queried separately below.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> w(new Window());
    w->m_impl = std::make_unique<Impl>();
    w->m_impl->offscreen = options.offscreen;
    w->m_impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.width, options.height, flags);
    if (!w->m_impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->m_impl->context = SDL_GL_CreateContext(w->m_impl->window);
    if (!w->m_impl->context) {
        error = std::string("cannot create an OpenGL ES 3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w->m_impl->window);
        // Cleared so that the destructor, which runs on return, does not destroy the window a
        // second time.
        w->m_impl->window = nullptr;
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->m_impl->window, w->m_impl->context);
    // Acts on the current context, so it must follow SDL_GL_MakeCurrent. Offscreen windows get
    // interval 0 even when vsync is asked for.
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    // Only one device may exist at a time, so one left from an earlier window is closed before
    // this context gets its own.
    detail::CloseGlDevice();
    detail::OpenGlDevice();
    w->UpdateSize();
    return w;
}

// The device goes first, with its context made current, because releasing GL objects needs a live
// context; the context follows and the window it draws to goes last.
Window::~Window() {
    if (!m_impl) return;
    if (m_impl->context) {
        SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
        detail::CloseGlDevice();
        SDL_GL_DeleteContext(m_impl->context);
    }
    if (m_impl->window) SDL_DestroyWindow(m_impl->window);
}

// Stores the size in pixels, not points: an 800x600 window on a display with scale 2 gives
// 1600x1200. The size in points is the fallback when SDL reports no drawable area.
void Window::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(m_impl->window, &w, &h);
    m_width = w;
    m_height = h;
    Screen::SetSize(w, h);
}

// Drains SDL's queue into the world's input queue in arrival order. Close requests are only
// recorded in a flag, and pause changes go straight to the world.
void Window::PumpEvents(World& world) {
    InputState& input = world.GetInput();
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(m_impl->window, &windowW, &windowH);
    // Mouse positions come in window points from the top-left; input wants pixels from the bottom-left.
    auto toPixels = [&](float x, float y) {
        // With 800x600 points and 1600x1200 pixels both scales are 2, so the point (100, 50)
        // becomes (200, 1100). The max keeps a window of zero size from dividing by zero.
        const float sx = static_cast<float>(m_width) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(m_height) / static_cast<float>(std::max(windowH, 1));
        return Vec2(x * sx, static_cast<float>(m_height) - y * sy);
    };
    // SDL gives finger positions as fractions of the window from the top-left, so only the pixel
    // size is needed: (0.25, 0.1) in 1600x1200 becomes (400, 1080).
    auto fingerToPixels = [&](float x, float y) {
        return Vec2(x * static_cast<float>(m_width), (1.f - y) * static_cast<float>(m_height));
    };
    // Passes on changes only. Minimising a window can raise both a focus loss and a minimise
    // event, and the world must see a single pause.
    auto pause = [&](bool paused) {
        if (paused == m_paused) return;
        m_paused = paused;
        world.SendApplicationPause(paused);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: m_closeRequested = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: pause(true); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: pause(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                    case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: pause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events SDL makes up from touches are dropped, as the finger cases already
                // move the pointer; buttons other than the left one do nothing.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m_pointer = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                input.Queue({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::POINTER_DOWN : InputEvent::Kind::POINTER_UP,
                             m_pointer});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                m_pointer = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                input.Queue({InputEvent::Kind::POINTER_MOVE, m_pointer});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vec2 p = fingerToPixels(e.tfinger.x, e.tfinger.y);
                const auto finger = static_cast<long long>(e.tfinger.fingerId);
                const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::BEGAN
                                         : e.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                                  : TouchPhase::MOVED;
                // Each finger is reported as a touch, ahead of any pointer event it causes. The
                // mask cuts SDL's 64-bit id down to a non-negative int.
                input.Queue({InputEvent::Kind::TOUCH, p, static_cast<int>(finger & 0x7fffffff), phase});
                // The first finger down drives the primary pointer, as the mouse does.
                if (e.type == SDL_FINGERDOWN && m_primaryFinger < 0) m_primaryFinger = finger;
                // Other fingers stop here. If finger 5 goes down, then 9, and 5 lifts, finger 9
                // does not take over; the pointer waits for the next finger to go down.
                if (finger != m_primaryFinger) break;
                m_pointer = p;
                if (e.type == SDL_FINGERDOWN) {
                    input.Queue({InputEvent::Kind::POINTER_DOWN, p});
                } else if (e.type == SDL_FINGERUP) {
                    input.Queue({InputEvent::Kind::POINTER_UP, p});
                    // -1 means no finger holds the pointer, so the next one down can claim it.
                    m_primaryFinger = -1;
                } else {
                    input.Queue({InputEvent::Kind::POINTER_MOVE, p});
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is skipped, so a held key queues one key-down, and a held space bar
                // one tap.
                if (e.key.repeat) break;
                const int key = MapKey(e.key.keysym.sym);
                if (key < 0) break;
                const bool down = e.type == SDL_KEYDOWN;
                input.Queue({down ? InputEvent::Kind::KEY_DOWN : InputEvent::Kind::KEY_UP, Vec2(0.f), key});
                // The space key taps at the pointer's position.
                if (key == KEY_SPACE)
                    input.Queue({down ? InputEvent::Kind::POINTER_DOWN : InputEvent::Kind::POINTER_UP, m_pointer});
                break;
            }
            default: break;
        }
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(m_impl->window);
    // Called after the swap because it counts the frame just submitted.
    if (m_impl->offscreen) detail::LimitFramesInFlight();
}

// Returns RGBA rows from the top down, the order image files use, or an empty vector when no
// device exists.
std::vector<std::uint8_t> Window::ReadFrame() const {
    auto* device = detail::GraphicsDevice::Current();
    if (!device) return {};
    auto pixels = device->ReadPixels({0, 0, m_width, m_height});
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(m_width) * 4u;
    // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4, then 1 and 3,
    // while row 2 stays.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(m_height - 1 - y) * row));
    return pixels;
}

bool Window::SaveScreenshot(const std::string& file, std::string& error) const {
    auto pixels = ReadFrame();
    if (pixels.empty()) {
        error = "there is no frame to save";
        return false;
    }
    // Screenshots are opaque even where the scene left alpha below 1.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(file.c_str(), m_width, m_height, 4, pixels.data(), m_width * 4)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace engine
