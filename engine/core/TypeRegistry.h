#pragma once
// The registry of component and data-asset types: each type's name, its fields (named as in the
// code, "m_cannonForce", which are the keys in authored files) and its public operations (called
// by name from action lists and animation events).
//
// A type describes itself with a static Describe function:
//
//   class Cannon : public engine::Component {        // Cannon.h
//   public:
//       static void Describe(engine::TypeBuilder<Cannon>& t);
//   };
//   void Cannon::Describe(engine::TypeBuilder<Cannon>& t) {      // Cannon.cpp
//       t.Field("m_cannonForce", &Cannon::m_cannonForce).Operation("OnCannonFired", &Cannon::OnCannonFired);
//   }
//   engine::TypeRegistry::Get().Register<Cannon>("Cannon");
//
// Plain data structs used as field values (rows of a table, list entries) describe themselves the
// same way with a FieldBuilder, and need no registration.
// Describe bodies live in sources, which include "engine/core/detail/FieldTraits.h": that header
// brings the JSON library and the field readers and writers, so that headers which only declare
// types stay cheap to include.
// A field's type needs a FieldTraits specialization: numbers, bool, strings, enums, vectors,
// quaternions, colours, Refs to objects and components, shared_ptrs to assets, std::vector of
// any of these, and described structs are built in (in the detail header); other folders add
// their own, declared beside their type, with Read and Write defined in a source.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class DataAsset;
}

namespace engine {

class AssetDatabase;
using Json = nlohmann::json;

// What a field reader needs while an asset loads.
struct LoadContext {
    AssetDatabase* assets = nullptr;
    std::string file;  // shown in errors: "assets/Levels/Level03.json"
    // Finds an object of the asset being loaded by its path from the file's top level.
    std::function<SceneObject*(std::string_view path)> findObject;
};

// Maps originals to copies while a hierarchy is copied.
struct CopyContext {
    std::unordered_map<const void*, void*> map;
    template <class T>
    T* Remap(T* original) const {
        auto it = map.find(original);
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

// Reads a field from JSON (returning an error text, empty on success), writes its value as JSON
// (in a form its read takes back) and copies it.
template <class T, class Enable = void>
struct FieldTraits;

struct TypeInfo;

// A field's read and copy take the address of the object as the type that declared the field
// (TypeInfo::ObjectOf gives it for components and assets).
struct FieldInfo {
    std::string name;
    const TypeInfo* owner = nullptr;  // the registered type that declared it; none for plain structs
    std::function<std::string(const Json&, void* object, LoadContext&)> read;
    std::function<void(const void* source, void* target, CopyContext&)> copy;
    // The field's value as an authored file would hold it: numbers, names of enumeration values,
    // object references as paths from the top of their hierarchy, assets as their paths.
    std::function<void(const void* object, Json& out)> write;
    // The names of an enumeration field, or of a list field's enumeration, in declared order
    // (tools offer them); empty for other fields.
    std::vector<std::string_view> enumNames;
};

template <class T>
class FieldBuilder {
public:
    explicit FieldBuilder(std::vector<FieldInfo>& fields) : m_fields(fields) {}
    // Defined in engine/core/detail/FieldTraits.h.
    template <class M>
    FieldBuilder& Field(std::string name, M T::*member);

protected:
    std::vector<FieldInfo>& m_fields;
};

// The argument an action list passes to an operation.
struct ActionArgument {
    enum class Kind { NONE, INT, FLOAT, BOOL, STRING, OBJECT } kind = Kind::NONE;
    int intValue = 0;
    float floatValue = 0.f;
    bool boolValue = false;
    std::string stringValue;
    Ref<SceneObject> objectValue;
};

struct OperationInfo {
    std::string name;
    ActionArgument::Kind argument = ActionArgument::Kind::NONE;
    std::function<void(Component&, const ActionArgument&)> call;
};

class DataAsset;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::shared_ptr<Component>()> createComponent;   // for component types
    std::function<std::shared_ptr<DataAsset>()> createAsset;       // for data-asset types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    void* (*fromComponent)(Component*) = nullptr;
    void* (*fromAsset)(DataAsset*) = nullptr;

    // The object's address as this type, for the reads and copies of this type's fields.
    void* ObjectOf(Component* c) const { return fromComponent(c); }
    void* ObjectOf(DataAsset* a) const { return fromAsset(a); }
    // Own fields first, then the base's.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
    bool IsA(const TypeInfo& other) const;
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

template <class T>
class TypeBuilder : public FieldBuilder<T> {
public:
    TypeBuilder(TypeInfo& info) : FieldBuilder<T>(info.fields), m_info(info) {}
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldBuilder<T>::Field(std::move(name), member);
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)()) {
        return Add(std::move(name), ActionArgument::Kind::NONE,
                   [fn](Component& c, const ActionArgument&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(int)) {
        return Add(std::move(name), ActionArgument::Kind::INT,
                   [fn](Component& c, const ActionArgument& a) { (static_cast<T&>(c).*fn)(a.intValue); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(float)) {
        return Add(std::move(name), ActionArgument::Kind::FLOAT,
                   [fn](Component& c, const ActionArgument& a) { (static_cast<T&>(c).*fn)(a.floatValue); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(bool)) {
        return Add(std::move(name), ActionArgument::Kind::BOOL,
                   [fn](Component& c, const ActionArgument& a) { (static_cast<T&>(c).*fn)(a.boolValue); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(const std::string&)) {
        return Add(std::move(name), ActionArgument::Kind::STRING,
                   [fn](Component& c, const ActionArgument& a) { (static_cast<T&>(c).*fn)(a.stringValue); });
    }
    TypeBuilder& Operation(std::string name, void (T::*fn)(SceneObject*)) {
        return Add(std::move(name), ActionArgument::Kind::OBJECT,
                   [fn](Component& c, const ActionArgument& a) { (static_cast<T&>(c).*fn)(a.objectValue.Get()); });
    }

private:
    TypeBuilder& Add(std::string name, ActionArgument::Kind kind,
                     std::function<void(Component&, const ActionArgument&)> call) {
        m_info.operations.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }
    TypeInfo& m_info;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::Describe(b); };
template <class T>
concept DescribableStruct = requires(FieldBuilder<T>& b) { T::Describe(b); } && !std::is_base_of_v<Component, T>;

class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers a component type (Base: a registered component type whose fields and operations
    // it inherits). Registering a type again returns the existing entry.
    template <class T, class Base = void>
    TypeInfo& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (TypeInfo* existing = FindMutable(typeid(T))) return *existing;
        TypeInfo& info = Add(std::move(name), typeid(T), BaseOf<Base>());
        info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (!std::is_abstract_v<T>) {
            info.createComponent = [] {
                auto c = std::make_shared<T>();
                SetHooks(*c, Component::HooksOf<T>());
                return std::static_pointer_cast<Component>(c);
            };
        }
        if constexpr (Describable<T>) {
            TypeBuilder<T> builder(info);
            T::Describe(builder);
        }
        for (auto& f : info.fields) f.owner = &info;
        return info;
    }

    // Registers a data-asset type (a class deriving from DataAsset).
    template <class T, class Base = void>
    TypeInfo& RegisterAsset(std::string name) {
        if (TypeInfo* existing = FindMutable(typeid(T))) return *existing;
        TypeInfo& info = Add(std::move(name), typeid(T), BaseOf<Base>());
        info.fromAsset = [](DataAsset* a) -> void* { return static_cast<T*>(a); };
        if constexpr (!std::is_abstract_v<T>)
            info.createAsset = [] { return std::static_pointer_cast<DataAsset>(std::make_shared<T>()); };
        if constexpr (requires(FieldBuilder<T>& b) { T::Describe(b); }) {
            FieldBuilder<T> builder(info.fields);
            T::Describe(builder);
        }
        for (auto& f : info.fields) f.owner = &info;
        return info;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* FindByType(std::type_index type) const;
    // Every registered type, in registration order.
    std::vector<const TypeInfo*> All() const;

private:
    template <class Base>
    const TypeInfo* BaseOf() {
        if constexpr (std::is_void_v<Base>)
            return nullptr;
        else
            return FindByType(typeid(Base));
    }
    static void SetHooks(Component& c, std::uint32_t hooks);
    TypeInfo& Add(std::string name, std::type_index type, const TypeInfo* base);
    TypeInfo* FindMutable(std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::unordered_map<std::string, TypeInfo*> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
};

// Calls an operation by name on the components of an object (only those of componentType when
// it is not empty). "SetActive" with a bool argument is understood for every object.
// Returns false, after logging an error naming the object and operation, when nothing had it.
bool InvokeOperation(SceneObject& target, std::string_view componentType, std::string_view operation,
                     const ActionArgument& argument);

// Names for enumeration values in authored files; every enumeration a field holds gives them
// with ENGINE_ENUM_NAMES (a field of one without names does not compile), and a value outside
// them is a load error.
template <class E>
struct EnumNames;
#define ENGINE_ENUM_NAMES(E, ...)                                                        \
    template <>                                                                          \
    struct engine::EnumNames<E> {                                                        \
        static const std::vector<std::pair<std::string_view, E>>* Get() {                \
            static const std::vector<std::pair<std::string_view, E>> names{__VA_ARGS__}; \
            return &names;                                                               \
        }                                                                                \
    }

}  // namespace engine
