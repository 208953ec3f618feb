#pragma once
// Pointer and touch input, gathered into one snapshot per frame.
// The platform (or a test script) queues raw events; World::Frame turns them into the snapshot
// at the start of the frame, so every component sees the same input during a frame.
// Positions are in pixels with the origin at the bottom-left of the screen.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};
    Vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::BEGAN;
};

struct InputEvent {
    enum class Kind { POINTER_DOWN, POINTER_UP, POINTER_MOVE, TOUCH, KEY_DOWN, KEY_UP } kind;
    Vec2 position{0.f};
    int id = 0;  // finger id for touches, key code for keys
    TouchPhase phase = TouchPhase::BEGAN;
};

class InputState {
public:
    void Queue(const InputEvent& e) { m_queue.push_back(e); }
    // Builds this frame's snapshot from the queued events.
    void BeginFrame();

    bool PointerDown() const { return m_down; }
    bool PointerUp() const { return m_up; }
    bool PointerHeld() const { return m_held; }
    Vec2 PointerPosition() const { return m_position; }
    const std::vector<Touch>& Touches() const { return m_touches; }
    bool KeyDown(int key) const;
    bool KeyHeld(int key) const;

private:
    std::vector<InputEvent> m_queue;
    bool m_down = false, m_up = false, m_held = false;
    Vec2 m_position{0.f};
    std::vector<Touch> m_touches;
    std::vector<int> m_keysDown, m_keysHeld;
};

// Static access to the current world's input.
class Input {
public:
    static bool GetPointerDown();
    static bool GetPointerUp();
    static bool GetPointer();
    static Vec2 PointerPosition();
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(int key);
    static bool GetKey(int key);
};

}  // namespace engine
