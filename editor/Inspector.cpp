#include "editor/Inspector.h"

#include <cstring>
#include <memory>

#include <imgui.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace editor {

namespace {

// Tries a field's reader on a fresh instance: whether it accepts a value, and its error if not.
struct Probe {
    const engine::TypeInfo& type;
    const engine::FieldInfo& field;
    std::string Try(const engine::Json& value) const {
        if (!type.createComponent && !type.createAsset) return "abstract";
        std::shared_ptr<engine::Component> component;
        std::shared_ptr<engine::DataAsset> asset;
        void* object = nullptr;
        const engine::TypeInfo* owner = field.owner ? field.owner : &type;
        if (type.createComponent) {
            component = type.createComponent();
            object = owner->ObjectOf(component.get());
        } else {
            asset = type.createAsset();
            object = owner->ObjectOf(asset.get());
        }
        engine::LoadContext context;  // no assets, no objects: a reference or asset path says so
        return field.read(value, object, context);
    }
    bool Accepts(const engine::Json& value) const { return Try(value).empty(); }
};

FieldKind KindOf(const engine::TypeInfo& type, const engine::FieldInfo& field) {
    const Probe p{type, field};
    if (p.Accepts(true)) return FieldKind::BOOL;
    if (p.Accepts(1.5)) return FieldKind::FLOAT;
    if (p.Accepts(1)) {
        const std::string asName = p.Try("\x01");  // no enumeration has this name, so its reader lists the names
        return asName.starts_with("expected one of") || asName.starts_with("unknown value") ? FieldKind::ENUM : FieldKind::INT;
    }
    if (p.Accepts("#ffffff")) return FieldKind::COLOR;
    if (p.Accepts(engine::Json::array({0, 0}))) return FieldKind::VEC2;
    if (p.Accepts(engine::Json::array({0, 0, 0}))) return FieldKind::VEC3;
    if (p.Accepts(engine::Json::array({0, 0, 0, 0}))) return FieldKind::VEC4;
    const std::string asText = p.Try("x");
    if (asText.empty()) return FieldKind::TEXT;
    if (asText.starts_with("references cannot")) return FieldKind::REFERENCE;
    if (asText.starts_with("no asset database")) return FieldKind::ASSET;
    if (p.Accepts(engine::Json::array())) return FieldKind::LIST;
    return FieldKind::OTHER;
}

std::string ToText(const Document& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

float NumberAt(const Document* v, std::size_t i, float fallback) {
    if (!v || !v->is_array() || i >= v->size() || !(*v)[i].is_number()) return fallback;
    return (*v)[i].get<float>();
}

Document Rounded(float v) {
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::BOOL: return "bool";
        case FieldKind::FLOAT: return "number";
        case FieldKind::INT: return "whole number";
        case FieldKind::ENUM: return "name";
        case FieldKind::COLOR: return "colour";
        case FieldKind::VEC2: return "vector 2";
        case FieldKind::VEC3: return "vector 3";
        case FieldKind::VEC4: return "vector 4";
        case FieldKind::TEXT: return "text";
        case FieldKind::REFERENCE: return "object";
        case FieldKind::ASSET: return "asset";
        case FieldKind::LIST: return "list";
        case FieldKind::OTHER: return "value";
    }
    return "value";
}

std::vector<FieldRow> InspectorRows(const engine::TypeInfo& type) {
    static std::map<std::pair<const engine::TypeInfo*, std::string>, FieldKind> kinds;  // probing builds objects
    std::vector<FieldRow> rows;
    type.ForEachField([&](const engine::FieldInfo& field) {
        auto key = std::make_pair(&type, field.name);
        auto it = kinds.find(key);
        if (it == kinds.end()) it = kinds.emplace(key, KindOf(type, field)).first;
        rows.push_back({field.name, it->second});
    });
    return rows;
}

bool Inspector::Commit(const std::string& pointer, const Document& value, bool continuing) {
    if (!m_session.ApplyEdit(pointer, value, continuing, m_error)) return false;
    m_error.clear();
    return true;
}

void Inspector::DrawField(const std::string& pointer, const FieldRow& row, const std::string& id) {
    const std::optional<Document> current = m_session.Doc().Get(pointer);
    const Document* v = current ? &*current : nullptr;
    const std::string label = row.name + "##" + id;
    if (!v) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.f));  // not set here: the default
    switch (row.kind) {
        case FieldKind::BOOL: {
            bool b = v && v->is_boolean() && v->get<bool>();
            if (ImGui::Checkbox(label.c_str(), &b)) Commit(pointer, b, false);
            break;
        }
        case FieldKind::FLOAT:
        case FieldKind::INT: {
            float f = v && v->is_number() ? v->get<float>() : 0.f;
            const bool whole = row.kind == FieldKind::INT;
            if (ImGui::DragFloat(label.c_str(), &f, whole ? 1.f : 0.05f, 0.f, 0.f, whole ? "%.0f" : "%.3f"))
                Commit(pointer, whole ? Document(static_cast<long long>(std::lround(f))) : Rounded(f), !ImGui::IsItemActivated());
            break;
        }
        case FieldKind::COLOR: {
            float c[4] = {NumberAt(v, 0, 1.f), NumberAt(v, 1, 1.f), NumberAt(v, 2, 1.f), NumberAt(v, 3, 1.f)};
            if (ImGui::ColorEdit4(label.c_str(), c, ImGuiColorEditFlags_Float))
                Commit(pointer, Document::array({Rounded(c[0]), Rounded(c[1]), Rounded(c[2]), Rounded(c[3])}),
                       !ImGui::IsItemActivated());
            break;
        }
        case FieldKind::VEC2:
        case FieldKind::VEC3:
        case FieldKind::VEC4: {
            const int n = row.kind == FieldKind::VEC2 ? 2 : row.kind == FieldKind::VEC3 ? 3 : 4;
            const float missing = row.name == "scale" ? 1.f : 0.f;  // what an object without the key has
            float f[4] = {NumberAt(v, 0, missing), NumberAt(v, 1, missing), NumberAt(v, 2, missing), NumberAt(v, 3, missing)};
            if (ImGui::DragScalarN(label.c_str(), ImGuiDataType_Float, f, n, 0.05f)) {
                Document out = Document::array();
                for (int i = 0; i < n; ++i) out.push_back(Rounded(f[i]));
                Commit(pointer, out, !ImGui::IsItemActivated());
            }
            break;
        }
        default: {
            // Names, text, object paths and asset paths are typed and set on Enter; anything else as JSON.
            auto& buffer = m_textBuffers[id];
            if (!ImGui::IsItemActive() && buffer.empty()) buffer = v ? ToText(*v) : "";
            char text[512];
            std::snprintf(text, sizeof text, "%s", buffer.c_str());
            if (ImGui::InputText(label.c_str(), text, sizeof text, ImGuiInputTextFlags_EnterReturnsTrue)) {
                const bool plain = row.kind == FieldKind::ENUM || row.kind == FieldKind::TEXT ||
                                   row.kind == FieldKind::REFERENCE || row.kind == FieldKind::ASSET;
                Document value = plain ? Document(std::string(text)) : Document::parse(text, nullptr, false);
                if (plain && std::strlen(text) == 0 && row.kind != FieldKind::TEXT) value = nullptr;
                if (value.is_discarded())
                    m_error = row.name + ": not valid JSON";
                else
                    Commit(pointer, value, false);
                buffer.clear();
            } else {
                buffer = text;
            }
            if (!ImGui::IsItemActive()) buffer.clear();
            break;
        }
    }
    if (!v) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s (%s)%s", row.name.c_str(), FieldKindName(row.kind), v ? "" : ": default");
}

void Inspector::Draw() {
    ImGui::Separator();
    ImGui::TextUnformatted("Inspector");
    const DocumentObject* selected = m_session.Selected();
    if (!selected) {
        ImGui::TextDisabled("Click an object, or pick one in the list.");
        return;
    }
    const DocumentObject object = *selected;  // edits rebuild the list
    ImGui::Text("%s", object.path.c_str());
    if (!m_error.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", m_error.c_str());
    DrawField(object.pointer + "/position", {"position", FieldKind::VEC3}, object.pointer + "p");
    DrawField(object.pointer + "/rotation", {"rotation", FieldKind::VEC3}, object.pointer + "r");
    DrawField(object.pointer + "/scale", {"scale", FieldKind::VEC3}, object.pointer + "s");
    const std::optional<Document> entry = m_session.Doc().Get(object.pointer);
    if (!entry) return;
    if (entry->contains("template")) ImGui::TextDisabled("template %s", ToText((*entry)["template"]).c_str());
    for (const char* list : {"components", "overrides"}) {
        if (!entry->contains(list) || !(*entry)[list].is_array()) continue;
        const Document& items = (*entry)[list];
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].is_object()) continue;
            const std::string typeName = items[i].value("type", "");
            std::string heading = typeName;
            if (items[i].contains("object")) heading += " on " + ToText(items[i]["object"]);
            const std::string base = object.pointer + "/" + list + "/" + std::to_string(i);
            if (!ImGui::CollapsingHeader((heading + "##" + base).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
            if (!type) {
                ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "no component type \"%s\"", typeName.c_str());
                continue;
            }
            for (const FieldRow& row : InspectorRows(*type)) DrawField(base + "/" + EscapePointerKey(row.name), row, base + row.name);
        }
    }
}

}  // namespace editor
