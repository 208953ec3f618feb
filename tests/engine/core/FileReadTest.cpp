// Reading a whole file in one sized read: every byte comes back, and what fails is named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("file_read_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    std::filesystem::path dir;
};

TEST_F(FileReadTest, ReturnsEveryByteOfFilesOfAnySize) {
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 256);
    for (const std::string& bytes : {std::string(), std::string("a\0b\r\n", 5), big}) {
        auto path = Write("f.bin", bytes);
        auto text = ReadWholeFile(path);
        ASSERT_TRUE(text) << text.ErrorText();
        EXPECT_EQ(text.Value(), bytes);
        auto raw = ReadWholeFileBytes(path);
        ASSERT_TRUE(raw) << raw.ErrorText();
        EXPECT_EQ(std::string(raw.Value().begin(), raw.Value().end()), bytes);
    }
}

TEST_F(FileReadTest, AMissingFileOrAFolderIsNamed) {
    auto missing = ReadWholeFile(dir / "missing.json");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.ErrorText().find("missing.json"), std::string::npos) << missing.ErrorText();
    EXPECT_NE(missing.ErrorText().find("cannot be opened"), std::string::npos) << missing.ErrorText();
    // A folder opens like a file but has no size to read: named, and nothing is allocated for it.
    auto folder = ReadWholeFileBytes(dir);
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.ErrorText().find("not a regular file"), std::string::npos) << folder.ErrorText();
}

}  // namespace
}  // namespace engine
