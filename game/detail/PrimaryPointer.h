#pragma once
// The primary pointer of a frame: the first mouse button, or else the first touch.

#include "engine/core/Input.h"

namespace GameDetail {

inline bool PrimaryPointerDown() {
    if (engine::Input::GetPointerDown()) return true;
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::BEGAN;
}

inline bool PrimaryPointerUp() {
    if (engine::Input::GetPointerUp()) return true;
    if (engine::Input::TouchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase == engine::TouchPhase::ENDED || phase == engine::TouchPhase::CANCELED;
}

// Pixels from the bottom-left.
inline engine::Vec2 PrimaryPointerPosition() {
    if (!engine::Input::GetPointer() && !engine::Input::GetPointerUp() && engine::Input::TouchCount() > 0)
        return engine::Input::GetTouch(0).position;
    return engine::Input::PointerPosition();
}

}  // namespace GameDetail
