#pragma once
// Two small UI components of the core layer: a loading spinner that stays visible while requests
// are pending, and a canvas fitted into the screen's safe area.

#include <memory>
#include <vector>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace PellCore::UI {

// Hidden from creation until its first request; the count never goes below 0.
class LoadingSpinnerWidget : public BaseBehaviour {
public:
    static void Describe(engine::TypeBuilder<LoadingSpinnerWidget>& t);

    void OnCreate() override { SetVisible(false); }

    void AddRequest();
    void RemoveRequest();
    void Clear();
    int PendingRequests() const { return m_numPendingRequests; }

    std::vector<engine::Ref<engine::SceneObject>> m_turnOnObjects;

private:
    // The visible parts first, then the spinner's own object.
    void SetVisible(bool visible);

    int m_numPendingRequests = 0;
};

// Stretches a canvas's rectangle over its parent and keeps it clear of the bottom inset and the
// top cut-out of the safe area (each when asked). The safe area is read again whenever it or the
// screen size changes.
class PellamCanvas : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PellamCanvas>& t);

    void OnFirstFrame() override;
    void OnFrame() override;
    // Only once the rectangle has been taken (before the first frame).
    void UpdateSafeArea();

    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::Ref<engine::ui::Image> m_backgroundImage;
    std::shared_ptr<engine::Sprite> m_bgSprite;
    bool m_useTopSafeArea = false;
    bool m_useBottomSafeArea = false;
    engine::Ref<engine::ui::RectTransform> rect;

private:
    engine::Rect m_lastSafeArea;
    int m_lastScreenHeight = 0;
};

}  // namespace PellCore::UI
