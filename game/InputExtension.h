#pragma once

#include "engine/core/Input.h"
#include "engine/render/Screen.h"

class InputExtension {
public:
    // The pointer position in screen widths (both components divided by the width in pixels).
    static engine::Vec2 unescaledMousePosition() {
        return engine::Input::PointerPosition() / static_cast<float>(engine::Screen::Width());
    }
};
