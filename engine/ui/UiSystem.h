#pragma once
// The UI system of a world: its canvases, their drawing over the scene, and the event system
// that turns pointer presses into selection and clicks.
//
// Pointer presses are handled once per frame: on the first read of the selected element in the
// frame, or else after the frame's per-frame calls (World stage 4). A press selects the topmost
// interactable control under the pointer, or clears the selection when it lands on none; the
// release clicks that control when the pointer is still over it.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Bounds.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;
class UiDrawList;

class EventSystem {
public:
    // The event system of the current world (nullptr when there is no world).
    static EventSystem* Current();

    // The selected element, or nullptr (also once it has been destroyed).
    SceneObject* GetSelected();
    void SetSelected(SceneObject* object);
    // The topmost graphic that takes presses under a point in screen pixels, or nullptr.
    Graphic* Raycast(const Vec2& screenPoint) const;
    bool IsPointerOverUi() const;

    // Handles this frame's pointer input unless that was done already.
    void Process();

private:
    friend class UiSystem;
    explicit EventSystem(class UiSystem& system) : m_system(system) {}
    Selectable* SelectableAt(const Vec2& screenPoint) const;

    class UiSystem& m_system;
    Ref<SceneObject> m_selected;
    Ref<Selectable> m_pressed;
    std::uint64_t m_processedFrame = 0;
    World* m_world = nullptr;
};

class UiSystem : public WorldSystem {
public:
    // The world's UI system, created on first use (with the render system it draws through).
    static UiSystem& For(World& world);
    explicit UiSystem(World& world);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Root canvases in drawing order.
    std::vector<Canvas*> GetCanvasesInDrawOrder() const;
    EventSystem& GetEventSystem() { return m_events; }

    // Runs the layout containers of every canvas, parents before children.
    void UpdateLayout();
    // Every element's triangles in screen pixels, in drawing order (works without a device).
    void BuildDrawList(UiDrawList& out);

    void OnAnimate(float deltaTime) override;

private:
    World& m_world;
    std::vector<Canvas*> m_canvases;
    EventSystem m_events;
};

}  // namespace engine::ui
