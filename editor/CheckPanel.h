#pragma once
// The panel's check: C (or the Check button) starts the bot on the level as it is in the document,
// C again or Esc cancels it. The check plays a slice of frames each editor frame and the panel
// shows its progress (attempt, game time), then its result: finished or not (a red line when the
// bot did not finish within the attempts), the attempts, each cannon's share of good tap moments
// (a line that selects the cannon when clicked) and the difficulty.
//
// An edit while a check runs starts it again on the edited level, once the level has stayed as it
// is for a few frames (a drag in the inspector is many edits), so what runs is always the level
// on screen; a result whose level has been edited since reads as for an older version (and as
// current again when undo brings that version back).

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/LevelCheck.h"

namespace engine {
class World;
}

namespace editor {

class EditSession;

class CheckPanel {
public:
    // The editor's frame spends this long on the check's frames.
    static constexpr std::chrono::milliseconds SLICE{8};
    // Updates without an edit before a check that an edit stopped starts again.
    static constexpr int QUIET_UPDATES = 12;

    CheckPanel(EditSession& session, std::vector<std::filesystem::path> roots);

    // Starts a check of the document as it is now, or cancels the running one.
    void Toggle();
    void Cancel();
    bool Running() const { return m_check && !m_check->Done(); }
    // An edit stopped the running check, which starts again once the level stays as it is.
    bool RestartPending() const { return m_restartPending; }
    // Once per editor frame: follows the document (an edit restarts a running check, another file
    // drops the check) and plays a slice of the check.
    void Update(std::chrono::nanoseconds budget = SLICE);
    // The last check started (running or done), nullptr when none.
    const LevelCheck* Check() const { return m_check.get(); }
    // Whether the last check's level is the document's as it is now.
    bool IsCurrent() const;
    // How often an edit has started the running check again.
    int Restarts() const { return m_restarts; }

    // The section in the panel window (Esc cancels a running check).
    void Draw();
    // Selects the document object that holds a reported cannon ("Level07/Cannon2/Barrel" selects
    // "Level07/Cannon2"); false when the document has none.
    bool SelectCannon(const CannonReport& cannon);

private:
    void Start();

    EditSession& m_session;
    std::vector<std::filesystem::path> m_roots;
    std::unique_ptr<LevelCheck> m_check;
    engine::World* m_editing = nullptr;  // the editor's world at the last update
    bool m_cancelled = false;
    int m_restarts = 0;
    bool m_restartPending = false;
    std::filesystem::path m_pendingFile;
    Document m_pendingLevel;  // the document as the last update saw it while a restart waits
    int m_quietUpdates = 0;
};

}  // namespace editor
