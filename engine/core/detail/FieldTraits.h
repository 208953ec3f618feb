#pragma once
// The field readers: FieldBuilder::Field and the built-in FieldTraits. Only sources include this
// header (the Describe bodies, loaders and tests); it brings the whole JSON library, which public
// headers keep out by declaring against <nlohmann/json_fwd.hpp>.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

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
        }});
    return *this;
}

namespace detail {
std::string JsonTypeName(const Json& j);
std::string ReadVector(const Json& j, float* out, int n, const char* what);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string Read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) return "expected true or false, found " + detail::JsonTypeName(j);
        v = j.get<bool>();
        return {};
    }
    static void Copy(const bool& s, bool& d, CopyContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Read(const Json& j, T& v, LoadContext&) {
        if (!j.is_number()) return "expected a number, found " + detail::JsonTypeName(j);
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return "expected a whole number";
            if constexpr (std::is_unsigned_v<T>) {
                if (j.is_number_integer() && !j.is_number_unsigned() && j.get<std::int64_t>() < 0)
                    return "expected a number of at least 0";
            }
            v = j.get<T>();
        } else {
            v = static_cast<T>(j.get<double>());
        }
        return {};
    }
    static void Copy(const T& s, T& d, CopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static std::string Read(const Json& j, std::string& v, LoadContext&) {
        if (j.is_null()) {
            v.clear();
            return {};
        }
        if (!j.is_string()) return "expected a string, found " + detail::JsonTypeName(j);
        v = j.get<std::string>();
        return {};
    }
    static void Copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Read(const Json& j, E& v, LoadContext&) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<std::int64_t>());
            return {};
        }
        if (j.is_string()) {
            if (auto* names = EnumNames<E>::Get())
                for (auto& [name, value] : *names)
                    if (name == j.get<std::string>()) {
                        v = value;
                        return {};
                    }
            return "unknown value \"" + j.get<std::string>() + "\"";
        }
        return "expected a name or a number, found " + detail::JsonTypeName(j);
    }
    static void Copy(const E& s, E& d, CopyContext&) { d = s; }
};

template <int N>
struct VecFieldTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Read(const Json& j, V& v, LoadContext&) { return detail::ReadVector(j, &v[0], N, "numbers"); }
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

namespace detail {
std::string ReadObjectRef(const Json& j, LoadContext& ctx, SceneObject*& out);
}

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
        if (j.is_null()) {
            v.clear();
            return {};
        }
        if (!j.is_array()) return "expected a list, found " + detail::JsonTypeName(j);
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string error = FieldTraits<T>::Read(j[i], out[i], ctx);
            if (!error.empty()) return "[" + std::to_string(i) + "]: " + error;
        }
        v = std::move(out);
        return {};
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], d[i], ctx);
    }
};

// Structs with a static Describe(FieldBuilder<T>&): a JSON object of their fields.
namespace detail {
std::string ReadDescribed(const Json& j, void* object, const std::vector<FieldInfo>& fields, LoadContext& ctx);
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
        if (j.is_null()) {
            v.reset();
            return {};
        }
        if (!j.is_string()) return "expected an asset path, found " + detail::JsonTypeName(j);
        if (!ctx.assets) return "no asset database to load \"" + j.get<std::string>() + "\"";
        auto loaded = ctx.assets->Load<std::remove_const_t<T>>(j.get<std::string>());
        if (!loaded.Ok()) return loaded.ErrorText();
        v = loaded.Value();
        return {};
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CopyContext&) { d = s; }
};

template <class T, void (*RegisterLoader)(AssetDatabase&)>
std::string LoadedAssetFieldTraits<T, RegisterLoader>::Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
    if (ctx.assets && j.is_string()) RegisterLoader(*ctx.assets);
    // The const form reaches the general asset reader rather than the type's own specialization.
    std::shared_ptr<const T> loaded;
    std::string error = FieldTraits<std::shared_ptr<const T>>::Read(j, loaded, ctx);
    if (error.empty()) v = std::const_pointer_cast<T>(loaded);
    return error;
}

}  // namespace engine
