/*
 * Turns save values into JSON text and back. Writing visits the value's variant with ValueWriter,
 * which appends to one shared string and recurses through EncodeValue for lists and tables.
 * Reading is a single pass by Reader, whose methods move one shared offset forward and stop at the
 * first error. Numbers carry no type mark, so FormatNumber and ParseNumber belong together: a
 * float 1 is written as "1" and comes back as an int, which the typed getters of the save-data
 * manager allow for.
 */
#include "core/savedata/JsonSerializer.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/savedata/FloatChars.h"
#include "engine/core/Utf8.h"

namespace PellCore {

// ============================================================================================
// Writing
// ============================================================================================

namespace {

using engine::utf8::REPLACEMENT;

// Six characters and the terminator fit the buffer; the mask keeps the unit to four hex digits.
void AppendUnitEscape(std::string& out, unsigned unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unit & 0xFFFFu);
    out += buffer;
}

// Copies runs of plain ASCII in one append and decodes one character at a time between them. The
// output is pure ASCII whatever the input holds.
void EncodeString(std::string_view text, std::string& out) {
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        std::size_t plain = at;
        // A byte above 126 ends the run whether char is signed or not: it compares as negative in
        // one case and as too large in the other.
        while (plain < text.size() && text[plain] >= 32 && text[plain] <= 126 && text[plain] != '"' && text[plain] != '\\')
            ++plain;
        out.append(text.data() + at, plain - at);
        at = plain;
        if (at == text.size()) break;
        // Next moves the offset past the character it decodes, which is what lets the outer loop
        // advance.
        char32_t cp = engine::utf8::Next(text, at);
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (cp >= 32 && cp <= 126) {
                    out += static_cast<char>(cp);
                } else if (cp > 0xFFFF) {
                    char32_t v = cp - 0x10000;
                    AppendUnitEscape(out, 0xD800 + (v >> 10));
                    AppendUnitEscape(out, 0xDC00 + (v & 0x3FF));
                } else {
                    AppendUnitEscape(out, cp);
                }
        }
    }
    out += '"';
}

// Declared ahead because ValueWriter and EncodeValue call each other for nested values.
void EncodeValue(const SaveValue& value, std::string& out);

// The visitor needs one overload for each alternative of the value; the argument's type alone
// selects the text form.
struct ValueWriter {
    std::string& out;
    void operator()(std::monostate) { out += "null"; }
    void operator()(bool v) { out += v ? "true" : "false"; }
    void operator()(std::int32_t v) { AppendInteger(v); }
    void operator()(std::int64_t v) {
        // Past 15 digits the float form would change the stored value; the reader takes the exact
        // digits back as a 64-bit int.
        constexpr std::int64_t EXACT = 999999999999999;
        // 999999999999999 still goes through the double form and keeps its 15 digits;
        // 1000000000000000 would become "1E+15" there and be read as a float, so it is written
        // digit by digit.
        if (v > EXACT || v < -EXACT) AppendInteger(v);
        else out += JsonSerializer::FormatNumber(static_cast<double>(v));
    }
    // Integers of up to 15 digits have the same text in the general format.
    template <class Int>
    void AppendInteger(Int v) {
        // The longest 64-bit integer text has 20 characters, so the conversion cannot run out of
        // room and its error code needs no check.
        char buffer[24];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        out.append(buffer, end);
    }
    // The float is widened to a double, so 0.1f is written as 0.100000001490116. These 15 digits
    // are more than the 9 a float needs, so reading them gives the same float back.
    void operator()(float v) {
        // A bare NaN or Infinity is not JSON: it would make the whole bucket unreadable.
        if (std::isnan(v)) EncodeString("NaN", out);
        else if (std::isinf(v)) EncodeString(v > 0 ? "Infinity" : "-Infinity", out);
        else out += JsonSerializer::FormatNumber(v);
    }
    void operator()(const std::string& v) { EncodeString(v, out); }
    void operator()(const SaveList& list) {
        out += '[';
        bool first = true;
        for (const SaveValue& element : list) {
            if (!first) out += ", ";
            first = false;
            EncodeValue(element, out);
        }
        out += ']';
    }
    // Members come out in the table's own iteration order.
    void operator()(const SaveTable& table) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : table) {
            if (!first) out += ", ";
            first = false;
            EncodeString(key, out);
            out += ':';
            EncodeValue(element, out);
        }
        out += '}';
    }
};

void EncodeValue(const SaveValue& value, std::string& out) { std::visit(ValueWriter{out}, value.value); }

}  // namespace

// Rearranges the digits of a scientific text instead of formatting twice. It collects the
// significant digits without the point, reads the exponent, drops trailing zeros, and then places
// the point or adds an exponent. Values that are not finite return a bare word, which is not JSON;
// the float writer handles them before it gets here.
std::string JsonSerializer::FormatNumber(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Scientific with 14 decimals rounds to 15 significant digits: "-d.dddddddddddddde+XX".
    const std::string scientific = FloatChars::ToScientific(value, 14);
    // The view points into the local string, which has to stay alive until the digits and the
    // exponent are taken.
    std::string_view text(scientific);
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    std::string_view exponentText = text.substr(e + 1);
    // std::from_chars accepts a leading minus but no plus, so the plus of "e+03" has to go first.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    if (digits == "0") return "0";  // -0 too: the reader would take "-0" as the int 0 anyway
    std::string out = negative ? "-" : "";
    // The exponent is that of the first digit. From -4 to 14 the number is written out in full;
    // outside that range it takes the exponent form.
    if (exponent > -5 && exponent < 15) {
        if (exponent >= 0) {
            std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            // The digits end before the point, so zeros fill the gap: 1200 has digits "12" and
            // exponent 3, which makes whole 4 and adds two zeros.
            if (digits.size() <= whole) {
                out += digits + std::string(whole - digits.size(), '0');
            } else {
                // For 1234.5 the digits are "12345" and whole is 4, which gives "1234" and "5"
                // around the point.
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        } else {
            // For 0.0012 the digits are "12" and the exponent is -3, so two zeros stand between
            // the point and the digits.
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits: 0.00001 gives "1E-05", while an exponent of 100 keeps
    // all three.
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

std::string JsonSerializer::JsonEncode(const SaveValue& value) {
    std::string out;
    // The reserve only saves reallocations; longer texts still grow the string.
    out.reserve(BUILDER_CAPACITY);
    EncodeValue(value, out);
    return out;
}

std::string JsonSerializer::JsonEncode(const SaveTable& table) {
    std::string out;
    out.reserve(BUILDER_CAPACITY);
    // The writer is called on the table directly, so it need not be wrapped in a SaveValue first.
    ValueWriter{out}(table);
    return out;
}

// ============================================================================================
// Reading
// ============================================================================================

namespace {

template <class Int>
bool ParseInteger(std::string_view token, Int& out) {
    // std::from_chars refuses a plus, so one is removed here. The second check keeps "+-5" from
    // passing as -5.
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (!token.empty() && token.front() == '-') return false;
    }
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    // The whole token has to be used up: "12-3" stops after "12" and is refused.
    return ec == std::errc() && end == token.data() + token.size() && !token.empty();
}

bool ParseFloat(std::string_view token, float& out) {
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (!token.empty() && token.front() == '-') return false;
    }
    const char* first = token.data();
    const char* last = first + token.size();
    auto [end, ec] = FloatChars::FromChars(first, last, out);
    // This test comes before the range check, so text with leftovers is refused even if its number
    // is out of range.
    if (end != last || token.empty()) return false;
    if (ec == std::errc()) return true;
    // Out of a float's range: a magnitude too small to hold reads as the nearest float
    // (0 or a subnormal); one too large fails.
    double wide = 0;
    auto [wideEnd, wideEc] = FloatChars::FromChars(first, last, wide);
    // For "1e39" the double is valid but above FLT_MAX and is refused, which also keeps the cast
    // below within the float's range. "1e-50" passes and becomes 0.
    if (wideEc != std::errc() || wideEnd != last || std::fabs(wide) > FLT_MAX) return false;
    out = static_cast<float>(wide);
    return true;
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A recursive-descent parser over a view of the text, which must outlive it. A method that reads a
// value expects the offset on the value's first character and leaves it just past the last;
// whitespace is skipped by the callers. False means failure, and the message is then already in
// m_error.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // The value is built in place in the result.
    engine::Result<SaveValue> ReadDocument() {
        engine::Result<SaveValue> result{SaveValue()};
        SkipWhitespace();
        if (!ReadValue(result.Value())) return engine::Error{m_error};
        SkipWhitespace();
        if (m_at != m_text.size()) return Failure("unexpected text after the value");
        return result;
    }

private:
    engine::Error Failure(std::string_view what) {
        Fail(what);
        return engine::Error{m_error};
    }
    bool Fail(std::string_view what) {
        // The first message is kept, since it names the place where reading broke.
        if (m_error.empty()) m_error = "JSON at offset " + std::to_string(m_at) + ": " + std::string(what);
        return false;
    }

    void SkipWhitespace() {
        while (m_at < m_text.size()) {
            char c = m_text[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++m_at;
        }
    }
    bool AtEnd() const { return m_at >= m_text.size(); }
    bool Consume(char c) {
        if (AtEnd() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }

    bool ReadValue(SaveValue& out) {
        if (AtEnd()) return Fail("a value is missing");
        // The first character alone decides the kind of value. A number may start with a minus or
        // a digit; a leading plus is refused here although ParseNumber would accept it.
        char c = m_text[m_at];
        switch (c) {
            case '{': return ReadNested(out, &Reader::ReadObject);
            case '[': return ReadNested(out, &Reader::ReadArray);
            case '"': {
                std::string text;
                if (!ReadString(text)) return false;
                out = SaveValue(std::move(text));
                return true;
            }
            case 't': return ReadWord("true", SaveValue(true), out);
            case 'f': return ReadWord("false", SaveValue(false), out);
            case 'n': return ReadWord("null", SaveValue(), out);
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber(out);
                return Fail("unexpected character");
        }
    }

    // Objects and arrays recurse through here, so the count equals the number of open brackets:
    // 256 levels pass and the 257th fails.
    bool ReadNested(SaveValue& out, bool (Reader::*read)(SaveValue&)) {
        if (++m_depth > JsonSerializer::MAX_DEPTH) return Fail("nesting too deep");
        bool ok = (this->*read)(out);
        --m_depth;
        return ok;
    }

    bool ReadWord(std::string_view word, SaveValue value, SaveValue& out) {
        // Only the word's own length is compared; in "truex" the x is left over and fails at the
        // caller's check for what follows.
        if (m_text.substr(m_at, word.size()) != word) return Fail("unknown word");
        m_at += word.size();
        out = std::move(value);
        return true;
    }

    bool ReadNumber(SaveValue& out) {
        std::size_t start = m_at;
        while (!AtEnd() && IsNumberChar(m_text[m_at])) ++m_at;
        // The token takes in every number character, well formed or not, so "1-2" arrives as one
        // token and is refused as a whole instead of being split.
        std::string_view token = m_text.substr(start, m_at - start);
        if (!JsonSerializer::ParseNumber(token, out)) {
            // Going back makes the reported offset point at the start of the number, not behind
            // it.
            m_at = start;
            return Fail("number \"" + std::string(token) + "\" does not parse");
        }
        return true;
    }

    bool ReadHexUnit(unsigned& unit) {
        // Checked before the loop, so the four reads stay inside the text. The offset moves only
        // on success.
        if (m_at + 4 > m_text.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = HexValue(m_text[m_at + i]);
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        m_at += 4;
        return true;
    }

    bool ReadString(std::string& out) {
        ++m_at;  // the opening quotation mark
        for (;;) {
            if (AtEnd()) return Fail("unterminated string");
            char c = m_text[m_at++];
            if (c == '"') return true;
            if (c != '\\') {
                // Bytes other than the quotation mark and the backslash are copied as they are, so
                // UTF-8 and raw control characters pass unchanged.
                out += c;
                continue;
            }
            if (AtEnd()) return Fail("unterminated string");
            char escaped = m_text[m_at++];
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned unit = 0;
                    if (!ReadHexUnit(unit)) return Fail("\\u needs four hex digits");
                    engine::utf8::Append(out, JoinSurrogates(unit));
                    break;
                }
                default: break;  // an unknown escape is dropped with its character
            }
        }
    }

    // A high surrogate directly followed by an escaped low surrogate is one character; a
    // surrogate on its own has no character and becomes U+FFFD.
    char32_t JoinSurrogates(unsigned unit) {
        if (unit >= 0xDC00 && unit <= 0xDFFF) return REPLACEMENT;
        // A unit outside the surrogate range is the character itself.
        if (unit < 0xD800 || unit > 0xDBFF) return unit;
        std::size_t save = m_at;
        unsigned low = 0;
        // The steps run in order and stop at the first mismatch. For d83d and de00 the sum is
        // 0x10000 + 0xF400 + 0x200, which is U+1F600.
        if (Consume('\\') && Consume('u') && ReadHexUnit(low) && low >= 0xDC00 && low <= 0xDFFF)
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        m_at = save;
        return REPLACEMENT;
    }

    // The table is built locally and moved into the result at the closing brace, so a failed read
    // leaves the result as it was.
    bool ReadObject(SaveValue& out) {
        ++m_at;
        SaveTable table;
        SkipWhitespace();
        if (Consume('}')) {
            out = SaveValue(std::move(table));
            return true;
        }
        for (;;) {
            SkipWhitespace();
            // A comma therefore has to be followed by another member: {"a":1,} fails here.
            if (AtEnd() || m_text[m_at] != '"') return Fail("a member name is missing");
            std::string key;
            if (!ReadString(key)) return false;
            SkipWhitespace();
            if (!Consume(':')) return Fail("':' is missing");
            SkipWhitespace();
            SaveValue element;
            if (!ReadValue(element)) return false;
            table.insert_or_assign(std::move(key), std::move(element));  // a repeated key keeps the last value
            SkipWhitespace();
            if (Consume('}')) break;
            if (!Consume(',')) return Fail("',' or '}' is missing");
        }
        out = SaveValue(std::move(table));
        return true;
    }

    // After a comma a value is required, so [1,] fails in ReadValue on the closing bracket.
    bool ReadArray(SaveValue& out) {
        ++m_at;
        SaveList list;
        SkipWhitespace();
        if (Consume(']')) {
            out = SaveValue(std::move(list));
            return true;
        }
        for (;;) {
            SkipWhitespace();
            SaveValue element;
            if (!ReadValue(element)) return false;
            list.push_back(std::move(element));
            SkipWhitespace();
            if (Consume(']')) break;
            if (!Consume(',')) return Fail("',' or ']' is missing");
        }
        out = SaveValue(std::move(list));
        return true;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_depth = 0;
    std::string m_error;
};

}  // namespace

// Types a number by its text and leaves the result untouched on failure. "5" gives a 32-bit int,
// "5.0" a float, "2147483647" a 32-bit int by way of 64 bits, and "2147483648" a 64-bit int.
bool JsonSerializer::ParseNumber(std::string_view token, SaveValue& out) {
    bool hasPoint = token.find('.') != std::string_view::npos;
    bool hasExponent = token.find_first_of("eE") != std::string_view::npos;
    // An exponent without a point is read as a float too: the writer produces "1E-05" for small
    // magnitudes, and reading it as an integer would make the whole bucket unreadable.
    if (hasPoint || hasExponent) {
        float value = 0;
        if (!ParseFloat(token, value)) return false;
        out = SaveValue(value);
        return true;
    }
    // Nine characters hold at most 999999999, which fits 32 bits.
    if (token.size() <= 9) {
        std::int32_t value = 0;
        if (!ParseInteger(token, value)) return false;
        out = SaveValue(value);
        return true;
    }
    std::int64_t value = 0;
    if (!ParseInteger(token, value)) return false;
    constexpr std::int64_t LIMIT = std::int64_t{1} << 31;
    // Eleven characters are a sign and ten digits. Both limits are exclusive, so "-2147483648"
    // stays a 64-bit int, which GetInt accepts.
    if (token.size() <= 11 && value > -LIMIT && value < LIMIT) out = SaveValue(static_cast<std::int32_t>(value));
    else out = SaveValue(value);
    return true;
}

// The reader lives only for this call; the strings in the result are its own copies.
engine::Result<SaveValue> JsonSerializer::JsonDecode(std::string_view text) { return Reader(text).ReadDocument(); }

}  // namespace PellCore
