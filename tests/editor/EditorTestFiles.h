/*
 * Sets up a directory named after the running test, fills it through Copy on request and deletes
 * it afterwards, while the text helpers pass bytes through unchanged so that saved files can be
 * compared exactly.
 */
#pragma once
// The editor tests' scratch folder: each test edits copies of authored files there, never assets/.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "host/Modules.h"

namespace editor_test {

namespace fs = std::filesystem;

// Binary mode avoids newline translation; a file that cannot be opened reads as an empty string.
inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::RegisterAllTypes();
        dir = fs::temp_directory_path() / ("editor_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A copy of an authored file ("Levels/Level07") in the scratch folder.
    fs::path Copy(const std::string& assetPath) {
        // Only the last path part is kept: "Levels/Level07" becomes Level07.json directly in dir,
        // so a second asset of that name replaces the first.
        const fs::path target = dir / (fs::path(assetPath).filename().string() + ".json");
        fs::copy_file(fs::path(EDITOR_TEST_ASSET_DIR) / (assetPath + ".json"), target, fs::copy_options::overwrite_existing);
        return target;
    }
    engine::AssetDatabase assets{{EDITOR_TEST_ASSET_DIR}};
    fs::path dir;
};

}  // namespace editor_test
