#pragma once
// The check: the bot plays the level as it is in the document (saved or not), alone, from its
// start, in a world of its own, and reports whether it finished and in how many attempts.

#include <filesystem>
#include <string>
#include <vector>

#include "editor/LevelDocument.h"

namespace editor {

struct CheckReport {
    bool finished = false;
    int attempts = 0;
    double gameTime = 0.0;
    std::string error;  // why the check could not run; empty when it did
};

// assetPath names the level ("Levels/Level07"); roots are the asset folders the game uses.
CheckReport CheckLevel(const LevelDocument& document, const std::string& assetPath,
                       const std::vector<std::filesystem::path>& roots, int maxAttempts = 10);

// The asset path of a file under one of the roots ("Levels/Level07"), or empty.
std::string AssetPathOf(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots);

}  // namespace editor
