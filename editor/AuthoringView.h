#pragma once
// Draws the authoring view of an editing session: the level through our own renderer, as the
// player sees it, then the overlay pass (each component kind's editor-only drawing, the game
// camera's view rectangle, the selection) that the game never runs.

#include <filesystem>
#include <memory>
#include <optional>

#include "editor/EditSession.h"
#include "editor/drawing/OverlayBuilder.h"

namespace engine {
class Camera;
class Mesh;
}  // namespace engine

namespace editor {

// What the game scene says about framing a level, as its file has it: the main camera's authored
// place and size, its CameraFit settings (found: whether it has one) and the canvas scaling its
// insets are measured in.
struct GameFraming {
    engine::Vec3 cameraPosition{0.f, 0.f, -20.f};
    float orthographicSize = 12.5f;
    bool found = false;
    float margin = 0.f, minSize = 0.f;
    engine::Vec4 portraitInsets{0.f};
    engine::Vec2 referenceResolution{0.f};
    float match = 0.f;
};

class AuthoringView {
public:
    explicit AuthoringView(EditSession& session);
    ~AuthoringView();

    // Adds the editor's camera and light to the session's world (after every rebuild).
    void Prepare();
    // The overlay of the current world, without drawing it (tests read it).
    OverlayBuilder BuildOverlay() const;
    // Draws the level and the overlay into the current frame; false without a graphics device.
    bool Draw(int width, int height);
    engine::Camera* GetCamera() const { return m_camera; }
    // The dot on the selection's ring that turns it when dragged: where its up direction meets
    // the ring. Nothing without a selection.
    std::optional<engine::Vec3> TurnHandle() const;
    static constexpr float SELECTION_RING_RADIUS = 1.2f;
    // The game camera's view: its centre and half size in world units.
    engine::Vec3 gameViewCentre{0.f};
    engine::Vec2 gameViewHalfSize{7.03f, 12.5f};
    float panelWidth = 0.f;  // pixels on the left that the panels cover

private:
    void FitViewport();

    EditSession& m_session;
    int m_width = 0;  // of the window, at the last Draw
    engine::World* m_preparedFor = nullptr;
    engine::Camera* m_camera = nullptr;
    std::optional<GameFraming> m_gameFraming;  // read at the first Prepare
    // The editor camera's framing, kept for the file it was first made for.
    std::filesystem::path m_framedFile;
    engine::Vec2 m_editorCentre{0.f};
    float m_editorSize = 16.f;
    std::shared_ptr<engine::Mesh> m_sphere;
};

}  // namespace editor
