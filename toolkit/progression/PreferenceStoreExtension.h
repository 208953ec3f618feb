#pragma once
// 64-bit and boolean values in the engine's preference store, which itself keeps only ints,
// floats and strings: a 64-bit value is stored as decimal text, a bool as the int 1 or 0.

#include <cstdint>
#include <string_view>

namespace PellGameplay {

class PreferenceStoreExtension {
public:
    // A missing or empty entry gives defaultValue; text that is not a signed 64-bit decimal
    // integer (white space around it and a leading sign are allowed) gives 0.
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static void SetLong(std::string_view key, std::int64_t value);
    // True only when the stored int is exactly 1; a missing entry gives defaultValue.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
};

}  // namespace PellGameplay
