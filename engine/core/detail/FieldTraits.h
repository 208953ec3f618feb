#pragma once
// The field readers: FieldBuilder::Field and the built-in FieldTraits, for the sources that hold
// Describe bodies, loaders and tests. The templates here only dispatch on the field's type; every
// look at the JSON value happens in non-template functions (detail/FieldTraits.cpp), so that
// neither this header nor the objects built from it need the JSON library.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
// The enumeration a field holds, itself or as the elements of a list; void for other fields.
template <class M>
struct EnumOf {
    using type = void;
};
template <class E>
    requires std::is_enum_v<E>
struct EnumOf<E> {
    using type = E;
};
template <class E, class A>
    requires std::is_enum_v<E>
struct EnumOf<std::vector<E, A>> {
    using type = E;
};
}  // namespace detail

template <class T>
template <class M>
FieldBuilder<T>& FieldBuilder<T>::Field(std::string name, M T::*member) {
    m_fields.push_back(FieldInfo{
        std::move(name), nullptr,
        [member](const Json& j, void* o, LoadContext& ctx) {
            return FieldTraits<M>::Read(j, static_cast<T*>(o)->*member, ctx);
        },
        [member](const void* s, void* d, CopyContext& ctx) {
            FieldTraits<M>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, ctx);
        },
        {}});
    using E = typename detail::EnumOf<M>::type;
    if constexpr (!std::is_void_v<E>)
        for (const auto& entry : *EnumNames<E>::Get()) m_fields.back().enumNames.push_back(entry.first);
    return *this;
}

namespace detail {

// The value as error texts show it: "the number 1.5", "the text \"abc\"", "a list".
std::string JsonTypeName(const Json& j);
// A field's read with every exception of the JSON library turned into the returned error.
std::string ReadField(const FieldInfo& field, const Json& j, void* object, LoadContext& ctx);

// Whole numbers in [min, max]; anything else (a fraction, 1e20, a number out of range) is an error.
std::string ReadSigned(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out);
std::string ReadUnsigned(const Json& j, std::uint64_t max, std::uint64_t& out);
// Numbers whose size is at most max (the largest float, or double).
std::string ReadFloating(const Json& j, double max, double& out);
// n numbers in a list, each within float's range.
std::string ReadVector(const Json& j, float* out, int n);

using EnumValues = std::vector<std::pair<std::string_view, std::int64_t>>;
// A name of values, or one of their numbers.
std::string ReadEnum(const Json& j, const EnumValues& values, std::int64_t& out);

// A list: resize is called with its length (0 for null), then readElement for each element.
std::string ReadList(const Json& j, const std::function<void(std::size_t)>& resize,
                     const std::function<std::string(const Json& element, std::size_t index)>& readElement);

// The path of an object of the file being loaded; out is null for a JSON null.
std::string ReadObjectRef(const Json& j, LoadContext& ctx, SceneObject*& out);
// An asset path; none for a JSON null.
std::string ReadAssetPath(const Json& j, std::optional<std::string>& out);
// A JSON object whose keys are the given fields.
std::string ReadDescribed(const Json& j, void* object, const std::vector<FieldInfo>& fields, LoadContext& ctx);

}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string Read(const Json& j, bool& v, LoadContext& ctx);
    static void Copy(const bool& s, bool& d, CopyContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Read(const Json& j, T& v, LoadContext&) {
        std::string error;
        if constexpr (std::is_floating_point_v<T>) {
            double d = 0.0;
            error = detail::ReadFloating(j, static_cast<double>(std::numeric_limits<T>::max()), d);
            if (error.empty()) v = static_cast<T>(d);
        } else if constexpr (std::is_signed_v<T>) {
            std::int64_t n = 0;
            error = detail::ReadSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), n);
            if (error.empty()) v = static_cast<T>(n);
        } else {
            std::uint64_t n = 0;
            error = detail::ReadUnsigned(j, std::numeric_limits<T>::max(), n);
            if (error.empty()) v = static_cast<T>(n);
        }
        return error;
    }
    static void Copy(const T& s, T& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    // null reads as the empty string.
    static std::string Read(const Json& j, std::string& v, LoadContext& ctx);
    static void Copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

// An enumeration field holds one of the names given with ENGINE_ENUM_NAMES, or its number.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Read(const Json& j, E& v, LoadContext&) {
        static const detail::EnumValues values = [] {
            detail::EnumValues out;
            for (auto& [name, value] : *EnumNames<E>::Get()) out.emplace_back(name, static_cast<std::int64_t>(value));
            return out;
        }();
        std::int64_t n = 0;
        std::string error = detail::ReadEnum(j, values, n);
        if (error.empty()) v = static_cast<E>(n);
        return error;
    }
    static void Copy(const E& s, E& d, CopyContext&) { d = s; }
};

template <int N>
struct VecFieldTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Read(const Json& j, V& v, LoadContext&) {
        V read;
        std::string error = detail::ReadVector(j, &read[0], N);
        if (error.empty()) v = read;
        return error;
    }
    static void Copy(const V& s, V& d, CopyContext&) { d = s; }
};
template <>
struct FieldTraits<Vec2> : VecFieldTraits<2> {};
template <>
struct FieldTraits<Vec3> : VecFieldTraits<3> {};
template <>
struct FieldTraits<Vec4> : VecFieldTraits<4> {};

// [x, y, z] are Euler angles in degrees; [x, y, z, w] is a quaternion.
template <>
struct FieldTraits<Quat> {
    static std::string Read(const Json& j, Quat& v, LoadContext&);
    static void Copy(const Quat& s, Quat& d, CopyContext&) { d = s; }
};

// [r, g, b], [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static std::string Read(const Json& j, Color& v, LoadContext&);
    static void Copy(const Color& s, Color& d, CopyContext&) { d = s; }
};

// A reference to an object of the same file, by its path from the file's top level
// ("Cannon/Barrel"); null for none.
template <>
struct FieldTraits<Ref<SceneObject>> {
    static std::string Read(const Json& j, Ref<SceneObject>& v, LoadContext& ctx) {
        SceneObject* o = nullptr;
        std::string error = detail::ReadObjectRef(j, ctx, o);
        if (error.empty()) v = o ? o->GetRef() : Ref<SceneObject>();
        return error;
    }
    static void Copy(const Ref<SceneObject>& s, Ref<SceneObject>& d, CopyContext& ctx) {
        SceneObject* o = s.Get();
        o = o ? ctx.Remap(o) : nullptr;
        d = o ? o->GetRef() : Ref<SceneObject>();
    }
};

// A reference to a component: the path of its object; the first component of the field's type there.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        SceneObject* o = nullptr;
        std::string error = detail::ReadObjectRef(j, ctx, o);
        if (!error.empty()) return error;
        if (!o) {
            v = Ref<T>();
            return {};
        }
        T* c = o->GetComponent<T>();
        if (!c) return "the object \"" + o->GetPath() + "\" has no component of the field's type";
        v = MakeRef(c);
        return {};
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        T* c = s.Get();
        if (!c) {
            d = Ref<T>();
            return;
        }
        Component* mapped = ctx.Remap(static_cast<Component*>(c));
        d = MakeRef(static_cast<T*>(mapped));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        std::vector<T> out;
        std::string error = detail::ReadList(
            j, [&](std::size_t n) { out.resize(n); },
            [&](const Json& element, std::size_t i) { return FieldTraits<T>::Read(element, out[i], ctx); });
        if (error.empty()) v = std::move(out);
        return error;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], d[i], ctx);
    }
};

// Structs with a static Describe(FieldBuilder<T>&): a JSON object of their fields.
namespace detail {
template <class T>
const std::vector<FieldInfo>& FieldsOf() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        FieldBuilder<T> b(f);
        T::Describe(b);
        return f;
    }();
    return fields;
}
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<DescribableStruct<T>>> {
    static std::string Read(const Json& j, T& v, LoadContext& ctx) {
        return detail::ReadDescribed(j, &v, detail::FieldsOf<T>(), ctx);
    }
    static void Copy(const T& s, T& d, CopyContext& ctx) {
        for (auto& f : detail::FieldsOf<T>()) f.copy(&s, &d, ctx);
    }
};

// An asset field: its path, or null for none.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<DataAsset, std::remove_const_t<T>>>> {
    static std::string Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        std::optional<std::string> path;
        std::string error = detail::ReadAssetPath(j, path);
        if (!error.empty()) return error;
        if (!path) {
            v.reset();
            return {};
        }
        if (!ctx.assets) return "no asset database to load \"" + *path + "\"";
        auto loaded = ctx.assets->Load<std::remove_const_t<T>>(*path);
        if (!loaded.Ok()) return loaded.ErrorText();
        v = loaded.Value();
        return {};
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CopyContext&) { d = s; }
};

template <class T, void (*RegisterLoader)(AssetDatabase&)>
std::string LoadedAssetFieldTraits<T, RegisterLoader>::Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
    std::optional<std::string> path;
    std::string error = detail::ReadAssetPath(j, path);
    if (!error.empty()) return error;
    if (path && ctx.assets) RegisterLoader(*ctx.assets);
    // The const form reaches the general asset reader rather than the type's own specialization.
    std::shared_ptr<const T> loaded;
    error = FieldTraits<std::shared_ptr<const T>>::Read(j, loaded, ctx);
    if (error.empty()) v = std::const_pointer_cast<T>(loaded);
    return error;
}

}  // namespace engine
