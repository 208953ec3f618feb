/*
 * Converts 64-bit and boolean values to and from types the preference store can hold. Reading a
 * long trims the text and then demands that all of it parses, so anything SetLong wrote comes back
 * unchanged.
 */
#include "toolkit/progression/PreferenceStoreExtension.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/PreferenceStore.h"

namespace PellGameplay {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed, and no
// locale is consulted.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<std::int64_t> ParseLong(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but not a plus sign; a sign followed by another is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus removed, "+-5" would be left as "-5", which from_chars accepts, so it is
        // refused here.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    // from_chars stops at the first character it can't use, so "12a" would yield 12 without the
    // end test. A number beyond 64 bits fails through the error code.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return parsed;
}

}  // namespace

std::int64_t PreferenceStoreExtension::GetLong(std::string_view key, std::int64_t defaultValue) {
    std::string text = engine::Preferences::GetString(key, "");
    if (text.empty()) return defaultValue;
    return ParseLong(text).value_or(0);
}

void PreferenceStoreExtension::SetLong(std::string_view key, std::int64_t value) {
    engine::Preferences::SetString(key, std::to_string(value));
}

bool PreferenceStoreExtension::GetBool(std::string_view key, bool defaultValue) {
    // The default is passed as 1 or 0 so that one comparison serves both a stored and a missing
    // entry; a stored 2 reads as false.
    return engine::Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PreferenceStoreExtension::SetBool(std::string_view key, bool value) {
    engine::Preferences::SetInt(key, value ? 1 : 0);
}

}  // namespace PellGameplay
