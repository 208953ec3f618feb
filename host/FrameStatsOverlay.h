#pragma once
// The frame-time overlay of the host: frames per second, milliseconds per frame and draw calls
// in the top-left corner, shown and hidden with F1. It lives on its own canvas, kept across
// scene loads, drawn above every other canvas.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
namespace ui {
class Text;
}
}  // namespace engine

namespace host {

class FrameStatsOverlay : public engine::Component {
public:
    // Creates the overlay's objects in the world, hidden.
    static FrameStatsOverlay* Create(engine::World& world);
    void OnFrame() override;

private:
    engine::Ref<engine::ui::Text> m_text;
    double m_accumulated = 0.0;  // unscaled seconds since the text was last written
    int m_frames = 0;
};

}  // namespace host
