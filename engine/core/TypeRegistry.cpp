#include "engine/core/TypeRegistry.h"

#include <cstdio>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/detail/ObjectAccess.h"

namespace engine {

// ============================================================================================
// Registry
// ============================================================================================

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
    TypeInfo* raw = info.get();
    if (m_byName.count(raw->name))
        Log::Error("type name \"" + raw->name + "\" is registered twice; the first registration stays");
    else
        m_byName[raw->name] = raw;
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

// ============================================================================================
// Copying hierarchies
// ============================================================================================

namespace {

void CopyStructure(const SceneObject& source, std::shared_ptr<SceneObject>& out, CopyContext& ctx,
                   std::vector<std::pair<const Component*, Component*>>& components) {
    out = std::make_shared<SceneObject>(source.GetName());
    ctx.map[&source] = out.get();
    out->SetTag(source.GetTag());
    out->SetLayer(source.GetLayer());
    ObjectAccess::SetActiveFlag(*out, source.IsActiveSelf());
    Transform& t = out->GetTransform();
    const Transform& st = source.GetTransform();
    t.SetLocalPosition(st.GetLocalPosition());
    t.SetLocalRotation(st.GetLocalRotation());
    t.SetLocalScale(st.GetLocalScale());
    for (auto& c : source.GetAllComponents()) {
        const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(*c));
        if (!info || !info->createComponent) {
            Log::Error("cannot copy a component of an unregistered type on \"" + source.GetPath() + "\"");
            continue;
        }
        auto copy = info->createComponent();
        ObjectAccess::SetEnabledFlag(*copy, c->IsEnabled());
        ctx.map[c.get()] = copy.get();
        components.emplace_back(c.get(), copy.get());
        out->AddComponent(std::move(copy));  // detached: no calls yet
    }
    for (auto& child : source.GetChildren()) {
        std::shared_ptr<SceneObject> childCopy;
        CopyStructure(*child, childCopy, ctx, components);
        ObjectAccess::AdoptDetached(*out, std::move(childCopy));
    }
}

}  // namespace

std::shared_ptr<SceneObject> CopyHierarchy(const SceneObject& source) {
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> components;
    std::shared_ptr<SceneObject> root;
    CopyStructure(source, root, ctx, components);
    // Values second, once every original has its copy to be remapped to.
    for (auto& [from, to] : components) {
        const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(*from));
        Component* target = to;
        Component* original = const_cast<Component*>(from);
        info->ForEachField([&](const FieldInfo& f) { f.copy(f.owner->ObjectOf(original), f.owner->ObjectOf(target), ctx); });
    }
    return root;
}

// ============================================================================================
// Operations by name
// ============================================================================================

bool InvokeOperation(SceneObject& target, std::string_view componentType, std::string_view operation,
                     const ActionArgument& argument) {
    if (operation == "SetActive" && componentType.empty()) {
        target.SetActive(argument.kind == ActionArgument::Kind::NONE ? true : argument.boolValue);
        return true;
    }
    bool called = false;
    // The call may add or remove components; walk a copy.
    auto components = target.GetAllComponents();
    for (auto& c : components) {
        const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(*c));
        if (!info) continue;
        if (!componentType.empty()) {
            bool match = false;
            for (const TypeInfo* t = info; t; t = t->base) match |= t->name == componentType;
            if (!match) continue;
        }
        if (const OperationInfo* op = info->FindOperation(operation)) {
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

// ============================================================================================
// Field readers
// ============================================================================================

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

// ============================================================================================
// Layers
// ============================================================================================

std::array<std::string, Layers::COUNT>& Layers::Names() {
    static std::array<std::string, COUNT> names = [] {
        std::array<std::string, COUNT> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < COUNT; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= COUNT) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= COUNT) {
        Log::Error("layer " + std::to_string(layer) + " is outside 0.." + std::to_string(COUNT - 1));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
