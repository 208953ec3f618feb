#include "editor/EditSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace editor {

namespace {

engine::Vec3 Snap(const engine::Vec3& v, float grid) {
    if (grid <= 0.f) return v;
    return {std::round(v.x / grid) * grid, std::round(v.y / grid) * grid, std::round(v.z / grid) * grid};
}

// Writes whole numbers without a fraction, as the authored files do.
Document Number(float v) {
    const float rounded = std::round(v * 1000.f) / 1000.f;  // no float noise in the file
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e6f) return static_cast<int>(rounded);
    return static_cast<double>(std::stod(std::to_string(rounded)));
}


}  // namespace

std::vector<std::string> ComponentTypesOf(const Document& object) {
    std::vector<std::string> out;
    for (const char* list : {"components", "overrides"}) {
        if (!object.contains(list) || !object[list].is_array()) continue;
        for (const auto& c : object[list])
            if (c.is_object() && c.contains("type") && c["type"].is_string()) out.push_back(c["type"].get<std::string>());
    }
    return out;
}

EditSession::EditSession(engine::AssetDatabase& assets) : m_assets(assets) {}
EditSession::~EditSession() = default;

bool EditSession::Open(const std::string& assetOrFile, std::string& error) {
    std::filesystem::path file = assetOrFile;
    if (!std::filesystem::is_regular_file(file)) {
        auto resolved = m_assets.Resolve(assetOrFile, {".json"});
        if (!resolved) {
            error = "no asset " + assetOrFile + " under the asset folders";
            return false;
        }
        file = *resolved;
    }
    if (!m_document.Load(file, error)) return false;
    m_selected.reset();
    Rebuild();
    return true;
}

bool EditSession::OpenNew(const std::string& starterAsset, const std::filesystem::path& file, std::string& error) {
    LevelDocument starter;
    auto resolved = m_assets.Resolve(starterAsset, {".json"});
    if (!resolved) {
        error = "no starter template " + starterAsset;
        return false;
    }
    if (!starter.Load(*resolved, error)) return false;
    if (std::filesystem::exists(file)) {
        error = file.string() + " exists already; open it instead";
        return false;
    }
    Document root = starter.Root();
    if (!root["objects"].is_array() || root["objects"].empty() || !root["objects"][0].contains("name")) {
        error = resolved->string() + ": the starter has no named top object";
        return false;
    }
    const std::string from = root["objects"][0]["name"].get<std::string>(), to = file.stem().string();
    // Object references are paths from the top object, so they follow its new name.
    std::function<void(Document&)> rename = [&](Document& v) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s.rfind(from + "/", 0) == 0) v = to + s.substr(from.size());
        } else if (v.is_array() || v.is_object()) {
            for (auto& child : v) rename(child);
        }
    };
    rename(root);
    root["objects"][0]["name"] = to;
    m_document.StartNew(std::move(root), file);
    m_selected.reset();
    Rebuild();
    return true;
}

std::vector<std::string> LevelList(const engine::AssetDatabase& assets) {
    std::vector<std::string> out;
    for (const auto& root : assets.GetRoots()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / "Levels", ec))
            if (entry.path().extension() == ".json") out.push_back("Levels/" + entry.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::filesystem::path NextLevelFile(const engine::AssetDatabase& assets) {
    const std::filesystem::path folder = assets.GetRoots().front() / "Levels";
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%02d.json", n);
        if (!std::filesystem::exists(folder / name)) return folder / name;
    }
    return folder / "LevelNew.json";
}

void EditSession::Rebuild() {
    m_objects = m_document.Objects();
    if (m_selected && !Selected()) m_selected.reset();
    engine::LogCapture capture;
    auto world = std::make_unique<engine::World>();
    world->SetAssets(&m_assets);
    world->MakeCurrent();
    const engine::Json plain = engine::Json::parse(m_document.Root().dump());
    auto roots = m_assets.BuildObjects(plain, m_assets.DisplayName(m_document.File()));
    if (!roots.Ok()) {
        m_buildError = roots.ErrorText();
        if (m_world) m_world->MakeCurrent();
        return;  // keep showing the last good build
    }
    m_buildError.clear();
    m_faults.clear();
    engine::ValidationReport report(m_assets.DisplayName(m_document.File()));
    for (auto& root : roots.Value()) engine::ValidateHierarchy(*root, report);
    for (const auto& m : report.Messages()) m_faults.push_back({m.objectPath, m.ToString()});
    const int scene = world->CreateScene("Editing");
    for (auto& root : roots.Value()) world->AttachAndActivate(root, nullptr, scene);
    m_buildMessages.clear();
    for (const auto& entry : capture.Entries())
        if (entry.level != engine::LogLevel::MESSAGE)
            m_buildMessages.push_back(entry.text + (entry.context.empty() ? "" : " (" + entry.context + ")"));
    if (m_world) {
        m_world->MakeCurrent();
        m_world.reset();
    }
    m_world = std::move(world);
    m_world->MakeCurrent();
}

bool EditSession::SelectFaultObject(const Fault& fault) {
    std::string path = fault.objectPath;
    while (!path.empty()) {
        if (Select(path)) return true;
        const auto slash = path.find_last_of('/');
        path = slash == std::string::npos ? "" : path.substr(0, slash);
    }
    return false;
}

bool EditSession::Select(const std::string& path) {
    for (const auto& o : m_objects)
        if (o.path == path) {
            m_selected = path;
            return true;
        }
    return false;
}

const DocumentObject* EditSession::Selected() const {
    if (!m_selected) return nullptr;
    for (const auto& o : m_objects)
        if (o.path == *m_selected) return &o;
    return nullptr;
}

engine::SceneObject* EditSession::LiveObject(const DocumentObject& object) const {
    return m_world ? m_world->Find(object.path) : nullptr;
}

std::optional<std::string> EditSession::PickAt(const engine::Vec3& point, float reach) const {
    std::optional<std::string> best;
    float bestDistance = reach;
    int bestDepth = -1;
    for (const auto& o : m_objects) {
        if (o.depth == 0) continue;
        engine::SceneObject* live = LiveObject(o);
        if (!live) continue;
        const engine::Vec3 p = live->GetTransform().GetPosition();
        const float d = glm::length(engine::Vec2(p.x - point.x, p.y - point.y));
        if (d < bestDistance - 1e-4f || (d <= bestDistance + 1e-4f && o.depth > bestDepth && best)) {
            best = o.path;
            bestDistance = d;
            bestDepth = o.depth;
        }
    }
    return best;
}

bool EditSession::MoveSelected(const engine::Vec3& localPosition, std::string& error) {
    const DocumentObject* o = Selected();
    if (!o) {
        error = "nothing is selected";
        return false;
    }
    const engine::Vec3 p = snapToGrid ? Snap(localPosition, gridSize) : localPosition;
    if (!m_document.Apply(o->pointer + "/position", Document::array({Number(p.x), Number(p.y), Number(p.z)}), error))
        return false;
    Rebuild();
    return true;
}

bool EditSession::RotateSelected(float degrees, std::string& error) {
    const DocumentObject* o = Selected();
    if (!o) {
        error = "nothing is selected";
        return false;
    }
    const std::optional<Document> current = m_document.Get(o->pointer + "/rotation");
    engine::Vec3 euler{0.f};
    if (current && current->is_array() && current->size() == 3) {
        for (int i = 0; i < 3; ++i)
            if ((*current)[i].is_number()) euler[i] = (*current)[i].get<float>();
    } else if (current) {
        error = "the rotation of " + o->path + " is not [x, y, z] degrees, so it is left as written";
        return false;
    }
    euler.z += degrees;
    if (euler.z > 180.f) euler.z -= 360.f;
    if (euler.z <= -180.f) euler.z += 360.f;
    if (!m_document.Apply(o->pointer + "/rotation", Document::array({Number(euler.x), Number(euler.y), Number(euler.z)}), error))
        return false;
    Rebuild();
    return true;
}

std::optional<std::string> EditSession::FieldPointer(const std::string& typeName, const std::string& field) const {
    const DocumentObject* o = Selected();
    if (!o) return std::nullopt;
    auto entry = m_document.Get(o->pointer);
    if (!entry) return std::nullopt;
    for (const char* list : {"components", "overrides"}) {
        if (!entry->contains(list) || !(*entry)[list].is_array()) continue;
        const auto& items = (*entry)[list];
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].is_object() && items[i].value("type", "") == typeName)
                return o->pointer + "/" + list + "/" + std::to_string(i) + "/" + EscapePointerKey(field);
    }
    return std::nullopt;
}

bool EditSession::SetField(const std::string& typeName, const std::string& field, const Document& value,
                           std::string& error) {
    auto pointer = FieldPointer(typeName, field);
    if (!pointer) {
        error = Selected() ? "the selected object has no " + typeName + " entry" : "nothing is selected";
        return false;
    }
    if (!m_document.Apply(*pointer, value, error)) return false;
    Rebuild();
    return true;
}

bool EditSession::ApplyEdit(const std::string& pointer, const Document& value, bool continuing, std::string& error) {
    if (!m_document.Apply(pointer, value, error, continuing)) return false;
    Rebuild();
    return true;
}

bool EditSession::Undo() {
    if (!m_document.Undo()) return false;
    Rebuild();
    return true;
}

bool EditSession::Redo() {
    if (!m_document.Redo()) return false;
    Rebuild();
    return true;
}

std::string EditSession::Title() const {
    return m_document.File().filename().string() + (m_document.IsDirty() ? "*" : "") + " - authoring view";
}

}  // namespace editor
