/*
 * Converts between UTF-8 bytes and code points, with Next as the single place where malformed
 * input is judged. The decoding loops, Sanitize and IsValid call Next until the text is used up;
 * it advances by at least one byte per call, so they end on any input. Append is the reverse
 * direction and is what Sanitize uses to write replacements.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8 {

char32_t Next(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The lead byte gives the length, its payload bits and the smallest code point that needs this
    // length. A length left at 0 marks a stray continuation byte or a lead of 0xF8 and above.
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    }
    // The length check comes before the loop below reads ahead, so a sequence cut off by the end
    // of the text is not read past it.
    if (length == 0 || text.size() - at < length) {
        ++at;
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 gives 0, below 0x80), values past the Unicode range and
    // surrogate halves (ED A0 80 gives 0xD800).
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return REPLACEMENT;
    }
    at += length;
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so this reservation is enough for the whole result.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) out.push_back(Next(text, at));
    return out;
}

std::u16string DecodeToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = Next(text, at);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, whose upper ten bits give 0xD83D and lower ten 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC is written as E2 82 AC: the top four bits, then two groups of six.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t cp = Next(text, at);
        // A decoded U+FFFD may have been written as such; copy the bytes of anything well-formed.
        if (cp == REPLACEMENT && at - start == 1) Append(out, REPLACEMENT);
        else out.append(text.substr(start, at - start));
    }
    return out;
}

bool IsValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // The byte count tells the cases apart: U+FFFD written in the text takes three bytes, a
        // malformed byte one.
        const std::size_t start = at;
        if (Next(text, at) == REPLACEMENT && at - start == 1) return false;
    }
    return true;
}

}  // namespace engine::utf8
