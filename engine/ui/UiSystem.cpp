/*
 * Ties canvases, layout, drawing and pointer input together for one world. Walk gives layout, hit
 * testing and drawing the same order, so the last graphic hit is the one drawn on top. Layout runs
 * before each draw list is built and before each press or release is tested, so both work on
 * current rectangles. Pointer input goes through Process, which acts at most once per frame,
 * whether GetSelected or OnAnimate calls it first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Anchoring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// Visits the active objects below root in drawing order: parents first, siblings by index.
void Walk(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    // An inactive object hides its whole subtree, since the children are not reached.
    if (!object.IsActiveInHierarchy()) return;
    visit(object);
    const auto children = object.GetChildren();  // a copy: visits may reorder siblings
    for (auto& child : children) Walk(*child, visit);
}

}  // namespace

// --- event system ----------------------------------------------------------------------------

EventSystem* EventSystem::Current() {
    World* world = World::Current();
    return world ? &UiSystem::For(*world).GetEventSystem() : nullptr;
}

SceneObject* EventSystem::GetSelected() {
    // Handles a pending press first, so a caller early in the frame already sees the new
    // selection.
    Process();
    return m_selected.Get();
}

// Does not process input first: a press not yet handled this frame will replace what is set here.
void EventSystem::SetSelected(SceneObject* object) { m_selected = object ? object->GetRef() : Ref<SceneObject>(); }

// Tests rectangles as they stand and runs no layout, so Process updates the layout before it gets
// here.
Graphic* EventSystem::Raycast(const Vec2& point) const {
    Graphic* hit = nullptr;
    for (Canvas* canvas : m_system.GetCanvasesInDrawOrder())
        Walk(canvas->GetObject(), [&](SceneObject& o) {
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->IsEnabled() || !g->m_raycastTarget) continue;
                const RectTransform* rect = g->GetRectTransform();
                if (rect && rect->GetScreenRect().Contains(point)) hit = g;  // later ones draw on top
            }
        });
    return hit;
}

bool EventSystem::IsPointerOverUi() const { return Raycast(Input::PointerPosition()) != nullptr; }

Selectable* EventSystem::SelectableAt(const Vec2& point) const {
    Graphic* hit = Raycast(point);
    if (!hit) return nullptr;
    // The nearest enabled control at or above the hit graphic decides. When it is not interactable
    // the answer is nullptr, and the press does not pass on to a control further up or behind.
    for (SceneObject* o = &hit->GetObject(); o; o = o->GetParent())
        if (auto* s = o->GetComponent<Selectable>(); s && s->IsEnabled()) return s->IsInteractable() ? s : nullptr;
    return nullptr;
}

void EventSystem::Process() {
    const std::uint64_t frame = m_world->GetTime().frameCount;
    if (frame == 0 || frame == m_processedFrame) return;
    // Marked before any handler runs, so a handler that calls GetSelected does not start the same
    // press again.
    m_processedFrame = frame;
    const InputState& input = m_world->GetInput();
    if (input.PointerDown()) {
        m_system.UpdateLayout();
        Selectable* target = SelectableAt(input.PointerPosition());
        SetSelected(target ? &target->GetObject() : nullptr);
        // Held as a Ref across frames, because the control may be destroyed before the release.
        m_pressed = target ? target->GetRef<Selectable>() : Ref<Selectable>();
        if (target) {
            target->OnPointerDown();
            Selectable::AnyPressed().Send(*target);
        }
    }
    // Comes after the press, so a press and release in one frame still make a click.
    if (input.PointerUp()) {
        Selectable* pressed = m_pressed.Get();
        m_pressed.Reset();
        if (pressed) {
            // Sent wherever the pointer is, so the control leaves its pressed state even when no
            // click follows.
            pressed->OnPointerUp();
            m_system.UpdateLayout();
            // Looks the control up afresh after OnPointerUp and layout: one that has moved away,
            // been covered or stopped being interactable gets no click.
            if (SelectableAt(input.PointerPosition()) == pressed) pressed->OnClick();
        }
    }
}

// --- UI system -------------------------------------------------------------------------------

UiSystem& UiSystem::For(World& world) {
    if (auto* s = world.GetSystem<UiSystem>()) return *s;
    return world.AddSystem<UiSystem>(world);
}

UiSystem::UiSystem(World& world) : m_world(world), m_events(*this) {
    m_events.m_world = &world;
    RenderSystem::For(world).SetOverlayPass([this](engine::detail::GraphicsDevice& device) {
        UiDrawList list;
        BuildDrawList(list);
        // Maps screen pixels with the origin at the bottom left and y up. Runs are drawn in list
        // order, as alpha blending needs.
        const Mat4 pixels = glm::ortho(0.f, static_cast<float>(Screen::Width()), 0.f, static_cast<float>(Screen::Height()));
        for (const auto& run : list.GetRuns())
            device.DrawTriangles(run.vertices, run.texture, pixels, engine::detail::BlendMode::ALPHA, false);
    });
}

void UiSystem::Register(Canvas* canvas) {
    // Registering twice is harmless; a duplicate would be walked and drawn twice.
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end()) m_canvases.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) { std::erase(m_canvases, canvas); }

std::vector<Canvas*> UiSystem::GetCanvasesInDrawOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : m_canvases)
        if (c->IsRootCanvas()) roots.push_back(c);
    // Stable, so canvases with equal m_sortingOrder keep their order of registration.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });
    return roots;
}

void UiSystem::UpdateLayout() {
    // Parents come first, so a child's container runs after those above it have been applied.
    for (Canvas* canvas : GetCanvasesInDrawOrder())
        Walk(canvas->GetObject(), [](SceneObject& o) {
            if (auto* safe = o.GetComponent<SafeAreaRect>(); safe && safe->IsEnabled()) safe->Apply();
            if (auto* landscape = o.GetComponent<LandscapeRect>(); landscape && landscape->IsEnabled()) landscape->Apply();
            if (auto* group = o.GetComponent<VerticalLayoutGroup>(); group && group->IsEnabled()) group->Apply();
        });
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    UpdateLayout();
    for (Canvas* canvas : GetCanvasesInDrawOrder()) {
        const float scale = canvas->GetScaleFactor();
        Walk(canvas->GetObject(), [&](SceneObject& o) {
            for (Graphic* g : o.GetComponents<Graphic>()) {
                // Drawing ignores m_raycastTarget, so a graphic can be visible and still let
                // presses through.
                if (!g->IsEnabled()) continue;
                if (const RectTransform* rect = g->GetRectTransform())
                    g->Populate(out, rect->GetScreenRect(), scale);
                else
                    g->ReportMissingRectTransform();
            }
        });
    }
}

// Catches frames in which nobody read the selection; otherwise Process returns at once.
void UiSystem::OnAnimate(float) { m_events.Process(); }

}  // namespace engine::ui
