/*
 * Shows a loading spinner according to a request count, and fits a canvas rectangle to the safe
 * area. Each AddRequest is to be matched by a RemoveRequest, while Clear drops the outstanding
 * ones together. The canvas takes its rectangle in OnFirstFrame; after that OnFrame compares the
 * screen with the values UpdateSafeArea stored.
 */
#include "core/ui/Widgets.h"

#include "engine/core/detail/FieldTraits.h"
#include "engine/render/Screen.h"

namespace PellCore::UI {

void LoadingSpinnerWidget::Describe(engine::TypeBuilder<LoadingSpinnerWidget>& t) {
    t.Field("m_turnOnObjects", &LoadingSpinnerWidget::m_turnOnObjects)
        .Operation("AddRequest", &LoadingSpinnerWidget::AddRequest)
        .Operation("RemoveRequest", &LoadingSpinnerWidget::RemoveRequest)
        .Operation("Clear", &LoadingSpinnerWidget::Clear);
}

void PellamCanvas::Describe(engine::TypeBuilder<PellamCanvas>& t) {
    t.Field("m_canvas", &PellamCanvas::m_canvas)
        .Field("m_backgroundImage", &PellamCanvas::m_backgroundImage)
        .Field("m_bgSprite", &PellamCanvas::m_bgSprite)
        .Field("m_useTopSafeArea", &PellamCanvas::m_useTopSafeArea)
        .Field("m_useBottomSafeArea", &PellamCanvas::m_useBottomSafeArea);
}

void LoadingSpinnerWidget::AddRequest() {
    ++m_numPendingRequests;
    SetVisible(true);
}

void LoadingSpinnerWidget::RemoveRequest() {
    // From 2 pending, one removal leaves 1 and the spinner stays; the next gives 0 and hides it. A
    // surplus removal gives -1, which is put back to 0 so that the next AddRequest counts from 1.
    if (--m_numPendingRequests >= 1) return;
    m_numPendingRequests = 0;
    SetVisible(false);
}

void LoadingSpinnerWidget::Clear() {
    m_numPendingRequests = 0;
    SetVisible(false);
}

void LoadingSpinnerWidget::SetVisible(bool visible) {
    for (auto& object : m_turnOnObjects)
        if (engine::SceneObject* o = object.Get()) o->SetActive(visible);
    GetObject().SetActive(visible);
}

void PellamCanvas::OnFirstFrame() {
    if (engine::ui::Canvas* canvas = m_canvas.Get()) rect = engine::MakeRef(&canvas->GetRectTransform());
    if (engine::ui::Image* image = m_backgroundImage.Get()) {
        if (m_bgSprite)
            image->SetSprite(m_bgSprite);
        else
            image->GetObject().SetActive(false);
    }
    UpdateSafeArea();
}

void PellamCanvas::OnFrame() {
    if (engine::Screen::SafeArea() != m_lastSafeArea || engine::Screen::Height() != m_lastScreenHeight)
        UpdateSafeArea();
}

void PellamCanvas::UpdateSafeArea() {
    const engine::Rect safeArea = engine::Screen::SafeArea();
    const int screenHeight = engine::Screen::Height();
    // Stored ahead of the early returns, so OnFrame does not call again every frame when there is
    // no rectangle to fit.
    m_lastSafeArea = safeArea;
    m_lastScreenHeight = screenHeight;
    engine::ui::RectTransform* r = rect.Get();
    if (!r) return;
    r->SetAnchorMin({0.f, 0.f});
    r->SetAnchorMax({1.f, 1.f});
    if (safeArea.y <= 0.f || screenHeight <= 0) return;
    const float h = r->GetRect().height;
    const float H = static_cast<float>(screenHeight);
    // Screen pixels become canvas units through h / H. With H 2000, h 1000 and a safe area from y
    // 100 with height 1800, the bottom offset is 50.
    if (m_useBottomSafeArea) r->SetOffsetMin({0.f, safeArea.y / H * h});
    // In the same example the top is 1900 / 2000 * 1000 - 1000 = -50; a negative offset lowers the
    // top edge.
    if (m_useTopSafeArea) r->SetOffsetMax({0.f, (safeArea.y + safeArea.height) / H * h - h});
}

}  // namespace PellCore::UI
