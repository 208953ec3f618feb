/*
 * Shows frame rate, frame time and draw calls in a panel that F1 turns on and off. Create builds
 * the objects and hands the overlay its text; OnFrame then sums frame times and rewrites the text
 * from their average.
 */
#include "host/FrameStatsOverlay.h"

#include <cstdio>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace host {

FrameStatsOverlay* FrameStatsOverlay::Create(engine::World& world) {
    engine::SceneObject* root = world.CreateObject("Frame Stats");
    world.KeepAcrossSceneLoads(root);
    root->AddComponent<engine::ui::Canvas>()->m_sortingOrder = 1 << 20;
    engine::SceneObject* label = world.CreateObject("Label", root);
    label->AddComponent<engine::ui::RectTransform>()->SetFixed({0.f, 1.f}, {400.f, 60.f}, {208.f, -36.f});
    auto* background = label->AddComponent<engine::ui::Image>();
    background->SetColor({0.f, 0.f, 0.f, 0.6f});
    background->m_raycastTarget = false;
    engine::SceneObject* textObject = world.CreateObject("Text", label);
    textObject->AddComponent<engine::ui::RectTransform>()->SetStretchToParent();
    auto* text = textObject->AddComponent<engine::ui::Text>();
    text->m_fontSize = 20.f;
    text->m_alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    text->m_raycastTarget = false;
    text->SetText("measuring...");
    // Only the label is hidden. The root that carries the overlay stays active, so OnFrame can
    // still see F1.
    label->SetActive(false);
    auto* overlay = root->AddComponent<FrameStatsOverlay>();
    overlay->m_text = engine::MakeRef(text);
    return overlay;
}

void FrameStatsOverlay::OnFrame() {
    engine::ui::Text* text = m_text.Get();
    if (!text) return;
    // The panel is found as the text's parent, so the text has to stay directly under the label.
    engine::SceneObject* label = text->GetObject().GetParent();
    if (engine::Input::GetKeyDown(engine::KEY_F1)) label->SetActive(!label->IsActiveSelf());
    // Unscaled time keeps the figures true when the game's time is slowed or paused.
    m_accumulated += engine::Time::UnscaledDeltaTime();
    ++m_frames;
    // Twice a second, so the figures can be read.
    if (m_accumulated < 0.5 || !label->IsActiveSelf()) return;
    // For example, 30 frames in 0.5 s give 16.67 ms and 60.0 FPS. m_frames is at least 1 here, as
    // it was just raised.
    const double ms = 1000.0 * m_accumulated / m_frames;
    auto* render = GetWorld()->GetSystem<engine::RenderSystem>();
    char line[128];
    std::snprintf(line, sizeof line, "  %.1f FPS   %.2f ms/frame   %d draws", 1000.0 / ms, ms,
                  render ? render->GetDrawCallsLastFrame() : 0);
    text->SetText(line);
    m_accumulated = 0.0;
    m_frames = 0;
}

}  // namespace host
