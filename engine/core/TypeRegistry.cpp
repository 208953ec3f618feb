/*
 * Keeps one TypeInfo entry per registered type and answers lookups by name or by C++ type. The
 * registry owns the entries and its two maps hold plain pointers into them. Lookups on a TypeInfo
 * climb its base chain, so inherited fields and operations are found without being copied into the
 * derived entry. InvokeOperation joins both halves: it takes the dynamic type of a component,
 * finds that entry and runs the stored call of the operation.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/detail/ObjectAccess.h"

namespace engine {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::SetHooks(Component& c, std::uint32_t hooks) { ObjectAccess::SetHooks(c, hooks); }

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, const TypeInfo* base) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    info->base = base;
    // The entry lives on the heap behind a unique_ptr, so this pointer, the maps, FieldInfo::owner
    // and the base links stay valid when m_types grows.
    TypeInfo* raw = info.get();
    if (m_byName.count(raw->name))
        Log::Error("type name \"" + raw->name + "\" is registered twice; the first registration stays");
    else
        m_byName[raw->name] = raw;
    // The type map is filled even when the name was taken: such a type is still found through
    // FindByType and listed by All, while Find returns the first holder of the name.
    m_byType[type] = raw;
    m_types.push_back(std::move(info));
    return *raw;
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : m_types) out.push_back(t.get());
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The most derived type is searched first, so a field that repeats a base field's name hides
    // the base one.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& op : t->operations)
            if (op.name == operationName) return &op;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields) fn(f);
}

bool InvokeOperation(SceneObject& target, std::string_view componentType, std::string_view operation,
                     const ActionArgument& argument) {
    if (operation == "SetActive" && componentType.empty()) {
        // Without an argument "SetActive" means activate; otherwise boolValue decides, whatever
        // kind the argument has.
        target.SetActive(argument.kind == ActionArgument::Kind::NONE ? true : argument.boolValue);
        return true;
    }
    bool called = false;
    // The call may add or remove components; walk a copy.
    auto components = target.GetAllComponents();
    for (auto& c : components) {
        // typeid gives the dynamic type for a reference to a polymorphic object, so the lookup
        // finds the derived type's entry.
        const Component& component = *c;
        const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(component));
        if (!info) continue;
        if (!componentType.empty()) {
            bool match = false;
            // A base type's name matches too, so naming a base reaches components of the types
            // derived from it.
            for (const TypeInfo* t = info; t; t = t->base) match |= t->name == componentType;
            if (!match) continue;
        }
        if (const OperationInfo* op = info->FindOperation(operation)) {
            // There is no early exit: with several matching components on the object, the
            // operation runs on each of them.
            op->call(*c, argument);
            called = true;
        }
    }
    if (!called)
        Log::Error("no component " + (componentType.empty() ? std::string() : std::string(componentType) + " ") +
                       "on \"" + target.GetPath() + "\" has the operation \"" + std::string(operation) + "\"",
                   &target);
    return called;
}

}  // namespace engine
