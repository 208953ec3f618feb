#include "engine/core/detail/FieldTraits.h"

#include <cstdio>

namespace engine {

namespace detail {

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "the text \"" + j.get<std::string>() + "\"";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + j.dump();
        default: return "a value of another kind";
    }
}

std::string ReadVector(const Json& j, float* out, int n, const char*) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        return "expected a list of " + std::to_string(n) + " numbers, found " + JsonTypeName(j);
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) return "expected a list of " + std::to_string(n) + " numbers";
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return {};
}

std::string ReadObjectRef(const Json& j, LoadContext& ctx, SceneObject*& out) {
    out = nullptr;
    if (j.is_null()) return {};
    if (!j.is_string()) return "expected the path of an object, found " + JsonTypeName(j);
    std::string path = j.get<std::string>();
    if (!ctx.findObject) return "references cannot be resolved here";
    out = ctx.findObject(path);
    if (!out) return "no object \"" + path + "\" in this file";
    return {};
}

std::string ReadDescribed(const Json& j, void* object, const std::vector<FieldInfo>& fields, LoadContext& ctx) {
    if (!j.is_object()) return "expected an object, found " + JsonTypeName(j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (auto& f : fields)
            if (f.name == it.key()) field = &f;
        if (!field) return it.key() + ": no such field";
        std::string error = field->read(it.value(), object, ctx);
        if (!error.empty()) return it.key() + ": " + error;
    }
    return {};
}

}  // namespace detail

std::string FieldTraits<Quat>::Read(const Json& j, Quat& v, LoadContext&) {
    float f[4];
    if (j.is_array() && j.size() == 3) {
        std::string error = detail::ReadVector(j, f, 3, "");
        if (!error.empty()) return error;
        v = QuatFromEulerDegrees({f[0], f[1], f[2]});
        return {};
    }
    std::string error = detail::ReadVector(j, f, 4, "");
    if (!error.empty()) return "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
    Quat q(f[3], f[0], f[1], f[2]);
    if (glm::length(q) < 1e-6f) return "a rotation quaternion cannot be zero";
    v = glm::normalize(q);
    return {};
}

std::string FieldTraits<Color>::Read(const Json& j, Color& v, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s.size() == 7 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3 ? 3 : 0;
        else if (s.size() == 9 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4 ? 4 : 0;
        if (!n) return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
        v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return {};
    }
    float f[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
        std::string error = detail::ReadVector(j, f, 3, "");
        if (!error.empty()) return error;
    } else {
        std::string error = detail::ReadVector(j, f, 4, "");
        if (!error.empty()) return "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    }
    v = {f[0], f[1], f[2], f[3]};
    return {};
}

}  // namespace engine
