/*
 * Turns JSON values into typed field values and back. A reader hands back an error text, empty on
 * success, and checks the kind and range of a value before storing it. Readers of lists, vectors
 * and described structs put the index or key in front of an inner error, so a nested failure reads
 * like a path: "points: [2]: expected a number". The writers produce the matching forms: names for
 * enum values, paths for objects and assets, null for none. Nothing is kept between calls; what a
 * reader needs from outside, such as the object lookup, comes in through the LoadContext.
 */
#include "engine/core/detail/FieldTraits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace engine {

namespace detail {

namespace {

// Long texts are cut in error messages, at a character boundary.
std::string Shortened(const std::string& text) {
    constexpr std::size_t LIMIT = 60;
    if (text.size() <= LIMIT) return text;
    // text[cut] is the first byte to go. While it is a UTF-8 continuation byte (10xxxxxx), the cut
    // moves back to that character's lead byte, so a character filling bytes 59 to 61 is dropped
    // whole and 59 bytes stay.
    std::size_t cut = LIMIT;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

std::string NumberText(double d) {
    char buffer[32];
    // Six significant digits are plenty for a message: the largest float shows as 3.40282e+38.
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
}

}  // namespace

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "the text \"" + Shortened(j.get_ref<const std::string&>()) + "\"";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + j.dump();
        default: return "a value of another kind";
    }
}

std::string ReadField(const FieldInfo& field, const Json& j, void* object, LoadContext& ctx) {
    try {
        // Errors come back as text; the catch is only for what the JSON library throws, and other
        // exceptions pass through.
        return field.read(j, object, ctx);
    } catch (const Json::exception& e) {
        return std::string("unreadable value: ") + e.what();
    }
}

std::string ReadSigned(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out) {
    auto range = [&] {
        return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
               JsonTypeName(j);
    };
    // The parser stores whole numbers without a minus sign as unsigned. They are compared as
    // unsigned first, because a value above the int64 maximum would turn negative if fetched as
    // int64. min needs no test here: FieldTraits passes the lowest value of a signed type, which
    // is below zero.
    if (j.is_number_unsigned()) {
        auto n = j.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(max)) return range();
        out = static_cast<std::int64_t>(n);
        return {};
    }
    if (j.is_number_integer()) {
        auto n = j.get<std::int64_t>();
        if (n < min || n > max) return range();
        out = n;
        return {};
    }
    // A number written with a fraction or exponent is stored as floating, so even 3.0 ends up
    // here.
    return "expected a whole number, found " + JsonTypeName(j);
}

std::string ReadUnsigned(const Json& j, std::uint64_t max, std::uint64_t& out) {
    if (j.is_number_unsigned()) {
        auto n = j.get<std::uint64_t>();
        if (n <= max) {
            out = n;
            return {};
        }
    }
    if (j.is_number_integer())  // negative, or above max
        return "expected a whole number from 0 to " + std::to_string(max) + ", found " + JsonTypeName(j);
    return "expected a whole number, found " + JsonTypeName(j);
}

std::string ReadFloating(const Json& j, double max, double& out) {
    if (!j.is_number()) return "expected a number, found " + JsonTypeName(j);
    // The range test below is phrased as "not within max" so that a NaN, which fails every
    // comparison, is refused as well.
    double d = j.get<double>();
    // The reader refuses numbers beyond double's range, so only a narrower type can overflow here.
    if (!(std::fabs(d) <= max))
        return "expected a number from " + NumberText(-max) + " to " + NumberText(max) + ", found " + JsonTypeName(j);
    out = d;
    return {};
}

// On an error at element i the elements before it are already in out, so callers read into a
// scratch array and copy it only on success.
std::string ReadVector(const Json& j, float* out, int n) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        return "expected a list of " + std::to_string(n) + " numbers, found " + JsonTypeName(j);
    for (int i = 0; i < n; ++i) {
        double d = 0.0;
        // Limiting the double to float's range keeps the cast below from overflowing to infinity.
        std::string error = ReadFloating(j[static_cast<std::size_t>(i)], std::numeric_limits<float>::max(), d);
        if (!error.empty()) return "[" + std::to_string(i) + "]: " + error;
        out[i] = static_cast<float>(d);
    }
    return {};
}

std::string ReadEnum(const Json& j, const EnumValues& values, std::int64_t& out) {
    if (j.is_string()) {
        for (auto& [name, value] : values)
            if (name == j.get_ref<const std::string&>()) {
                out = value;
                return {};
            }
    } else if (j.is_number_integer()) {
        // Signed and unsigned are compared apart: a negative enum value must not match a huge
        // unsigned number, nor a huge number wrap round to a negative value.
        for (auto& [name, value] : values)
            if (j.is_number_unsigned() ? value >= 0 && static_cast<std::uint64_t>(value) == j.get<std::uint64_t>()
                                       : value == j.get<std::int64_t>()) {
                out = value;
                return {};
            }
    }
    // No match, or a value of the wrong kind: the message lists both accepted spellings, as in
    // "expected one of SOFT, DISC (or 0, 1), found the number 7".
    std::string names, numbers;
    for (auto& [name, value] : values) {
        names += (names.empty() ? "" : ", ") + std::string(name);
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(value);
    }
    return "expected one of " + names + " (or " + numbers + "), found " + JsonTypeName(j);
}

std::string ReadList(const Json& j, const std::function<void(std::size_t)>& resize,
                     const std::function<std::string(const Json& element, std::size_t index)>& readElement) {
    if (j.is_null()) {
        resize(0);
        return {};
    }
    if (!j.is_array()) return "expected a list, found " + JsonTypeName(j);
    // The resize has to come first, because readElement stores into the slot at its index.
    resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string error = readElement(j[i], i);
        if (!error.empty()) return "[" + std::to_string(i) + "]: " + error;
    }
    return {};
}

std::string ReadObjectRef(const Json& j, LoadContext& ctx, SceneObject*& out) {
    // Cleared first, so null in the file and a failed lookup both leave out null; only the
    // returned text tells them apart.
    out = nullptr;
    if (j.is_null()) return {};
    if (!j.is_string()) return "expected the path of an object, found " + JsonTypeName(j);
    const std::string& path = j.get_ref<const std::string&>();
    // Null was accepted above, so a context without a lookup can still load fields that refer to
    // nothing.
    if (!ctx.findObject) return "references cannot be resolved here";
    out = ctx.findObject(path);
    if (!out) return "no object \"" + Shortened(path) + "\" in this file";
    return {};
}

std::string ReadAssetPath(const Json& j, std::optional<std::string>& out) {
    out.reset();
    if (j.is_null()) return {};
    if (!j.is_string()) return "expected an asset path, found " + JsonTypeName(j);
    out = j.get<std::string>();
    return {};
}

std::string ReadDescribed(const Json& j, void* object, const std::vector<FieldInfo>& fields, LoadContext& ctx) {
    if (!j.is_object()) return "expected an object, found " + JsonTypeName(j);
    // The walk goes over the keys of the file, not over the fields: a field the file leaves out
    // keeps the value it had, and a misspelt key is an error instead of being ignored. Fields read
    // before a failing one stay changed.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (auto& f : fields)
            if (f.name == it.key()) field = &f;
        if (!field) return it.key() + ": no such field";
        std::string error = ReadField(*field, it.value(), object, ctx);
        if (!error.empty()) return it.key() + ": " + error;
    }
    return {};
}

void WriteNull(Json& out) { out = nullptr; }
void WriteSigned(Json& out, std::int64_t n) { out = n; }
void WriteUnsigned(Json& out, std::uint64_t n) { out = n; }

void WriteFloating(Json& out, double d, bool single) {
    // A file cannot hold an infinity or NaN; null is what the JSON library would write for one.
    if (!std::isfinite(d)) {
        out = nullptr;
        return;
    }
    // A double needs no shortening here, since the JSON library prints it with enough digits to
    // read back the same.
    if (!single) {
        out = d;
        return;
    }
    // The shortest decimal that reads back as the same float (0.1f as 0.1); nine significant
    // digits always do. (Written with printf: the web build's library has no float to_chars.)
    const float value = static_cast<float>(d);
    char text[32];
    // 0.1f stops at one digit, since "0.1" reads back as the same float. 16777216 needs eight:
    // seven digits give 16777220, which is another float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    // Parsed as a double, not a float: widening 0.1f would put 0.10000000149011612 in the file.
    const double shortest = std::strtod(text, nullptr);
    // Below 9e15, which is under 2^53, a whole double is exact and fits an int64. Larger ones,
    // such as 1e20, stay floating.
    if (shortest == std::floor(shortest) && std::fabs(shortest) < 9e15)
        out = static_cast<std::int64_t>(shortest);  // 10, as files write it, not 10.0
    else
        out = shortest;
}

void WriteText(Json& out, std::string_view text) { out = std::string(text); }

void WriteVector(Json& out, const float* v, int n) {
    out = Json::array();
    // emplace_back adds a null and returns a reference to it, which WriteFloating then fills in
    // place.
    for (int i = 0; i < n; ++i) WriteFloating(out.emplace_back(), v[i], true);
}

// When two names share a value, the one listed first is written. A value with no name is written
// as its number.
void WriteEnum(Json& out, const EnumValues& values, std::int64_t value) {
    for (auto& [name, v] : values)
        if (v == value) {
            out = std::string(name);
            return;
        }
    out = value;
}

void WriteList(Json& out, std::size_t n, const std::function<void(Json& element, std::size_t index)>& writeElement) {
    out = Json::array();
    for (std::size_t i = 0; i < n; ++i) writeElement(out.emplace_back(), i);
}

void WriteObjectRef(Json& out, const SceneObject* object) {
    if (object)
        out = object->GetPath();
    else
        out = nullptr;
}

// An asset with an empty path cannot be named in a file, so it becomes null, just like no asset at
// all.
void WriteAssetPath(Json& out, const DataAsset* asset) {
    if (asset && !asset->GetAssetPath().empty())
        out = asset->GetAssetPath();
    else
        out = nullptr;
}

void WriteDescribed(Json& out, const void* object, const std::vector<FieldInfo>& fields) {
    // Starting from an object makes a struct without fields come out as {}, which ReadDescribed
    // accepts; it refuses null.
    out = Json::object();
    for (auto& f : fields) f.write(object, out[f.name]);
}

}  // namespace detail

void FieldTraits<bool>::Write(const bool& v, Json& out) { out = v; }

void FieldTraits<Quat>::Write(const Quat& v, Json& out) {
    // The order is spelled out as x, y, z, w to match Read. All four are needed, because a list of
    // three would be read back as Euler angles.
    const float f[4] = {v.x, v.y, v.z, v.w};
    detail::WriteVector(out, f, 4);
}

void FieldTraits<Color>::Write(const Color& v, Json& out) {
    const float f[4] = {v.r, v.g, v.b, v.a};
    detail::WriteVector(out, f, 4);
}

std::string FieldTraits<bool>::Read(const Json& j, bool& v, LoadContext&) {
    // Numbers and texts are not converted: 1 and "true" are both refused.
    if (!j.is_boolean()) return "expected true or false, found " + detail::JsonTypeName(j);
    v = j.get<bool>();
    return {};
}

std::string FieldTraits<std::string>::Read(const Json& j, std::string& v, LoadContext&) {
    if (j.is_null()) {
        v.clear();
        return {};
    }
    if (!j.is_string()) return "expected a string, found " + detail::JsonTypeName(j);
    v = j.get<std::string>();
    return {};
}

std::string FieldTraits<Quat>::Read(const Json& j, Quat& v, LoadContext&) {
    float f[4];
    if (j.is_array() && j.size() == 3) {
        std::string error = detail::ReadVector(j, f, 3);
        if (!error.empty()) return error;
        v = QuatFromEulerDegrees({f[0], f[1], f[2]});
        return {};
    }
    if (!j.is_array() || j.size() != 4)
        return "expected Euler angles [x, y, z] or a quaternion [x, y, z, w], found " + detail::JsonTypeName(j);
    std::string error = detail::ReadVector(j, f, 4);
    if (!error.empty()) return error;
    // The constructor takes w first, while the file has it last.
    Quat q(f[3], f[0], f[1], f[2]);
    // The file's quaternion need not have unit length: [0, 0, 0, 2] has length 2 and becomes [0,
    // 0, 0, 1].
    float length = glm::length(q);
    if (!(length >= 1e-6f)) return "a rotation quaternion cannot be zero";
    // Components near float's limit overflow when squared, and dividing by an infinite length
    // would leave all zeros.
    if (!std::isfinite(length)) return "a rotation quaternion is too long to normalize";
    v = glm::normalize(q);
    return {};
}

std::string FieldTraits<Color>::Read(const Json& j, Color& v, LoadContext&) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Alpha starts at 255, so "#rrggbb" gives an opaque colour.
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        // The length is tested beforehand because sscanf would not notice characters left over
        // after the last channel. n ends as the number of channels read, or 0 for a text that does
        // not fit.
        if (s.size() == 7 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3 ? 3 : 0;
        else if (s.size() == 9 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4 ? 4 : 0;
        if (!n) return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + detail::Shortened(s) + "\"";
        // "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
        v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return {};
    }
    // The fourth value stays 1 when the list has only three, which makes the colour opaque.
    float f[4] = {1, 1, 1, 1};
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", found " + detail::JsonTypeName(j);
    std::string error = detail::ReadVector(j, f, static_cast<int>(j.size()));
    if (!error.empty()) return error;
    v = {f[0], f[1], f[2], f[3]};
    return {};
}

}  // namespace engine
