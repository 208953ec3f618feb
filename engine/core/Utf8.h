#pragma once
// The engine's one UTF-8 decoder and encoder. Every reader of UTF-8 text (text layout, the
// typewriter, the save-data writer) uses it, so malformed text reads the same everywhere:
// each byte that does not belong to a well-formed sequence stands for one U+FFFD, and decoding
// resumes at the next byte. Well-formed means the shortest form, no UTF-16 surrogate halves and
// nothing above U+10FFFF, so "\xC3A" reads as U+FFFD 'A' and "\xE2\x82" as two U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// The code point that starts at text[at] (at < text.size()), moving at past it; REPLACEMENT and
// one byte for a byte that starts no well-formed sequence.
char32_t Next(std::string_view text, std::size_t& at);
std::u32string Decode(std::string_view text);
// UTF-16 code units; characters above U+FFFF take a surrogate pair.
std::u16string DecodeToUtf16(std::string_view text);
// Appends the encoding of cp; a surrogate half or a value above U+10FFFF appends REPLACEMENT.
void Append(std::string& out, char32_t cp);
// Well-formed UTF-8 text: the input with every malformed byte replaced.
std::string Sanitize(std::string_view text);
bool IsValid(std::string_view text);

}  // namespace engine::utf8

namespace engine {
// Whether text is well-formed UTF-8 (the stores refuse or set aside text that is not).
inline bool IsValidUtf8(std::string_view text) { return utf8::IsValid(text); }
}  // namespace engine
