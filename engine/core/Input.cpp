/*
 * Turns queued input events into a per-frame snapshot, and gives static access to the current
 * world's input and clock. BeginFrame first clears what lasts a single frame, then replays the
 * queue in order, so held keys, the held pointer and its position carry over between frames. The
 * static Input and Time functions look up World::Current() on each call and fall back to neutral
 * values when there is no world.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

// The resets have to come before the replay, or they would wipe out this frame's events. A press
// and release queued together leave m_down and m_up both true and m_held false, so a quick tap is
// still seen.
void InputState::BeginFrame() {
    m_down = m_up = false;
    m_keysDown.clear();
    // Touches that ended last frame are gone; the rest are stationary until an event moves them.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELED; });
    for (auto& t : m_touches) {
        t.phase = TouchPhase::STATIONARY;
        t.deltaPosition = Vec2(0.f);
    }
    for (const InputEvent& e : m_queue) {
        switch (e.kind) {
            case InputEvent::Kind::POINTER_DOWN:
                m_down = true;
                m_held = true;
                m_position = e.position;
                break;
            case InputEvent::Kind::POINTER_UP:
                m_up = true;
                m_held = false;
                m_position = e.position;
                break;
            case InputEvent::Kind::POINTER_MOVE: m_position = e.position; break;
            case InputEvent::Kind::TOUCH: {
                auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
                if (it == m_touches.end()) {
                    // An unknown finger is added with the phase of its event, whatever that is,
                    // and no movement.
                    m_touches.push_back({e.id, e.position, Vec2(0.f), e.phase});
                } else {
                    // Sums the movement over the frame: events at x = 10, 14 and 20 for a finger
                    // last at 10 give a delta of 10. The delta must be taken before position is
                    // overwritten.
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // A touch that began this frame stays BEGAN until the next frame.
                    if (it->phase != TouchPhase::BEGAN || e.phase == TouchPhase::ENDED || e.phase == TouchPhase::CANCELED)
                        it->phase = e.phase;
                }
                break;
            }
            case InputEvent::Kind::KEY_DOWN:
                m_keysDown.push_back(e.id);
                // Listed once however often the key-down event repeats, while m_keysDown takes
                // every one.
                if (std::find(m_keysHeld.begin(), m_keysHeld.end(), e.id) == m_keysHeld.end()) m_keysHeld.push_back(e.id);
                break;
            case InputEvent::Kind::KEY_UP: std::erase(m_keysHeld, e.id); break;
        }
    }
    m_queue.clear();
}

bool InputState::KeyDown(int key) const { return std::find(m_keysDown.begin(), m_keysDown.end(), key) != m_keysDown.end(); }
bool InputState::KeyHeld(int key) const { return std::find(m_keysHeld.begin(), m_keysHeld.end(), key) != m_keysHeld.end(); }

namespace {
// Null when no world is current; the callers below test for it.
const InputState* Current() {
    World* w = World::Current();
    return w ? &w->GetInput() : nullptr;
}
}  // namespace

bool Input::GetPointerDown() { auto* s = Current(); return s && s->PointerDown(); }
bool Input::GetPointerUp() { auto* s = Current(); return s && s->PointerUp(); }
bool Input::GetPointer() { auto* s = Current(); return s && s->PointerHeld(); }
Vec2 Input::PointerPosition() { auto* s = Current(); return s ? s->PointerPosition() : Vec2(0.f); }
int Input::TouchCount() { auto* s = Current(); return s ? static_cast<int>(s->Touches().size()) : 0; }
Touch Input::GetTouch(int index) {
    auto* s = Current();
    // An index out of range gives a default Touch, whose phase is BEGAN, so callers should stay
    // below TouchCount().
    if (!s || index < 0 || index >= static_cast<int>(s->Touches().size())) return {};
    return s->Touches()[static_cast<std::size_t>(index)];
}
bool Input::GetKeyDown(int key) { auto* s = Current(); return s && s->KeyDown(key); }
bool Input::GetKey(int key) { auto* s = Current(); return s && s->KeyHeld(key); }

// --- Time ------------------------------------------------------------------------------------
namespace {
TimeState* CurrentTime() {
    World* w = World::Current();
    return w ? &w->GetTime() : nullptr;
}
}  // namespace

float Time::DeltaTime() { auto* t = CurrentTime(); return t ? t->deltaTime : 0.f; }
float Time::UnscaledDeltaTime() { auto* t = CurrentTime(); return t ? t->unscaledDeltaTime : 0.f; }
double Time::GameTime() {
    auto* t = CurrentTime();
    if (!t) return 0.0;
    // During a physics step the clock is the fixed-step time, so code that asks for the time there
    // sees the step's time and not the frame's.
    return t->inPhysicsStep ? t->fixedTime : t->gameTime;
}
double Time::UnscaledTime() { auto* t = CurrentTime(); return t ? t->unscaledTime : 0.0; }
float Time::TimeScale() { auto* t = CurrentTime(); return t ? t->timeScale : 1.f; }
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so the stored scale cannot make time run backwards.
    if (auto* t = CurrentTime()) t->timeScale = scale < 0.f ? 0.f : scale;
}
float Time::FixedDeltaTime() { auto* t = CurrentTime(); return t ? t->fixedDeltaTime : 0.02f; }
std::uint64_t Time::FrameCount() { auto* t = CurrentTime(); return t ? t->frameCount : 0; }

}  // namespace engine
