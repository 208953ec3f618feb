/*
 * Runs the authoring window: opens a level into an EditSession, then repeats one frame of events,
 * shortcuts, pointer drags, panel, checks and drawing until the window closes, the user quits or a
 * frame limit is reached. Keys and buttons for saving, checking, duplicating and deleting set the
 * same flags, which are carried out later in the frame. Session edits may rebuild the world, so
 * the live object and the camera are looked up anew each frame, and a drag keeps only positions,
 * angles and an index. While a level is being played, its own world takes over the frame and the
 * editing part is skipped.
 */
#include "editor/EditorApp.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include <imgui.h>

#include "editor/AuthoringView.h"
#include "editor/CheckPanel.h"
#include "editor/EditSession.h"
#include "editor/Inspector.h"
#include "editor/LevelCheck.h"
#include "editor/backend/PanelLayer.h"
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace editor {

namespace {

// Used both for the panel's window and for view.panelWidth, so the view and the panel agree on how
// much of the window is covered.
constexpr float PANEL_WIDTH = 380.f;
constexpr float PICK_REACH = 1.2f;  // world units around an object's centre that select it

// Smaller than PICK_REACH and tested before it, so a handle close to an object's centre can still
// be grabbed while clicks a little further off pick the object.
constexpr float HANDLE_REACH = 0.4f;  // around a spline point or the turn dot

// What the pointer holds while the button is down.
struct Drag {
    enum class Kind { NONE, MOVE, SPLINE_POINT, TURN } kind = Kind::NONE;
    engine::Vec3 grabOffset{0.f};    // the held thing's position minus the pointer's world point
    engine::Vec3 parentOffset{0.f};  // world minus local position of the dragged object
    int point = -1;                  // the spline point held
    bool written = false;            // a spline drag has written its first step (the rest join it)
    // The pointer at the last spline step. A step is written only when the pointer differs from
    // this, so pressing on a point without moving leaves the document alone.
    engine::Vec3 lastPointer{0.f};
    engine::Vec3 centre{0.f};        // what a turn turns about
    float startAngle = 0.f;          // the object's authored angle when the turn began
    float pointerAngle = 0.f;        // the pointer's angle about the centre then
    // The local rotation at the grab. Each frame of a turn is composed from this and not from the
    // previous frame, so no error adds up.
    engine::Quat startRotation{1.f, 0.f, 0.f, 0.f};
};

// Degrees about the z axis from +y, counter-clockwise, as the authored angles count.
float AngleAbout(const engine::Vec3& centre, const engine::Vec3& p) {
    // Passing -x first and y second puts zero at +y: a point straight above gives 0, one straight
    // to the left gives atan2(1, 0) = 90, one to the right gives -90. The result jumps between 180
    // and -180 straight below the centre.
    return glm::degrees(std::atan2(-(p.x - centre.x), p.y - centre.y));
}

// ImGui counts the mouse from the top left with y down, while the camera is given framebuffer
// pixels with y up. With a framebuffer 720 high and a scale of 2, a mouse y of 100 becomes 720 -
// 200 = 520.
engine::Vec3 PointerWorld(const engine::Camera& camera, const engine::Window& window) {
    const ImVec2 m = ImGui::GetIO().MousePos;
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    const engine::Vec3 p = camera.ScreenToWorldPoint(
        engine::Vec3(m.x * scale.x, static_cast<float>(window.GetHeight()) - m.y * scale.y, 0.f));
    // The depth is dropped so that pointer positions lie in the plane z = 0. A grab offset taken
    // against such a point carries the held thing's full z.
    return {p.x, p.y, 0.f};
}

// The click is only remembered inside the loop and applied after it, so the whole list is walked
// and highlighted against one selection.
void ObjectList(EditSession& session) {
    ImGui::TextUnformatted("Objects");
    ImGui::BeginChild("objects", ImVec2(0, 260), true);
    const DocumentObject* selected = session.Selected();
    std::string clicked;
    for (const auto& o : session.Objects()) {
        // The top object's path has no slash; find_last_of then gives npos, and adding 1 wraps it
        // to 0, which keeps the whole path. "Level07/Cannon1" gives "Cannon1".
        const std::string name = o.path.substr(o.path.find_last_of('/') + 1);
        // ImGui takes an indent of 0 to mean its default spacing, so the extra 1 keeps depth 0 at
        // the left edge: depth 0 indents by 1, depth 2 by 25. The Unindent below must use the same
        // amount.
        ImGui::Indent(static_cast<float>(o.depth) * 12.f + 1.f);
        // ImGui does not show what follows "##" but uses it for the item's identity, so objects of
        // the same name under different parents stay separate entries.
        if (ImGui::Selectable((name + "##" + o.pointer).c_str(), selected && selected->pointer == o.pointer)) clicked = o.path;
        ImGui::Unindent(static_cast<float>(o.depth) * 12.f + 1.f);
    }
    ImGui::EndChild();
    if (!clicked.empty()) session.Select(clicked);
}

}  // namespace

// Returns 1 when there is no display, or the window, the level or the screenshot fails, and 0
// otherwise, also when the window is closed with unsaved changes. A screenshot path alone decides
// that the run is offscreen.
int RunEditor(const EditorOptions& options, engine::AssetDatabase& assets) {
    const bool offscreen = !options.screenshot.empty();
    if (!offscreen && !engine::Window::DisplayAvailable()) {
        std::fprintf(stderr, "play: the authoring view needs a display; try --screenshot FILE to draw it offscreen\n");
        return 1;
    }
    engine::Window::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.offscreen = offscreen;
    windowOptions.title = "authoring view";
    std::string error;
    auto window = engine::Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "play: cannot open the authoring view: %s\n", error.c_str());
        return 1;
    }
    engine::Application::SetHeadless(false);
    // The editor and its checks never touch a player's stored progress.
    engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());

    // The view, panels, inspector and check panel below are given this session, so it is declared
    // before them: locals are destroyed in reverse order, and the session then outlives them while
    // the window outlives the session.
    EditSession session(assets);
    if (!session.Open(options.path, error)) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 1;
    }
    // A failed build is only reported, unlike a failed open: the document is loaded and can still
    // be edited.
    if (!session.BuildError().empty()) std::fprintf(stderr, "play: %s\n", session.BuildError().c_str());
    if (!options.select.empty() && !session.Select(options.select))
        std::fprintf(stderr, "play: no object %s in %s\n", options.select.c_str(), options.path.c_str());
    AuthoringView view(session);
    view.panelWidth = PANEL_WIDTH;
    PanelLayer panels;
    // The callback holds the session by reference and is asked for the state at that moment. A
    // close request held back this way is picked up by TakeCloseRequest below, which leads to the
    // unsaved changes dialog.
    panels.HoldCloseWhile([&session] { return session.Doc().IsDirty(); });
    bool askQuit = false;
    Inspector inspector(session);
    Drag drag;
    std::string status;
    CheckPanel checkPanel(session, assets.GetRoots());
    if (options.check) checkPanel.Toggle();
    std::unique_ptr<SoloGame> playing;  // the level running as in the game (P), until Esc

    // Zero means no limit. Without a given count an offscreen run draws 3 frames and a window runs
    // until closed; the screenshot is taken on the last frame of the limit.
    const long frameLimit = options.frames ? *options.frames : (offscreen ? 3 : 0);
    long frames = 0;
    auto last = std::chrono::steady_clock::now();
    std::string shownTitle;
    while (!frameLimit || frames < frameLimit) {
        // Input goes to the played world while there is one, otherwise to the edited one.
        if (engine::World* world = playing ? &playing->GetWorld() : session.GetWorld()) window->PumpEvents(*world);
        if (window->CloseRequested()) {
            if (session.Doc().IsDirty()) std::printf("play: closed with unsaved changes to %s\n", session.Doc().File().c_str());
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        // Offscreen frames each advance by the same 1/60 second, however long they really take to
        // draw.
        const float dt = offscreen ? 1.f / 60.f : std::chrono::duration<float>(now - last).count();
        last = now;
        engine::Screen::SetSize(window->GetWidth(), window->GetHeight());
        panels.BeginFrame(dt);
        ImGuiIO& io = ImGui::GetIO();
        // The continue at the end of this branch skips all the editing below, so the branch has to
        // end the panel frame, count it and present it by itself.
        if (playing) {
            // The game owns the frame; the editor shows only how to come back.
            if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
                // The played world is destroyed before the editor's is made current again. There
                // is no continue here, so the rest of this frame runs as an ordinary editing
                // frame.
                playing.reset();
                session.GetWorld()->MakeCurrent();
            } else {
                playing->GetWorld().Frame(dt);
                ImGui::SetNextWindowPos(ImVec2(8, 8));
                ImGui::Begin("Playing", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar);
                ImGui::Text("Playing %s - Esc returns to editing", session.Doc().File().filename().c_str());
                ImGui::End();
                panels.EndFrame(window->GetWidth(), window->GetHeight());
                ++frames;
                window->Present();
                continue;
            }
        }
        if (!io.WantTextInput && !io.KeyCtrl && PanelLayer::LetterPressed('P')) {
            checkPanel.Cancel();
            // Start is given the document in memory, so no save is needed first. On success this
            // frame still finishes as an editing frame, and the played world takes over from the
            // next one.
            playing = SoloGame::Start(session.Doc(), AssetPathOf(session.Doc().File(), assets.GetRoots()), assets.GetRoots(), error);
            if (!playing) {
                status = "play: " + error;
                // A failed start may have left another world current, so the editor's is put back
                // before the frame goes on.
                session.GetWorld()->MakeCurrent();
            }
        }

        // Keys: Ctrl+Z undo, Ctrl+Y (or Ctrl+Shift+Z) redo, Ctrl+S save, G snap.
        if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z))) {
            // The old status message is cleared only when a step was really undone or redone.
            if (io.KeyShift ? session.Redo() : session.Undo()) status.clear();
        }
        if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Y))) session.Redo();
        bool save = io.KeyCtrl && PanelLayer::LetterPressed('S');
        if (!io.WantTextInput && !io.KeyCtrl && PanelLayer::LetterPressed('G')) session.snapToGrid = !session.snapToGrid;
        // Q and E turn the selection 15 degrees (5 with Shift) about the level's axis.
        for (const auto& [key, sign] : {std::pair<char, float>{'Q', 1.f}, std::pair<char, float>{'E', -1.f}})
            if (!io.WantTextInput && !io.KeyCtrl && PanelLayer::LetterPressed(key) && session.Selected() &&
                !session.RotateSelected(sign * (io.KeyShift ? 5.f : 15.f), error))
                status = error;
        bool check = !io.WantTextInput && !io.KeyCtrl && PanelLayer::LetterPressed('C');
        // D copies the selection, Delete removes it.
        bool duplicate = !io.WantTextInput && !io.KeyCtrl && PanelLayer::LetterPressed('D');
        bool remove = !io.WantTextInput && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Delete));

        // Pointer in the level: a click on the turn dot turns the selection, on one of a selected
        // spline's points moves that point, elsewhere selects and moves an object. A move or turn
        // is one edit when released; a spline point writes every step, joined into one undo step.
        view.Prepare();
        // May be null; a click in the level is then ignored and a running drag is dropped below.
        engine::Camera* camera = view.GetCamera();
        // WantCaptureMouse keeps clicks on the panel from also reaching the level behind it.
        if (camera && !io.WantCaptureMouse && ImGui::IsMouseClicked(0)) {
            const engine::Vec3 pointer = PointerWorld(*camera, *window);
            const auto turnHandle = view.TurnHandle();
            auto near = [&](const engine::Vec3& p) { return glm::length(engine::Vec2(p.x - pointer.x, p.y - pointer.y)) < HANDLE_REACH; };
            drag = {};
            if (turnHandle && near(*turnHandle)) {
                // Both pointers are used unchecked, so TurnHandle must give a point only while an
                // object with a live counterpart is selected.
                const engine::Transform& t = session.LiveObject(*session.Selected())->GetTransform();
                drag.kind = Drag::Kind::TURN;
                drag.centre = t.GetPosition();
                drag.startAngle = session.SelectedAngle();
                drag.pointerAngle = AngleAbout(drag.centre, pointer);
                drag.startRotation = t.GetLocalRotation();
            } else if (auto point = session.PickSplinePoint(pointer, HANDLE_REACH)) {
                drag.kind = Drag::Kind::SPLINE_POINT;
                drag.point = *point;
                // Keeps the point from jumping to the pointer: a point at x 2.0 grabbed at 1.9 has
                // an offset of 0.1, and moving the pointer to 3.0 puts it at 3.1. If the position
                // is unknown the offset is zero.
                drag.grabOffset = session.SplinePointPosition(*point).value_or(pointer) - pointer;
                drag.lastPointer = pointer;
            } else if (auto picked = session.PickAt(pointer, PICK_REACH)) {
                session.Select(*picked);
                const engine::Transform& t = session.LiveObject(*session.Selected())->GetTransform();
                drag.kind = Drag::Kind::MOVE;
                drag.grabOffset = t.GetPosition() - pointer;
                drag.parentOffset = t.GetPosition() - t.GetLocalPosition();
            } else {
                session.ClearSelection();
            }
        }
        // Looked up again each frame and never kept in the drag, because each written spline step
        // rebuilds the world and the objects of the old one are gone.
        engine::SceneObject* held = session.Selected() ? session.LiveObject(*session.Selected()) : nullptr;
        if (drag.kind != Drag::Kind::NONE && (!held || !camera)) drag = {};
        if (drag.kind != Drag::Kind::NONE) {
            const engine::Vec3 pointer = PointerWorld(*camera, *window);
            const bool down = ImGui::IsMouseDown(0);
            // A threshold of 0 counts the smallest movement. ImGui still reports the distance from
            // the press in the frame of the release, so a plain click is told from a drag there
            // and adds no undo step.
            const bool dragged = ImGui::GetMouseDragDelta(0, 0.f).x != 0.f || ImGui::GetMouseDragDelta(0, 0.f).y != 0.f;
            if (drag.kind == Drag::Kind::MOVE) {
                // From the pointer to the object's world position, then down to its local one:
                // with a grab offset of 0.2 and a parent offset of 3, a pointer at x 7 gives 7 +
                // 0.2 - 3 = 4.2.
                engine::Vec3 local = pointer + drag.grabOffset - drag.parentOffset;
                local.z = held->GetTransform().GetLocalPosition().z;
                if (down)
                    held->GetTransform().SetLocalPosition(local);  // shown while dragging, written on release
                else if (dragged && !session.MoveSelected(local, error))
                    status = error;
            } else if (drag.kind == Drag::Kind::TURN) {
                // The pointer's change of angle is added to the authored angle, so the object does
                // not jump when grabbed. Starting at 30 with the pointer at 80, a pointer now at
                // 100 gives 50; with snapping, 50 / 15 rounds to 3 and gives 45.
                float angle = drag.startAngle + AngleAbout(drag.centre, pointer) - drag.pointerAngle;
                if (session.snapToGrid) angle = std::round(angle / 15.f) * 15.f;
                // The live object gets only the difference from the start angle, multiplied in
                // front of its starting rotation, so any tilt about the other axes is kept. The
                // document is written on release.
                if (down)
                    held->GetTransform().SetLocalRotation(
                        glm::angleAxis(glm::radians(angle - drag.startAngle), engine::Vec3(0.f, 0.f, 1.f)) * drag.startRotation);
                else if (dragged && !session.SetSelectedAngle(angle, error))
                    status = error;
            } else if (down && pointer != drag.lastPointer) {
                // Stored before the move is tried, so a refused move is not repeated each frame
                // while the pointer rests.
                drag.lastPointer = pointer;
                // The first successful step passes false and opens an undo step; later ones pass
                // true and join it. A failed first step leaves the flag false, so the next success
                // still opens its own. The call may rebuild the world, so held must not be used
                // after it.
                if (session.MoveSplinePoint(drag.point, pointer + drag.grabOffset, drag.written, error))
                    drag.written = true;
                else
                    status = error;
            }
            // Cleared last, because the frame of the release is the one that writes a move or a
            // turn.
            if (!down) drag = {};
        }

        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(PANEL_WIDTH, io.DisplaySize.y));
        ImGui::Begin("Level", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
        ImGui::TextUnformatted(session.Title().c_str());
        if (ImGui::BeginCombo("##levels", "Open a level...")) {
            for (const std::string& level : LevelList(assets)) {
                if (!ImGui::Selectable(level.c_str())) continue;
                // Opening replaces the document, so unsaved changes block it instead of being
                // lost.
                if (session.Doc().IsDirty())
                    status = "save or undo the changes first";
                else if (!session.Open(level, error))
                    status = error;
            }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        if (ImGui::Button("New level")) {
            if (session.Doc().IsDirty())
                status = "save or undo the changes first";
            else if (!session.OpenNew("Prefabs/Level/StarterLevel", NextLevelFile(assets), error))
                status = error;
            else
                status = "new level: Save writes " + session.Doc().File().string() +
                         "; add it to the LevelManager's m_levels in Scenes/Game to play it in the game";
        }
        if (ImGui::Button("Save")) save = true;
        ImGui::SameLine();
        if (ImGui::Button("Undo")) session.Undo();
        ImGui::SameLine();
        if (ImGui::Button("Redo")) session.Redo();
        ImGui::SameLine();
        ImGui::Checkbox("Snap (G)", &session.snapToGrid);
        ImGui::SameLine();
        if (ImGui::Button("Check (C)")) check = true;
        ImGui::TextDisabled("P plays; Q/E turn; D copies; Del removes");
        checkPanel.Draw();
        if (!session.BuildError().empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", session.BuildError().c_str());
        if (!status.empty()) ImGui::TextWrapped("%s", status.c_str());
        if (panels.TakeCloseRequest()) askQuit = true;
        if (askQuit) {
            // Called once for each request, while BeginPopupModal below runs every frame; ImGui
            // connects the two by the title, so both strings must stay equal.
            ImGui::OpenPopup("Unsaved changes");
            askQuit = false;
        }
        bool quit = false;
        if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::Text("%s has unsaved changes.", session.Doc().File().filename().c_str());
            if (ImGui::Button("Save and quit")) {
                // A failed save leaves quit false; the dialog closes and the reason shows in the
                // panel's status line.
                if (session.Save(error))
                    quit = true;
                else
                    status = error;
                ImGui::CloseCurrentPopup();
            }
            ImGui::SameLine();
            if (ImGui::Button("Quit without saving")) quit = true;
            ImGui::SameLine();
            if (ImGui::Button("Keep editing")) ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        if (!session.Faults().empty()) {
            ImGui::TextColored(ImVec4(1, 0.6f, 0.3f, 1), "Validation (%zu): click one to select its object",
                               session.Faults().size());
            const auto faults = session.Faults();  // selecting does not rebuild, but keep a copy all the same
            // The index after "##" keeps two faults with the same text apart.
            for (std::size_t i = 0; i < faults.size(); ++i)
                if (ImGui::Selectable((faults[i].text + "##fault" + std::to_string(i)).c_str())) session.SelectFaultObject(faults[i]);
        }
        ObjectList(session);
        if (ImGui::Button("Duplicate (D)")) duplicate = true;
        ImGui::SameLine();
        if (ImGui::Button("Delete (Del)")) remove = true;
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1.f);
        if (ImGui::BeginCombo("##add", "Add...")) {
            // New objects go to the middle of the view, where the designer is looking.
            // (Edits this frame may have rebuilt the world, and the view's camera with it.)
            view.Prepare();
            // Without a camera the level's origin is used. Only x and y are passed on, with z set
            // to 0, since the camera's own depth is not where a new object belongs.
            const engine::Vec3 centre = view.GetCamera() ? view.GetCamera()->GetTransform().GetPosition() : engine::Vec3(0.f);
            for (const std::string& path : LevelTemplates(assets))
                if (ImGui::Selectable(path.substr(path.find_last_of('/') + 1).c_str()) &&
                    !session.AddFromTemplate(path, {centre.x, centre.y, 0.f}, error))
                    status = error;
            if (ImGui::Selectable("Path (moves the selection)") && !session.AddPath({centre.x, centre.y, 0.f}, error))
                status = error;
            ImGui::EndCombo();
        }
        // Done before the inspector is drawn, so it already shows the selection these edits leave
        // behind.
        if (duplicate && !session.DuplicateSelected(error)) status = error;
        if (remove && !session.DeleteSelected(error)) status = error;
        inspector.Draw();
        if (!session.BuildMessages().empty() &&
            ImGui::CollapsingHeader(("Log of the last build (" + std::to_string(session.BuildMessages().size()) + ")").c_str()))
            for (const auto& m : session.BuildMessages()) ImGui::TextWrapped("%s", m.c_str());
        ImGui::End();

        // The bot plays the level as it is now, unsaved edits included, a slice a frame.
        if (check) checkPanel.Toggle();
        checkPanel.Update();
        if (quit) {
            // Leaving here skips panels.EndFrame, so the ImGui frame that was begun is closed
            // without drawing it.
            ImGui::EndFrame();
            break;
        }
        // Runs after the panel and the inspector, so edits made in them this frame are in the
        // saved file too.
        if (save) status = session.Save(error) ? "saved " + session.Doc().File().string() : error;

        const std::string title = session.Title();
        if (title != shownTitle) {
            panels.SetTitle(title);
            shownTitle = title;
        }
        // The level is drawn before the panels, which therefore lie on top of it.
        view.Draw(window->GetWidth(), window->GetHeight());
        panels.EndFrame(window->GetWidth(), window->GetHeight());
        ++frames;
        // The count was just raised, so this is the last frame of the limit. The picture is taken
        // when both level and panels are drawn and before Present.
        if (offscreen && frames == frameLimit) {
            if (!window->SaveScreenshot(options.screenshot, error)) {
                std::fprintf(stderr, "play: %s\n", error.c_str());
                return 1;
            }
            std::printf("play: wrote %s (%dx%d)\n", options.screenshot.c_str(), window->GetWidth(), window->GetHeight());
        }
        window->Present();
    }
    return 0;
}

}  // namespace editor
