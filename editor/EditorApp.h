#pragma once
// The authoring view's window and loop (./play --edit PATH).

#include <optional>
#include <string>

namespace engine {
class AssetDatabase;
}

namespace editor {

struct EditorOptions {
    std::string path;        // asset path ("Levels/Level07") or file
    std::string select;      // an object to select at start ("Level07/Cannon1")
    std::string screenshot;  // render offscreen, save the last frame, and quit
    std::optional<long> frames;
    bool check = false;      // the bot checks the level from the first frame
    int width = 1280, height = 860;
};

// Runs until the window closes (or, with a screenshot, after a few frames); the exit code.
int RunEditor(const EditorOptions& options, engine::AssetDatabase& assets);

}  // namespace editor
