/*
 * Draws the selected object's fields as ImGui widgets and sends each edit to the session, which
 * owns the document. Draw lays out the transform and then the components, InspectorRows gives the
 * kind of each field of a component type, and DrawField picks the widget for that kind and hands
 * the new value to a commit callback. Plain fields commit by document pointer, and template parts
 * commit as overrides. Both ways leave a failure's text in m_error, which Draw shows near the top.
 * Kinds and template contents are worked out once and cached, because drawing asks for them every
 * frame.
 */
#include "editor/Inspector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    // Each call builds its own instance, so a sample value is never written to an object in use.
    // The shared pointers keep that instance alive until the reader returns. An empty result means
    // the value was accepted.
    std::string Try(const engine::Json& value) const {
        // With no factory there is nothing to read into, so no sample is accepted; a field without
        // enumeration names then ends up as OTHER.
        if (!type.createComponent && !type.createAsset) return "abstract";
        std::shared_ptr<engine::Component> component;
        std::shared_ptr<engine::DataAsset> asset;
        void* object = nullptr;
        // An inherited field is read through the type that declares it, since ObjectOf must give
        // the address of that type's part of the object.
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

// Finds the kind by offering sample values in a fixed order; the first one accepted decides, so
// the order is part of the result.
FieldKind KindOf(const engine::TypeInfo& type, const engine::FieldInfo& field) {
    const Probe p{type, field};
    if (!field.enumNames.empty()) return p.Accepts(engine::Json::array()) ? FieldKind::ENUM_LIST : FieldKind::ENUM;
    if (p.Accepts(true)) return FieldKind::BOOL;
    // The fraction is tried before the whole number: a reader that takes 1.5 is FLOAT, and INT is
    // left for those that refuse 1.5 but take 1.
    if (p.Accepts(1.5)) return FieldKind::FLOAT;
    if (p.Accepts(1)) return FieldKind::INT;
    if (p.Accepts("#ffffff")) return FieldKind::COLOR;
    if (p.Accepts(engine::Json::array({0, 0}))) return FieldKind::VEC2;
    if (p.Accepts(engine::Json::array({0, 0, 0}))) return FieldKind::VEC3;
    if (p.Accepts(engine::Json::array({0, 0, 0, 0}))) return FieldKind::VEC4;
    // References and assets are told apart by how the reader's error begins, so these prefixes
    // must stay in step with the messages the readers give.
    const std::string asText = p.Try("x");
    if (asText.empty()) return FieldKind::TEXT;
    if (asText.starts_with("references cannot")) return FieldKind::REFERENCE;
    if (asText.starts_with("no asset database")) return FieldKind::ASSET;
    if (p.Accepts(engine::Json::array())) return FieldKind::LIST;
    return FieldKind::OTHER;
}

// A string comes out without its quotes, anything else as JSON text: "Idle" gives Idle, and [1,2]
// stays [1,2].
std::string ToText(const Document& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// The fallback stands in for a missing value, a value that is not a list, a list that is too short
// and an entry that is not a number, so callers can ask for any index.
float NumberAt(const Document* v, std::size_t i, float fallback) {
    if (!v || !v->is_array() || i >= v->size() || !(*v)[i].is_number()) return fallback;
    return (*v)[i].get<float>();
}

// "#rrggbb" or "#rrggbbaa" as channels 0..1; false for anything else.
bool HexColour(const Document* v, float out[4]) {
    if (!v || !v->is_string()) return false;
    const std::string& s = v->get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Six digits carry no alpha, so it starts opaque; with eight, the last pair overwrites it.
    out[3] = 1.f;
    for (std::size_t i = 1; i < s.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(s.substr(i, 2).c_str(), "%2x", &value) != 1) return false;
        // Pairs start at 1, 3, 5 and 7 and go to channels 0 to 3. "#ff8000" gives 255, 128 and 0,
        // so about 1, 0.502 and 0.
        out[(i - 1) / 2] = static_cast<float>(value) / 255.f;
    }
    return true;
}

std::string HexOf(const float c[4], bool alpha) {
    char text[16];
    // Clamping before scaling keeps each channel to two digits. 0.5 becomes 127.5, rounds to 128
    // and is written as 80; a channel above 1 is written as ff.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    if (alpha)
        std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
    else
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]));
    return text;
}

// Keeps three decimals, so a float's tail stays out of the document: 0.3f, which is about
// 0.3000000119 as a double, is stored as 0.3.
Document Rounded(float v) {
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // A whole result is stored as an integer, so 2.0004 becomes 2. The limit keeps the conversion
    // within the range of long long; larger values stay floating point.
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
        case FieldKind::ENUM_LIST: return "list of names";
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
    // The key holds the type's address, so a TypeInfo must stay where it is for as long as the
    // program asks. The type is part of the key because two types can have fields of the same
    // name.
    static std::map<std::pair<const engine::TypeInfo*, std::string>, FieldKind> kinds;  // probing builds objects
    std::vector<FieldRow> rows;
    type.ForEachField([&](const engine::FieldInfo& field) {
        auto key = std::make_pair(&type, field.name);
        auto it = kinds.find(key);
        if (it == kinds.end()) it = kinds.emplace(key, KindOf(type, field)).first;
        rows.push_back({field.name, it->second, std::vector<std::string>(field.enumNames.begin(), field.enumNames.end())});
    });
    return rows;
}

// A refused edit returns false with the session's message in m_error; an accepted one clears
// whatever message an earlier edit left.
bool Inspector::CommitAt(const std::string& pointer, const Document& value, bool continuing) {
    if (!m_session.ApplyEdit(pointer, value, continuing, m_error)) return false;
    m_error.clear();
    return true;
}

void Inspector::DrawField(const std::string& pointer, const FieldRow& row, const std::string& id) {
    // With no fallback, a key missing from the document is shown as the default. The value read
    // here is a temporary that lasts until the call ends, long enough for DrawField to point into
    // it.
    DrawField(m_session.Doc().Get(pointer), nullptr, row, id,
              [&](const Document& value, bool continuing) { return CommitAt(pointer, value, continuing); });
}

void Inspector::DrawField(const std::optional<Document>& current, const Document* fallback, const FieldRow& row,
                          const std::string& id, const Commit& commit) {
    // Null when the value is neither set nor given by a template, so each case below has to cope
    // with that.
    const Document* v = current ? &*current : fallback;
    // ImGui shows only the text before "##" but uses the whole label as the identity, which keeps
    // fields of the same name in different components apart.
    const std::string label = row.name + "##" + id;
    // The matching pop is after the switch, under the same condition, so a case must leave by
    // break and not by return.
    if (!current) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.f));  // not set here: the default
    switch (row.kind) {
        case FieldKind::BOOL: {
            bool b = v && v->is_boolean() && v->get<bool>();
            if (ImGui::Checkbox(label.c_str(), &b)) commit(b, false);
            break;
        }
        case FieldKind::FLOAT:
        case FieldKind::INT: {
            float f = v && v->is_number() ? v->get<float>() : 0.f;
            const bool whole = row.kind == FieldKind::INT;
            // Equal limits of 0 mean no limit to ImGui. The continuing flag is false only on the
            // frame the widget is activated. An INT is rounded and stored as an integer: 2.6 is
            // committed as 3.
            if (ImGui::DragFloat(label.c_str(), &f, whole ? 1.f : 0.05f, 0.f, 0.f, whole ? "%.0f" : "%.3f"))
                commit(whole ? Document(static_cast<long long>(std::lround(f))) : Rounded(f), !ImGui::IsItemActivated());
            break;
        }
        case FieldKind::ENUM: {
            // A name from the enumeration's list; a number as authored shows as it is.
            const std::string shown = v ? ToText(*v) : row.names.empty() ? "" : row.names.front();
            if (ImGui::BeginCombo(label.c_str(), shown.c_str())) {
                for (const std::string& name : row.names)
                    if (ImGui::Selectable(name.c_str(), name == shown)) commit(name, false);
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::ENUM_LIST: {
            // One picker an entry; the list keeps its length.
            const Document list = v && v->is_array() ? *v : Document::array();
            // The pickers are labelled only "##0", "##1" and so on, so the pushed id is what keeps
            // two lists from sharing them.
            ImGui::PushID(label.c_str());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string shown = ToText(list[i]);
                ImGui::SetNextItemWidth(80.f);
                if (ImGui::BeginCombo(("##" + std::to_string(i)).c_str(), shown.c_str())) {
                    for (const std::string& name : row.names)
                        if (ImGui::Selectable(name.c_str(), name == shown)) {
                            // The whole list is committed with one entry replaced: choosing C for
                            // the second entry of ["A", "B"] commits ["A", "C"].
                            Document out = list;
                            out[i] = name;
                            commit(out, false);
                        }
                    ImGui::EndCombo();
                }
                // Keeps the next picker on this line and, after the last one, the field's name.
                ImGui::SameLine();
            }
            ImGui::PopID();
            ImGui::TextUnformatted(row.name.c_str());
            break;
        }
        case FieldKind::COLOR: {
            // Written back in the form it was authored in: a list of three or four, or "#rrggbb(aa)".
            float c[4] = {NumberAt(v, 0, 1.f), NumberAt(v, 1, 1.f), NumberAt(v, 2, 1.f), NumberAt(v, 3, 1.f)};
            // A hex string overwrites the channels read as a list above; for a string that read
            // gave only the fallback, white and opaque.
            const bool hex = HexColour(v, c);
            // Alpha is left out only for "#rrggbb" and for a list of exactly three. An unset
            // colour is edited with alpha, so its first edit writes four numbers.
            const bool alpha = hex ? v->get_ref<const std::string&>().size() == 9 : !(v && v->is_array() && v->size() == 3);
            const bool changed = alpha ? ImGui::ColorEdit4(label.c_str(), c, ImGuiColorEditFlags_Float)
                                       : ImGui::ColorEdit3(label.c_str(), c, ImGuiColorEditFlags_Float);
            if (changed) {
                Document out = Document::array();
                for (int i = 0; i < (alpha ? 4 : 3); ++i) out.push_back(Rounded(c[i]));
                commit(hex ? Document(HexOf(c, alpha)) : out, !ImGui::IsItemActivated());
            }
            break;
        }
        case FieldKind::VEC2:
        case FieldKind::VEC3:
        case FieldKind::VEC4: {
            const int n = row.kind == FieldKind::VEC2 ? 2 : row.kind == FieldKind::VEC3 ? 3 : 4;
            // The test is on the field's name alone. A scale authored as [2] shows as 2, 1, 1,
            // where zeros would flatten the other axes.
            const float missing = row.name == "scale" ? 1.f : 0.f;  // what an object without the key has
            float f[4] = {NumberAt(v, 0, missing), NumberAt(v, 1, missing), NumberAt(v, 2, missing), NumberAt(v, 3, missing)};
            if (ImGui::DragScalarN(label.c_str(), ImGuiDataType_Float, f, n, 0.05f)) {
                // All the components are written even when one was dragged: moving x to 0.5 on an
                // unset position commits [0.5, 0, 0].
                Document out = Document::array();
                for (int i = 0; i < n; ++i) out.push_back(Rounded(f[i]));
                commit(out, !ImGui::IsItemActivated());
            }
            break;
        }
        case FieldKind::REFERENCE: {
            const std::string shown = v && v->is_string() ? v->get<std::string>() : "(none)";
            if (ImGui::BeginCombo(label.c_str(), shown.c_str())) {
                // Clearing a reference writes null into the document; it does not remove the key.
                if (ImGui::Selectable("(none)", !v || v->is_null())) commit(nullptr, false);
                // The targets are gathered only while the list is open, as this goes through all
                // the objects of the session.
                for (const std::string& path : ReferenceTargets())
                    if (ImGui::Selectable(path.c_str(), path == shown)) commit(path, false);
                ImGui::EndCombo();
            }
            break;
        }
        default: {
            // Text and asset paths are typed and set on Enter; anything else as JSON.
            auto& buffer = m_textBuffers[id];
            if (!ImGui::IsItemActive() && buffer.empty()) buffer = v ? ToText(*v) : "";
            char text[512];
            std::snprintf(text, sizeof text, "%s", buffer.c_str());
            if (ImGui::InputText(label.c_str(), text, sizeof text, ImGuiInputTextFlags_EnterReturnsTrue)) {
                const bool plain = row.kind == FieldKind::TEXT || row.kind == FieldKind::ASSET;
                // The last argument turns exceptions off, so unfinished input such as [1,2 comes
                // back as a discarded value, which is reported below and not committed.
                Document value = plain ? Document(std::string(text)) : Document::parse(text, nullptr, false);
                // This is the ASSET case: an empty path becomes null, while an empty TEXT stays an
                // empty string.
                if (plain && std::strlen(text) == 0 && row.kind != FieldKind::TEXT) value = nullptr;
                if (value.is_discarded())
                    m_error = row.name + ": not valid JSON";
                else
                    commit(value, false);
                buffer.clear();
            } else {
                buffer = text;
            }
            // The typed text is kept only while the field is being edited. Leaving it without
            // Enter drops the text, and the next frame shows the document's value again.
            if (!ImGui::IsItemActive()) buffer.clear();
            break;
        }
    }
    if (!current) ImGui::PopStyleColor();
    // This asks about the last item drawn, which for a list of names is the name after the
    // pickers.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s (%s)%s", row.name.c_str(), FieldKindName(row.kind),
                          current ? "" : fallback ? ": as in the template" : ": default");
}

// Reads a template at its first use and keeps the result by path. A failed read is kept too, as an
// empty set, so a bad template is not read again on every frame.
const Inspector::TemplateParts& Inspector::PartsOf(const std::string& templatePath) {
    auto it = m_templates.find(templatePath);
    if (it != m_templates.end()) return it->second;
    TemplateParts parts;
    auto read = m_session.Assets().ReadJson(templatePath);
    if (read.Ok() && read.Value().contains("objects") && read.Value()["objects"].is_array() && !read.Value()["objects"].empty()) {
        // Only the first object counts as the template's root. Going through text turns the asset
        // reader's JSON into a Document.
        const Document top = Document::parse(read.Value()["objects"][0].dump());
        // The template's own objects; a template copy inside it keeps its components to itself.
        std::function<void(const Document&, const std::string&, int)> walk = [&](const Document& o, const std::string& path,
                                                                                 int depth) {
            if (!o.is_object() || depth > engine::MAX_OBJECT_DEPTH) return;
            // The root has the empty path and is not listed, though its components are. For a root
            // with child Barrel and grandchild Tip, the list is "Barrel" and "Barrel/Tip".
            if (!path.empty()) parts.objects.push_back(path);
            if (o.contains("components") && o["components"].is_array())
                for (const auto& c : o["components"])
                    if (c.is_object() && c.contains("type") && c["type"].is_string())
                        parts.components.push_back({path, c["type"].get<std::string>(), c});
            // A child without a name cannot be given a path, so it is passed over with everything
            // below it.
            if (o.contains("children") && o["children"].is_array())
                for (const auto& child : o["children"])
                    if (child.is_object() && child.contains("name") && child["name"].is_string())
                        walk(child, path.empty() ? child["name"].get<std::string>() : path + "/" + child["name"].get<std::string>(),
                             depth + 1);
        };
        walk(top, "", 0);
    }
    return m_templates.emplace(templatePath, std::move(parts)).first->second;
}

std::vector<std::string> Inspector::ReferenceTargets() {
    std::vector<std::string> out;
    for (const auto& o : m_session.Objects()) {
        out.push_back(o.path);
        // A template copy also offers the objects inside its template, under its own path:
        // "Level07/Cannon1" with an inner "Barrel" adds "Level07/Cannon1/Barrel".
        const std::optional<Document> entry = m_session.Doc().Get(o.pointer);
        if (entry && entry->contains("template") && (*entry)["template"].is_string())
            for (const std::string& inner : PartsOf((*entry)["template"].get<std::string>()).objects) out.push_back(o.path + "/" + inner);
    }
    return out;
}

void Inspector::DrawTemplateComponents(const DocumentObject& object, const Document& entry) {
    // The entry must have a string "template", which Draw checks first. An open reference picker
    // can make PartsOf add other templates while this reference is in use, so m_templates must be
    // a container that keeps its elements in place on insertion, as std::map does.
    const TemplateParts& parts = PartsOf(entry["template"].get<std::string>());
    const Document overrides = entry.contains("overrides") && entry["overrides"].is_array() ? entry["overrides"] : Document::array();
    // An override belongs to a component when both type and object path match; a missing "object"
    // means the template's root. The first match wins, and the pointer leads into the copied list,
    // so a commit during drawing cannot invalidate it.
    auto overrideOf = [&](const TemplateComponent& part) -> const Document* {
        for (const auto& item : overrides)
            if (item.is_object() && item.value("type", "") == part.type && item.value("object", "") == part.object) return &item;
        return nullptr;
    };
    // Those with overrides first and open; the others under one closed node, there to add one.
    std::size_t plain = 0;
    for (const auto& part : parts.components) plain += overrideOf(part) ? 0 : 1;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (plain == 0) break;
            // No push of the node's id: a field keeps its id when its first edit moves it up.
            const bool othersOpen = ImGui::TreeNodeEx((std::string("Other components of the template (") + std::to_string(plain) + ")##" +
                                            object.pointer).c_str(), ImGuiTreeNodeFlags_NoTreePushOnOpen);
            if (!othersOpen) break;
        }
        for (std::size_t i = 0; i < parts.components.size(); ++i) {
            const TemplateComponent& part = parts.components[i];
            const Document* override = overrideOf(part);
            // Pass 0 takes the components with an override and pass 1 those without, so each is
            // considered for drawing in exactly one pass.
            if ((override != nullptr) != (pass == 0)) continue;
            const std::string heading = part.type + (part.object.empty() ? "" : " on " + part.object);
            // The index is the component's place in the template, not in the pass, so the id is
            // the same on both sides of the move. It names a widget and is not a document pointer.
            const std::string id = object.pointer + "/t" + std::to_string(i);
            if (!ImGui::CollapsingHeader((heading + "##" + id).c_str(), override ? ImGuiTreeNodeFlags_DefaultOpen : 0)) continue;
            const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(part.type);
            if (!type) {
                ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "no component type \"%s\"", part.type.c_str());
                continue;
            }
            for (const FieldRow& row : InspectorRows(*type)) {
                std::optional<Document> current;
                if (override && override->contains(row.name)) current = (*override)[row.name];
                // With no override of the field, the template's value is shown greyed; with
                // neither, the field counts as default.
                const Document* fallback = part.values.contains(row.name) ? &part.values[row.name] : nullptr;
                DrawField(current, fallback, row, id + row.name, [&](const Document& value, bool continuing) {
                    // The edit names the component by object and type, not by pointer, because
                    // there may be no override entry to point at yet.
                    if (!m_session.SetOverrideField(part.object, part.type, row.name, value, continuing, m_error)) return false;
                    m_error.clear();
                    return true;
                });
            }
        }
    }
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
    // Drawn before the fields, so an error from an edit made in this frame appears on the next
    // one.
    if (!m_error.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", m_error.c_str());
    // The transform belongs to no component type, so its rows are written by hand. A key the
    // object lacks is shown greyed, and the first edit commits it.
    DrawField(object.pointer + "/position", {"position", FieldKind::VEC3, {}}, object.pointer + "p");
    DrawField(object.pointer + "/rotation", {"rotation", FieldKind::VEC3, {}}, object.pointer + "r");
    DrawField(object.pointer + "/scale", {"scale", FieldKind::VEC3, {}}, object.pointer + "s");
    // Read after the transform fields, so it includes an edit just made to them. It is a copy,
    // which lets the loops below go on over stable lists while a field commits a change.
    const std::optional<Document> entry = m_session.Doc().Get(object.pointer);
    if (!entry) return;
    const bool copy = entry->contains("template") && (*entry)["template"].is_string();
    if (copy) {
        ImGui::TextDisabled("template %s", ToText((*entry)["template"]).c_str());
        DrawTemplateComponents(object, *entry);
    }
    for (const char* list : {"components", "overrides"}) {
        // A template copy's overrides are drawn with the template's components above.
        if (copy && std::string(list) == "overrides") continue;
        if (!entry->contains(list) || !(*entry)[list].is_array()) continue;
        const Document& items = (*entry)[list];
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].is_object()) continue;
            const std::string typeName = items[i].value("type", "");
            std::string heading = typeName;
            if (items[i].contains("object")) heading += " on " + ToText(items[i]["object"]);
            // Serves both as the document pointer of the entry and as the start of its widget ids;
            // the second component ends in "/components/1".
            const std::string base = object.pointer + "/" + list + "/" + std::to_string(i);
            if (!ImGui::CollapsingHeader((heading + "##" + base).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
            if (!type) {
                ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "no component type \"%s\"", typeName.c_str());
                continue;
            }
            // Rows come from the type, so a key the type does not describe is not shown. The name
            // is escaped because "/" and "~" have a meaning of their own in a JSON pointer; the
            // widget id needs no escaping.
            for (const FieldRow& row : InspectorRows(*type)) DrawField(base + "/" + EscapePointerKey(row.name), row, base + row.name);
        }
    }
}

}  // namespace editor
