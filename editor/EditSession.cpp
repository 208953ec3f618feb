/*
 * Edits a level as a JSON document and keeps a live world built from it. A typical edit finds the
 * selected object's entry through its JSON pointer, hands a changed value to the document's Apply
 * and calls Rebuild, which reads the object list again and replaces the world. The selection is
 * held as a path and looked up in that list, so a pointer from Selected must not be used after a
 * Rebuild. Picking reads positions from the live objects, while edits are written to the document,
 * from which the next world is built.
 */
#include "editor/EditSession.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "toolkit/motion/Spline.h"

namespace editor {

namespace {

// Rounds each axis to the nearest multiple of the grid: with a grid of 0.5, 1.3 becomes 1.5. A
// grid of zero or less means no snapping, which also keeps the division from being by zero.
engine::Vec3 Snap(const engine::Vec3& v, float grid) {
    if (grid <= 0.f) return v;
    return {std::round(v.x / grid) * grid, std::round(v.y / grid) * grid, std::round(v.z / grid) * grid};
}

// Writes whole numbers without a fraction, as the authored files do.
Document Number(float v) {
    const float rounded = std::round(v * 1000.f) / 1000.f;  // no float noise in the file
    // The limit keeps the cast within the range of int; larger whole numbers are written as
    // doubles.
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e6f) return static_cast<int>(rounded);
    // Going through six-decimal text drops the digits that widening a float would add: 0.1f
    // becomes 0.1 and not 0.10000000149.
    return static_cast<double>(std::stod(std::to_string(rounded)));
}

Document Position(const engine::Vec3& p) { return Document::array({Number(p.x), Number(p.y), Number(p.z)}); }

// The children list an object entry sits in and its index there.
struct Place {
    std::string list;  // "/objects/0/children"
    std::size_t index = 0;
};
// Splits an entry's pointer at its last slash: "/objects/0/children/2" gives the list
// "/objects/0/children" and index 2. The last part must be a number, or stoul throws.
Place PlaceOf(const std::string& pointer) {
    const auto slash = pointer.find_last_of('/');
    return {pointer.substr(0, slash), static_cast<std::size_t>(std::stoul(pointer.substr(slash + 1)))};
}

// "Level07/Cannon2" gives "Level07", and a top object's path gives an empty string, which ends the
// loops that climb with it.
std::string ParentPath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// A name no sibling has: the wanted one when it is free and no sibling is numbered after it,
// else its base with the number after the highest in use ("Cannon1" beside "Cannon2" gives "Cannon3").
std::string FreeName(const Document& siblings, const std::string& wanted) {
    std::set<std::string> taken;
    if (siblings.is_array())
        for (const auto& s : siblings)
            if (s.is_object() && s.contains("name") && s["name"].is_string()) taken.insert(s["name"].get<std::string>());
    // The base is the wanted name without its trailing digits, so "Cannon12" is numbered in the
    // same series as "Cannon".
    std::string base = wanted;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    long highest = 0;
    bool numbered = false;
    for (const auto& name : taken) {
        // Needs at least one and at most six characters after the base; the upper bound keeps stol
        // within the range of long.
        if (name.size() <= base.size() || name.size() > base.size() + 6 || !name.starts_with(base)) continue;
        const std::string digits = name.substr(base.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
            continue;
        numbered = true;
        highest = std::max(highest, std::stol(digits));
    }
    // A bare base counts as used once a numbered sibling exists: "Cannon" beside "Cannon2" becomes
    // "Cannon3", although "Cannon" itself is free.
    if (!taken.count(wanted) && !(numbered && wanted == base)) return wanted;
    // Numbering starts at 2 because the unnumbered name stands for the first: "Path" beside "Path"
    // gives "Path2". Each candidate is still tested.
    for (long n = std::max(highest + 1, 2L);; ++n)
        if (!taken.count(base + std::to_string(n))) return base + std::to_string(n);
}

// Object references are paths from the top object, so the ones into `from` follow it to `to`.
void RenamePaths(Document& v, const std::string& from, const std::string& to) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // The slash in the test keeps "Level07/Cannon1" from also matching "Level07/Cannon12". The
        // part after the old path is kept, so a reference to a child still ends in that child.
        if (s == from || s.starts_with(from + "/")) v = to + s.substr(from.size());
    } else if (v.is_array() || v.is_object()) {
        for (auto& child : v) RenamePaths(child, from, to);
    }
}

// Sets an entry's position, keeping the key where it was or putting it after the name and template.
void SetPosition(Document& entry, const engine::Vec3& p) {
    if (entry.contains("position")) {
        entry["position"] = Position(p);
        return;
    }
    // A key added to the entry would come last, so the entry is copied key by key and the position
    // slipped in at its place.
    Document out = Document::object();
    const bool hasTemplate = entry.contains("template");
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        out[it.key()] = it.value();
        if (it.key() == (hasTemplate ? "template" : "name")) out["position"] = Position(p);
    }
    // Reached by an entry that lacks the key the position was to follow.
    if (!out.contains("position")) out["position"] = Position(p);
    entry = std::move(out);
}

// A missing or malformed position reads as the origin, and a single part that is not a number
// reads as 0.
engine::Vec3 PositionOf(const Document& entry) {
    engine::Vec3 p{0.f};
    if (entry.contains("position") && entry["position"].is_array() && entry["position"].size() == 3)
        for (int i = 0; i < 3; ++i)
            if (entry["position"][i].is_number()) p[i] = entry["position"][i].get<float>();
    return p;
}

}  // namespace

// Lists the level prefabs of all asset folders by asset name. A file that does not load or has no
// objects is left out without a message.
std::vector<std::string> LevelTemplates(const engine::AssetDatabase& assets) {
    std::vector<std::string> out;
    for (const auto& root : assets.GetRoots()) {
        std::error_code ec;
        // With the error code, a root that lacks this folder gives an empty range and no
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(root / "Prefabs" / "Level", ec)) {
            if (entry.path().extension() != ".json") continue;
            LevelDocument file;
            std::string ignored;
            if (!file.Load(entry.path(), ignored) || file.Root()["objects"].empty()) continue;
            // A level (the starter) is opened as a new level, not placed inside one.
            const auto types = ComponentTypesOf(file.Root()["objects"][0]);
            if (std::find(types.begin(), types.end(), "Level") != types.end()) continue;
            out.push_back("Prefabs/Level/" + entry.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    // unique drops only neighbours that are equal, so the sort must come first. A prefab found
    // under two roots is then listed once.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Reads the types from the entry as written, components first and then overrides. A type that a
// template copy inherits without overriding it does not appear, and a type overridden on several
// inner objects appears once for each.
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

// A path to an existing file is taken before an asset name. True means that the document loaded;
// whether its objects could be built is told by m_buildError, which Rebuild sets.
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

// Starts a document from the starter, with its top object renamed to the file's stem. A file that
// exists already is refused, so a new level cannot take the place of one on disk.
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
            // With the starter's top object "Starter" and the file Level08.json, "Starter/Cannon1"
            // becomes "Level08/Cannon1". Requiring the slash leaves a name such as "StarterKit" as
            // it is.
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

// Returns the first free number in the first asset folder, so a gap is filled: with Level01 and
// Level03 present it gives Level02. At least one asset folder must exist, since front is called on
// the list.
std::filesystem::path NextLevelFile(const engine::AssetDatabase& assets) {
    const std::filesystem::path folder = assets.GetRoots().front() / "Levels";
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%02d.json", n);
        if (!std::filesystem::exists(folder / name)) return folder / name;
    }
    // Used when all 999 numbers are taken. The name is not tested here; OpenNew refuses it if the
    // file exists.
    return folder / "LevelNew.json";
}

// Builds the document into a new world and swaps it in only if the build succeeds. Everything that
// changes the document must call this afterwards, or the object list, the selection and the live
// objects no longer match it.
void EditSession::Rebuild() {
    m_objects = m_document.Objects();
    // The object may be gone, for example after an undo of its insertion; a selection whose path
    // still exists is kept.
    if (m_selected && !Selected()) m_selected.reset();
    engine::LogCapture capture;
    auto world = std::make_unique<engine::World>();
    world->SetAssets(&m_assets);
    world->MakeCurrent();
    // A reference to an object that is gone (deleted, renamed) would fail the whole build; it is
    // built as unset and listed as a fault, and the document keeps it as written.
    Document built = m_document.Root();
    std::vector<Fault> dangling;
    NullDanglingReferences(built, dangling);
    // The builder takes the engine's own JSON type, so the document is converted through text.
    const engine::Json plain = engine::Json::parse(built.dump());
    auto roots = m_assets.BuildObjects(plain, m_assets.DisplayName(m_document.File()));
    if (!roots.Ok()) {
        m_buildError = roots.ErrorText();
        // The new world was made current for the build, so the old one must be made current again
        // before the new one is destroyed. The object list already follows the edited document
        // here, so LiveObject can return null for an object that this last good world does not
        // have.
        if (m_world) m_world->MakeCurrent();
        return;  // keep showing the last good build
    }
    m_buildError.clear();
    m_faults.clear();
    engine::ValidationReport report(m_assets.DisplayName(m_document.File()));
    // Validation reads the objects before they are attached and activated, so it sees them as they
    // were built.
    for (auto& root : roots.Value()) engine::ValidateHierarchy(*root, report);
    m_faults = std::move(dangling);
    for (const auto& m : report.Messages()) m_faults.push_back({m.objectPath, m.ToString()});
    const int scene = world->CreateScene("Editing");
    for (auto& root : roots.Value()) world->AttachAndActivate(root, nullptr, scene);
    m_buildMessages.clear();
    // Warnings and errors logged since the capture began are kept for display, with the context in
    // brackets; plain messages are dropped.
    for (const auto& entry : capture.Entries())
        if (entry.level != engine::LogLevel::MESSAGE)
            m_buildMessages.push_back(entry.text + (entry.context.empty() ? "" : " (" + entry.context + ")"));
    if (m_world) {
        // The old world is current during its own teardown, and the new one takes over only once
        // it is gone. Without the order, the teardown would run with the new world as the current
        // one.
        m_world->MakeCurrent();
        m_world.reset();
    }
    m_world = std::move(world);
    m_world->MakeCurrent();
}

// Works on a copy of the document's root and needs m_objects read from that same state, since the
// pointers in it are used to find the entries in the copy. Rebuild therefore refreshes the list
// first.
void EditSession::NullDanglingReferences(Document& built, std::vector<Fault>& faults) const {
    std::set<std::string> paths, copies, roots;
    for (const auto& o : m_objects) {
        paths.insert(o.path);
        if (o.depth == 0) roots.insert(o.path);
        if (auto entry = m_document.Get(o.pointer); entry && entry->contains("template")) copies.insert(o.path);
    }
    // The object list does not hold what a template brings along, so a path below a template copy
    // is accepted without knowing whether the inner object exists. "Level07/Cannon2/Barrel" passes
    // while Cannon2 is a copy; once Cannon2 is deleted, no copy is left above it and the reference
    // counts as dangling.
    auto leadsSomewhere = [&](const std::string& path) {
        if (paths.count(path)) return true;
        for (std::string p = ParentPath(path); !p.empty(); p = ParentPath(p))
            if (copies.count(p)) return true;  // an object inside a template copy
        return false;
    };
    const std::string file = m_assets.DisplayName(m_document.File());
    for (const auto& o : m_objects) {
        Document& entry = built.at(Document::json_pointer(o.pointer));
        for (const char* list : {"components", "overrides"}) {
            if (!entry.contains(list) || !entry[list].is_array()) continue;
            for (auto& item : entry[list]) {
                if (!item.is_object()) continue;
                const std::string type = item.value("type", "");
                for (auto it = item.begin(); it != item.end(); ++it) {
                    // These keys describe the entry itself and are not fields of the component, so
                    // they are never taken for references.
                    if (it.key() == "type" || it.key() == "object" || it.key() == "enabled") continue;
                    std::function<void(Document&)> check = [&](Document& v) {
                        if (v.is_array()) {
                            for (auto& e : v) check(e);
                            return;
                        }
                        if (!v.is_string()) return;
                        const std::string s = v.get<std::string>();
                        // A string counts as a reference only if its first part is the name of a
                        // top object. "Prefabs/Level/PathSegment" starts with "Prefabs", so in a
                        // level whose top object is "Level07" it is left alone as ordinary text.
                        if (!roots.count(s.substr(0, s.find('/'))) || leadsSomewhere(s)) return;
                        faults.push_back({o.path, file + ": " + o.path + ": " + type + "." + it.key() + ": no object \"" + s +
                                                      "\" in this file (deleted or renamed?); it counts as unset"});
                        v = nullptr;
                    };
                    check(it.value());
                }
            }
        }
    }
}

// A fault can name an object that lies inside a template copy and has no entry of its own.
// Climbing the path then selects the copy that holds it.
bool EditSession::SelectFaultObject(const Fault& fault) {
    std::string path = fault.objectPath;
    while (!path.empty()) {
        if (Select(path)) return true;
        const auto slash = path.find_last_of('/');
        path = slash == std::string::npos ? "" : path.substr(0, slash);
    }
    return false;
}

// Accepts only objects that have an entry in the document. An unknown path leaves the selection as
// it was.
bool EditSession::Select(const std::string& path) {
    for (const auto& o : m_objects)
        if (o.path == path) {
            m_selected = path;
            return true;
        }
    return false;
}

// The result points into m_objects, which Rebuild replaces, so take it afresh after every edit.
const DocumentObject* EditSession::Selected() const {
    if (!m_selected) return nullptr;
    for (const auto& o : m_objects)
        if (o.path == *m_selected) return &o;
    return nullptr;
}

// Null when no world has been built yet or when the shown world has no object at this path.
engine::SceneObject* EditSession::LiveObject(const DocumentObject& object) const {
    return m_world ? m_world->Find(object.path) : nullptr;
}

// Finds the nearest object in the level's plane, ignoring depth along z. Top objects are passed
// over, since they hold the whole level.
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
        // Within 0.0001 of the same distance the deeper object wins, so a child lying on its
        // parent is picked: at 0.3 units each, depth 2 beats depth 1. The tie rule needs an
        // earlier hit, so the first one must lie truly within reach.
        if (d < bestDistance - 1e-4f || (d <= bestDistance + 1e-4f && o.depth > bestDepth && best)) {
            best = o.path;
            bestDistance = d;
            bestDepth = o.depth;
        }
    }
    return best;
}

// The position is in the parent's space, as the file stores it, so snapping follows the parent's
// grid and not the world's.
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

namespace {
PellGameplay::Spline* SplineOf(engine::SceneObject* live) {
    return live ? live->GetComponent<PellGameplay::Spline>() : nullptr;
}
}  // namespace

std::optional<int> EditSession::PickSplinePoint(const engine::Vec3& point, float reach) const {
    const DocumentObject* o = Selected();
    const PellGameplay::Spline* spline = SplineOf(o ? LiveObject(*o) : nullptr);
    if (!spline) return std::nullopt;
    std::optional<int> best;
    float bestDistance = reach;
    for (int i = 0; i < spline->ControlPointCount(); ++i) {
        const engine::Vec3 p = spline->GetTransform().TransformPoint(spline->GetControlPoint(i));
        const float d = glm::length(engine::Vec2(p.x - point.x, p.y - point.y));
        // Every third control point (0, 3, 6) lies on the curve and the ones between are its
        // handles. On a tie the handle wins, so one that sits on its curve point can still be
        // pulled away. If points 2, 3 and 4 coincide, 2 is taken first, 3 does not replace it and
        // 4 does.
        const bool handle = i % 3 != 0;
        if (d < bestDistance - 1e-4f || (handle && best && d <= bestDistance + 1e-4f)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<engine::Vec3> EditSession::SplinePointPosition(int index) const {
    const DocumentObject* o = Selected();
    const PellGameplay::Spline* spline = SplineOf(o ? LiveObject(*o) : nullptr);
    if (!spline || index < 0 || index >= spline->ControlPointCount()) return std::nullopt;
    return spline->GetTransform().TransformPoint(spline->GetControlPoint(index));
}

// Moves the point on the live spline first, then writes the spline's whole point list to the
// document. A neighbour that SetControlPoint shifts along with it is thus saved too.
bool EditSession::MoveSplinePoint(int index, const engine::Vec3& worldPoint, bool continuing, std::string& error) {
    const DocumentObject* o = Selected();
    PellGameplay::Spline* spline = SplineOf(o ? LiveObject(*o) : nullptr);
    if (!spline) {
        error = o ? o->path + " has no spline" : "nothing is selected";
        return false;
    }
    if (index < 0 || index >= spline->ControlPointCount()) {
        error = "the spline of " + o->path + " has no control point " + std::to_string(index);
        return false;
    }
    // Looked up before the live spline is touched, so a refusal here changes nothing. A spline
    // that comes from a template without an override has no entry to write to and ends here.
    const auto pointer = FieldPointer("Spline", "m_points");
    if (!pointer) {
        error = "the selected object has no Spline entry";
        return false;
    }
    const engine::Transform& t = spline->GetTransform();
    // The pointer is in the level's plane; the point keeps its own depth.
    engine::Vec3 local = t.InverseTransformPoint(worldPoint);
    local.z = spline->GetControlPoint(index).z;
    if (snapToGrid) {
        // Snapping is done in world space, so the point lands on the world's grid even if the
        // object is turned or moved. It rounds z as well, which is why the point's own depth is
        // put back afterwards.
        engine::Vec3 snapped = Snap(t.TransformPoint(local), gridSize);
        local = t.InverseTransformPoint(snapped);
        local.z = spline->GetControlPoint(index).z;
    }
    // A spline in world space takes its point in world units, any other in the object's own.
    spline->SetControlPoint(index, spline->IsInWorldSpace() ? t.TransformPoint(local) : local);
    Document points = Document::array();
    for (const engine::Vec3& p : spline->Points()) points.push_back(Position(p));
    return ApplyEdit(*pointer, points, continuing, error);
}

// Reads the z rotation from the document and not from the live object. A missing or malformed
// rotation counts as 0.
float EditSession::SelectedAngle() const {
    const DocumentObject* o = Selected();
    if (!o) return 0.f;
    const std::optional<Document> r = m_document.Get(o->pointer + "/rotation");
    return r && r->is_array() && r->size() == 3 && (*r)[2].is_number() ? (*r)[2].get<float>() : 0.f;
}

bool EditSession::SetSelectedAngle(float degrees, std::string& error) {
    // With snapping on, angles go to steps of 15 degrees: 52 / 15 is about 3.47, which rounds to 3
    // and gives 45.
    if (snapToGrid) degrees = std::round(degrees / 15.f) * 15.f;
    const float turn = degrees - SelectedAngle();
    // Without a real change nothing is applied, so a drag that stays on one step does not rebuild
    // the level each time.
    if (std::fabs(turn) < 1e-4f) return true;
    return RotateSelected(turn, error);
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
        // Writing a new array would overwrite what the author put there, so an unexpected form is
        // refused. A missing rotation is fine and starts from zero.
        error = "the rotation of " + o->path + " is not [x, y, z] degrees, so it is left as written";
        return false;
    }
    euler.z += degrees;
    // Keeps the angle above -180 and up to 180: 170 turned by 30 is 200, stored as -160. At most
    // one full turn is added or taken off, so the sum must lie above -540 and not beyond 540.
    if (euler.z > 180.f) euler.z -= 360.f;
    if (euler.z <= -180.f) euler.z += 360.f;
    if (!m_document.Apply(o->pointer + "/rotation", Document::array({Number(euler.x), Number(euler.y), Number(euler.z)}), error))
        return false;
    Rebuild();
    return true;
}

// Gives the pointer for a field of the selected object's first entry of this type, searching
// components before overrides, such as "/objects/0/children/2/components/1/m_speed". The field
// need not exist yet; only the entry must.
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

// Writes only into an entry that is already there. SetOverrideField is the one that adds a missing
// entry, for template copies.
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

// Sets a field on a template copy. The object argument names the inner object that the override is
// for and is empty for an entry without that key. The list is changed as a copy and applied whole,
// so a new entry and its field arrive in one change.
bool EditSession::SetOverrideField(const std::string& object, const std::string& typeName, const std::string& field,
                                   const Document& value, bool continuing, std::string& error) {
    const DocumentObject* o = Selected();
    if (!o) {
        error = "nothing is selected";
        return false;
    }
    const Document entry = *m_document.Get(o->pointer);
    if (!entry.contains("template")) {
        error = o->path + " is not a template copy, so it has no overrides";
        return false;
    }
    Document overrides = entry.contains("overrides") ? entry["overrides"] : Document::array();
    if (!overrides.is_array()) {
        error = o->path + ": overrides is not a list, so it is left as written";
        return false;
    }
    Document* target = nullptr;
    for (auto& item : overrides)
        if (item.is_object() && item.value("type", "") == typeName && item.value("object", "") == object) target = &item;
    if (!target) {
        Document item = Document::object();
        // An empty name is left out. The search above reads a missing key as empty, so the next
        // edit finds this entry again and adds no second one.
        if (!object.empty()) item["object"] = object;
        item["type"] = typeName;
        overrides.push_back(std::move(item));
        target = &overrides.back();
    }
    (*target)[field] = value;
    return ApplyEdit(o->pointer + "/overrides", overrides, continuing, error);
}

bool EditSession::ApplyEdit(const std::string& pointer, const Document& value, bool continuing, std::string& error) {
    if (!m_document.Apply(pointer, value, error, continuing)) return false;
    Rebuild();
    return true;
}

// Puts an entry behind the given index, or at the end without one, and selects it. The entry must
// have a string as its name. A list that does not exist yet starts empty, so the first child
// creates it.
bool EditSession::InsertChild(const std::string& listPointer, Document entry, std::optional<std::size_t> after,
                              std::string& error) {
    Document list = m_document.Get(listPointer).value_or(Document::array());
    if (!list.is_array()) {
        error = listPointer + " is not a list of objects";
        return false;
    }
    const std::size_t at = after ? std::min(*after + 1, list.size()) : list.size();
    const std::string name = entry["name"].get<std::string>();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    // The whole list is one change, so the insertion is one undo step.
    if (!m_document.Apply(listPointer, list, error)) return false;
    Rebuild();
    // Runs after Rebuild because only then does the object list hold the new entry, at the pointer
    // it was inserted under.
    for (const auto& o : m_objects)
        if (o.pointer == listPointer + "/" + std::to_string(at)) m_selected = o.path;
    return true;
}

// Places a copy right behind the original, with a free name and one unit to the right and down so
// that it does not cover it.
bool EditSession::DuplicateSelected(std::string& error) {
    const DocumentObject* o = Selected();
    if (!o) {
        error = "nothing is selected";
        return false;
    }
    if (o->depth == 0) {
        error = o->path + " is the top object of the file; copy the objects inside it instead";
        return false;
    }
    const DocumentObject original = *o;
    Document entry = *m_document.Get(original.pointer);
    const Place place = PlaceOf(original.pointer);
    const std::string name = FreeName(*m_document.Get(place.list), entry.value("name", ""));
    // References within the copied part must lead to the copy: "Level07/Cannon2/Barrel" becomes
    // "Level07/Cannon3/Barrel". References to objects outside it stay as they are.
    RenamePaths(entry, original.path, ParentPath(original.path) + "/" + name);
    entry["name"] = name;
    engine::Vec3 p = PositionOf(entry) + engine::Vec3(1.f, -1.f, 0.f);
    if (snapToGrid) p = Snap(p, gridSize);
    SetPosition(entry, p);
    return InsertChild(place.list, std::move(entry), place.index, error);
}

// References elsewhere to the deleted object are not touched; the Rebuild lists them as faults and
// builds them as unset.
bool EditSession::DeleteSelected(std::string& error) {
    const DocumentObject* o = Selected();
    if (!o) {
        error = "nothing is selected";
        return false;
    }
    if (o->depth == 0) {
        error = o->path + " is the top object of the file and cannot be deleted";
        return false;
    }
    const Place place = PlaceOf(o->pointer);
    Document list = *m_document.Get(place.list);
    list.erase(place.index);
    // A list left empty goes with its key, as an object without children is written.
    std::optional<Document> after;
    if (!list.empty()) after = std::move(list);
    if (!m_document.Apply(place.list, after, error)) return false;
    m_selected.reset();
    Rebuild();
    return true;
}

// Adds a template copy as the last child of the first top object. The template is read only for
// its object's name; the entry refers to it and holds no copy of its contents.
bool EditSession::AddFromTemplate(const std::string& templateAsset, const engine::Vec3& worldPoint, std::string& error) {
    if (m_objects.empty()) {
        error = "no object to add to";
        return false;
    }
    auto source = m_assets.ReadJson(templateAsset);
    if (!source.Ok()) {
        error = source.ErrorText();
        return false;
    }
    const engine::Json& t = source.Value();
    if (!t.contains("objects") || !t["objects"].is_array() || t["objects"].empty() || !t["objects"][0].is_object() ||
        !t["objects"][0].contains("name") || !t["objects"][0]["name"].is_string()) {
        error = templateAsset + ": has no named top object to copy";
        return false;
    }
    const DocumentObject top = m_objects.front();
    engine::Vec3 p = worldPoint;
    // The entry's position is relative to the top object, so the world point is converted first; z
    // is then set to 0 to keep the new object in the level's plane.
    if (engine::SceneObject* live = LiveObject(top)) p = live->GetTransform().InverseTransformPoint(worldPoint);
    p.z = 0.f;
    if (snapToGrid) p = Snap(p, gridSize);
    const std::string list = top.pointer + "/children";
    Document entry = Document::object();
    entry["name"] = FreeName(m_document.Get(list).value_or(Document::array()), t["objects"][0]["name"].get<std::string>());
    entry["template"] = templateAsset;
    entry["position"] = Position(p);
    return InsertChild(list, std::move(entry), std::nullopt, error);
}

// Adds a path with two points and a segment model as a child of the first top object. A selected
// object other than a top one becomes the object that moves, and the path starts where it stands;
// otherwise it starts at the given point and moves nothing yet.
bool EditSession::AddPath(const engine::Vec3& worldPoint, std::string& error) {
    if (m_objects.empty()) {
        error = "no object to add to";
        return false;
    }
    const DocumentObject top = m_objects.front();
    const DocumentObject* mover = Selected();
    if (mover && mover->depth == 0) mover = nullptr;
    engine::Vec3 start = worldPoint;
    if (engine::SceneObject* live = mover ? LiveObject(*mover) : nullptr) start = live->GetTransform().GetPosition();
    // Both possible starts are in world units up to here and are turned into the top object's
    // space once.
    if (engine::SceneObject* live = LiveObject(top)) start = live->GetTransform().InverseTransformPoint(start);
    start.z = 0.f;
    if (snapToGrid) start = Snap(start, gridSize);
    const std::string list = top.pointer + "/children";
    const std::string name = FreeName(m_document.Get(list).value_or(Document::array()), "Path");
    const std::string path = top.path + "/" + name;
    Document component = Document::object();
    component["type"] = "ObjectPath";
    component["m_speed"] = 1;
    component["m_object"] = mover ? Document(mover->path) : Document(nullptr);
    // These references are full paths from the top object, so the free name must be known first.
    // They must match the child names "Points" and "Segment" given below, or Rebuild would treat
    // them as dangling.
    component["m_pointsContainer"] = path + "/Points";
    component["m_closed"] = false;
    component["m_pathModel"] = path + "/Segment";
    Document points = Document::array();
    for (int i = 0; i < 2; ++i) {
        Document point = Document::object();
        point["name"] = "P" + std::to_string(i);
        // The points lie 3 units apart: from a start of (2, 1), P0 is at (2, 1) and P1 at (5, 1).
        // The path object and its container are written without a position, so these values can be
        // given in the top object's space.
        point["position"] = Position(start + engine::Vec3(3.f * static_cast<float>(i), 0.f, 0.f));
        points.push_back(std::move(point));
    }
    Document container = Document::object();
    container["name"] = "Points";
    container["children"] = std::move(points);
    Document segment = Document::object();
    segment["name"] = "Segment";
    segment["template"] = "Prefabs/Level/PathSegment";
    Document entry = Document::object();
    entry["name"] = name;
    entry["components"] = Document::array({std::move(component)});
    entry["children"] = Document::array({std::move(container), std::move(segment)});
    return InsertChild(list, std::move(entry), std::nullopt, error);
}

// Without a step to undo nothing is rebuilt and the live objects stay as they are.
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

// An asterisk marks unsaved changes, as in "Level07.json* - authoring view".
std::string EditSession::Title() const {
    return m_document.File().filename().string() + (m_document.IsDirty() ? "*" : "") + " - authoring view";
}

}  // namespace editor
