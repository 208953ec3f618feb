/*
 * Runs a bot check of the open level beside the editor and shows its progress and result. Once per
 * editor frame, Update compares the document and the editor's world with what it saw last, then
 * stops the check, waits for the edits to pause or plays the next slice. Draw reads that state and
 * passes on cancelling and the selection of a cannon. A check and a pending restart do not exist
 * together: the check is dropped before the wait begins, and the wait ends before a new check is
 * made.
 */
#include "editor/CheckPanel.h"

#include <cstdio>
#include <utility>

#include <imgui.h>

#include "editor/EditSession.h"
#include "engine/core/World.h"

namespace editor {

namespace {

const ImVec4 RED{1.f, 0.35f, 0.35f, 1.f};
const ImVec4 GREEN{0.45f, 0.9f, 0.45f, 1.f};
const ImVec4 YELLOW{1.f, 0.85f, 0.3f, 1.f};

}  // namespace

CheckPanel::CheckPanel(EditSession& session, std::vector<std::filesystem::path> roots)
    : m_session(session), m_roots(std::move(roots)) {}

void CheckPanel::Start() {
    m_restartPending = false;
    m_check.reset();  // one check world at a time: the game's managers are one per process
    const LevelDocument& document = m_session.Doc();
    m_check = LevelCheck::Start(document, AssetPathOf(document.File(), m_roots), m_roots);
    m_editing = m_session.GetWorld();
    m_cancelled = false;
}

void CheckPanel::Toggle() {
    if (Running() || m_restartPending)
        Cancel();
    else
        Start();
}

// Drops a waiting restart or a running check. A finished check is left alone, so its result stays
// on the panel.
void CheckPanel::Cancel() {
    if (m_restartPending) {
        m_restartPending = false;
        m_cancelled = true;
        return;
    }
    if (!Running()) return;
    m_check.reset();
    m_cancelled = true;
}

bool CheckPanel::IsCurrent() const { return m_check && m_check->IsOf(m_session.Doc()); }

void CheckPanel::Update(std::chrono::nanoseconds budget) {
    // Takes the world seen at the last update and stores the present one, so a rebuild between two
    // updates shows as a changed pointer.
    engine::World* editing = std::exchange(m_editing, m_session.GetWorld());
    if (m_restartPending) {
        if (m_pendingFile != m_session.Doc().File()) {
            m_restartPending = false;  // another level is open
            return;
        }
        // Each change of the level sets the count back to zero. With QUIET_UPDATES at 12, the
        // check starts on the twelfth update in a row that finds the level unchanged.
        if (m_session.Doc().Root() != m_pendingLevel) {
            m_pendingLevel = m_session.Doc().Root();
            m_quietUpdates = 0;
            return;
        }
        if (++m_quietUpdates < QUIET_UPDATES) return;
        ++m_restarts;
        Start();
    }
    if (!m_check) return;
    // Worked out before the check is reset below, because the answer is still needed afterwards.
    const bool sameFile = m_check->File() == m_session.Doc().File();
    // Both tests count: an edit undone between two updates leaves the document equal but the world
    // rebuilt, while an edit that fails to build changes the document and keeps the old world.
    if (Running() && (!IsCurrent() || editing != m_session.GetWorld())) {
        // The editor rebuilt its level while the check's game held the process-wide managers:
        // the level took their colours, and tearing down the editor's last world reset them
        // under the game. Built again with no check running, the level is as it would be with
        // none; the check starts over on the level as it is once the edits pause.
        m_check.reset();
        m_session.Rebuild();
        m_editing = m_session.GetWorld();
        if (!sameFile) return;
        m_restartPending = true;
        m_pendingFile = m_session.Doc().File();
        m_pendingLevel = m_session.Doc().Root();
        m_quietUpdates = 0;
        return;
    } else if (!sameFile) {
        m_check.reset();  // another level is open
        return;
    }
    m_check->Advance(budget);
}

// Tries the cannon's own path, then its parents from the nearest up. A name with no slash left
// becomes empty, which ends the loop.
bool CheckPanel::SelectCannon(const CannonReport& cannon) {
    for (std::string path = cannon.name; !path.empty();) {
        if (m_session.Select(path)) return true;
        const std::size_t slash = path.find_last_of('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
    return false;
}

void CheckPanel::Draw() {
    // While a text field has the keyboard, Esc belongs to it and does not cancel.
    if ((Running() || m_restartPending) && !ImGui::GetIO().WantTextInput &&
        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
        Cancel();
    if (m_cancelled) ImGui::TextDisabled("Check cancelled");
    if (m_restartPending) {
        ImGui::TextDisabled("Level edited: the check starts again when you pause");
        if (ImGui::SmallButton("Cancel check (Esc)")) Cancel();
        return;
    }
    if (!m_check) return;
    if (Running()) {
        ImGui::Text("Checking: attempt %d of %d, %.1f s of game time", m_check->Attempt(), m_check->MaxAttempts(),
                    m_check->GameTime());
        if (ImGui::SmallButton("Cancel check (Esc)")) Cancel();
        return;
    }
    const CheckReport& report = m_check->Report();
    if (!report.error.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, RED);
        ImGui::TextWrapped("Check: %s", report.error.c_str());
        ImGui::PopStyleColor();
        return;
    }
    if (!IsCurrent()) ImGui::TextColored(YELLOW, "For an older version of the level: C checks it as it is now");
    // An attempt count past the maximum means the bot used them all up; a count within it on an
    // unfinished report means it gave up during that attempt.
    if (report.finished)
        ImGui::TextColored(GREEN, "Finished in %d attempt%s (%.1f s game time)", report.attempts,
                           report.attempts == 1 ? "" : "s", report.gameTime);
    else if (report.attempts > m_check->MaxAttempts())
        ImGui::TextColored(RED, "Not finished in %d attempts", m_check->MaxAttempts());
    else
        ImGui::TextColored(RED, "Not finished: the bot gave up after %.0f s of game time in attempt %d", report.gameTime,
                           report.attempts);
    ImGui::TextWrapped("Difficulty %.1f bits. Each cannon's share of its swing in which a tap reaches the next target:",
                       report.difficulty);
    for (std::size_t i = 0; i < report.cannons.size(); ++i) {
        const CannonReport& cannon = report.cannons[i];
        char line[160];
        // hitShare is a fraction, so 0.25 prints as 25%. ImGui does not show what follows ##, but
        // uses it to tell apart lines that read the same.
        std::snprintf(line, sizeof line, "  %-12s %3.0f%%%s##checkcannon%zu", CannonLabel(cannon).c_str(), cannon.hitShare * 100.f,
                      cannon.fused ? "  (fuse)" : "", i);
        if (ImGui::Selectable(line)) SelectCannon(cannon);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Click to select %s", cannon.name.c_str());
    }
}

}  // namespace editor
