/*
 * Turns JSON into scene objects, templates and data assets, and caches what LoadAny loads. Objects
 * are made in passes: Builder creates the tree and queues each component's fields, overrides are
 * matched to components and join the same queue, and then the fields are read, as a field may
 * refer to any object in the file. Validation comes last and logs what it finds without failing
 * the load. A template named inside a file is loaded through the same database, so loads nest, and
 * m_loading records the nesting to stop cycles.
 */
#include "engine/core/AssetDatabase.h"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/HierarchyCopy.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/core/detail/ObjectAccess.h"

namespace engine {

namespace {

// One component (or override) whose fields are read once every object of the file exists.
struct PendingFields {
    // Points into the parsed document, which therefore has to outlive the builder.
    const Json* json;
    Component* component;
    const TypeInfo* type;
    std::string objectPath;
};

// The whole "overrides" list of one object. ResolveOverrides turns each of its entries into a
// PendingFields.
struct PendingOverride {
    const Json* json;
    SceneObject* owner;
    std::string ownerPath;
};

// The working state for one document. The raw pointers in its queues stay valid while the object
// tree under construction is alive; BuildChecked holds the finished roots until the queues are
// done.
struct Builder {
    AssetDatabase& assets;
    std::string file;
    std::vector<PendingFields> fields;
    std::vector<PendingOverride> overrides;
    std::vector<std::pair<const SceneObject*, std::string>> built;  // objects this file authors, by path
    std::string error;

    std::string Where(const std::string& objectPath) const { return file + ": " + objectPath + ": "; }

    // Keeps the first error, which is the one closest to the cause, and returns false so that
    // callers can report and leave in one statement.
    bool Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }

    // A missing key is a success and leaves out unchanged, so the caller's starting value stands.
    bool ReadVec3(const Json& j, const char* key, const std::string& path, Vec3& out) {
        if (!j.contains(key)) return true;
        LoadContext ctx;
        std::string e = FieldTraits<Vec3>::Read(j[key], out, ctx);
        return e.empty() || Fail(Where(path) + key + ": " + e);
    }

    // depth: 1 for the file's top-level objects.
    std::shared_ptr<SceneObject> Build(const Json& j, const std::string& parentPath, int depth) {
        if (!j.is_object()) {
            Fail(file + ": " + (parentPath.empty() ? "objects" : parentPath) + ": expected an object, found " +
                 detail::JsonTypeName(j));
            return nullptr;
        }
        // Used for a plain object without a name; a template copy without one keeps the name of
        // the template's root.
        std::string name = "Object";
        if (j.contains("name")) {
            if (!j["name"].is_string()) {
                Fail(file + ": " + parentPath + ": name: expected a string");
                return nullptr;
            }
            name = j["name"].get<std::string>();
        }
        std::shared_ptr<SceneObject> object;
        if (j.contains("template")) {
            const Json& t = j["template"];
            if (!t.is_string()) {
                Fail(Where(parentPath.empty() ? name : parentPath + "/" + name) + "template: expected an asset path");
                return nullptr;
            }
            // May start a nested load with a builder of its own; later uses of the same template
            // come from the cache.
            auto loaded = assets.LoadTemplate(t.get<std::string>());
            if (!loaded.Ok()) {
                Fail(Where(parentPath.empty() ? name : parentPath + "/" + name) + "template: " + loaded.ErrorText());
                return nullptr;
            }
            // The template's root takes the place of this object, so one level is shared: height 3
            // placed at depth 4 reaches level 4 + 3 - 1 = 6.
            if (depth + loaded.Value()->GetHeight() - 1 > MAX_OBJECT_DEPTH) {
                Fail(Where(parentPath.empty() ? name : parentPath + "/" + name) + "template: objects nested deeper than " +
                     std::to_string(MAX_OBJECT_DEPTH) + " levels");
                return nullptr;
            }
            // The loaded template is cached and shared, so the file's changes go to a copy.
            object = CopyHierarchy(loaded.Value()->GetRoot());
            if (j.contains("name")) object->SetName(name);
        } else {
            object = std::make_shared<SceneObject>(name);
        }
        // Taken from the object, not from name, because a template copy may have kept its own
        // name.
        const std::string path = parentPath.empty() ? object->GetName() : parentPath + "/" + object->GetName();
        built.emplace_back(object.get(), path);

        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return Fail(Where(path) + "tag: expected a string"), nullptr;
            object->SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            std::int64_t layer = -1;
            if (l.is_string()) {
                layer = Layers::NameToLayer(l.get<std::string>());
                if (layer < 0) return Fail(Where(path) + "layer: unknown layer " + detail::JsonTypeName(l)), nullptr;
            } else if (std::string e = detail::ReadSigned(l, 0, Layers::COUNT - 1, layer); !e.empty()) {
                // Keeps ReadSigned's text from "a whole number" on and puts the mention of a layer
                // name before it. The two texts are tied: substr throws if those words are not
                // found.
                return Fail(Where(path) + "layer: expected a layer name or " + e.substr(e.find("a whole number"))), nullptr;
            }
            object->SetLayer(static_cast<int>(layer));
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return Fail(Where(path) + "active: expected true or false"), nullptr;
            ObjectAccess::SetActiveFlag(*object, j["active"].get<bool>());
        }
        Transform& tr = object->GetTransform();
        // Starts from the present values, so a template copy keeps whatever position or scale the
        // file leaves out.
        Vec3 position = tr.GetLocalPosition(), scale = tr.GetLocalScale();
        if (!ReadVec3(j, "position", path, position) || !ReadVec3(j, "scale", path, scale)) return nullptr;
        tr.SetLocalPosition(position);
        tr.SetLocalScale(scale);
        if (j.contains("rotation")) {
            Quat q;
            LoadContext ctx;
            std::string e = FieldTraits<Quat>::Read(j["rotation"], q, ctx);
            if (!e.empty()) return Fail(Where(path) + "rotation: " + e), nullptr;
            tr.SetLocalRotation(q);
        }

        if (j.contains("components")) {
            const Json& list = j["components"];
            if (!list.is_array()) return Fail(Where(path) + "components: expected a list"), nullptr;
            for (const Json& cj : list) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    return Fail(Where(path) + "components: each entry needs a \"type\""), nullptr;
                std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* info = TypeRegistry::Get().Find(typeName);
                // A registered type that cannot be created as a component is refused like an
                // unknown one.
                if (!info || !info->createComponent)
                    return Fail(Where(path) + typeName + ": unknown component type"), nullptr;
                auto component = info->createComponent();
                if (cj.contains("enabled")) {
                    if (!cj["enabled"].is_boolean())
                        return Fail(Where(path) + typeName + ".enabled: expected true or false"), nullptr;
                    ObjectAccess::SetEnabledFlag(*component, cj["enabled"].get<bool>());
                }
                // The pointer is taken before the move below empties component; it stays valid
                // because the object then owns the component.
                fields.push_back({&cj, component.get(), info, path});
                object->AddComponent(std::move(component));
            }
        }
        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array()) return Fail(Where(path) + "children: expected a list"), nullptr;
            // An empty list is accepted even at the deepest level, since it adds no objects.
            if (!list.empty() && depth >= MAX_OBJECT_DEPTH)
                return Fail(Where(path) + "children: objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) +
                            " levels"),
                       nullptr;
            for (const Json& child : list) {
                // This local hides the member list of the same name. A failed child has already
                // stored its error, so null is simply passed up.
                auto built = Build(child, path, depth + 1);
                if (!built) return nullptr;
                ObjectAccess::AdoptDetached(*object, std::move(built));
            }
        }
        // Queued after the children have queued theirs. Overrides are read in that order, so where
        // a child and this object both override the same field, this object's value is read last
        // and stands.
        if (j.contains("overrides")) {
            if (!j["overrides"].is_array()) return Fail(Where(path) + "overrides: expected a list"), nullptr;
            overrides.push_back({&j["overrides"], object.get(), path});
        }
        // A misspelt key fails the file instead of being ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            static const char* known[] = {"name",       "tag",      "layer",    "active",   "position", "rotation",
                                          "scale",      "components", "children", "template", "overrides"};
            if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
                return Fail(Where(path) + it.key() + ": unknown key"), nullptr;
        }
        return object;
    }

    // Reads one queued entry into its component. Keys that describe the entry itself are skipped;
    // any other key has to be a field of the component's type.
    bool ReadFields(const PendingFields& p, LoadContext& ctx) {
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled" || it.key() == "object") continue;
            const FieldInfo* field = p.type->FindField(it.key());
            if (!field) return Fail(Where(p.objectPath) + p.type->name + "." + it.key() + ": no such field");
            // The field may be declared by a base type, so its owner supplies the object to read
            // into, not p.type.
            std::string e = detail::ReadField(*field, it.value(), field->owner->ObjectOf(p.component), ctx);
            if (!e.empty()) return Fail(Where(p.objectPath) + p.type->name + "." + it.key() + ": " + e);
        }
        return true;
    }

    // Has to run before the fields are read. It appends to the queue that already holds the
    // components' own entries, so an override is applied after them and changes only the fields it
    // names.
    bool ResolveOverrides() {
        for (auto& o : overrides) {
            for (const Json& entry : *o.json) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                    return Fail(Where(o.ownerPath) + "overrides: each entry needs a \"type\"");
                std::string sub;
                if (entry.contains("object")) {
                    if (!entry["object"].is_string())
                        return Fail(Where(o.ownerPath) + "overrides: object: expected the path of an object in the template, found " +
                                    detail::JsonTypeName(entry["object"]));
                    sub = entry["object"].get<std::string>();
                }
                SceneObject* target = o.owner;
                // The path is relative to the object with the overrides; without one, that object
                // itself is the target.
                if (!sub.empty()) {
                    Transform* t = o.owner->GetTransform().Find(sub);
                    if (!t) return Fail(Where(o.ownerPath) + "overrides: no object \"" + sub + "\" in the template");
                    target = &t->GetObject();
                }
                std::string typeName = entry["type"].get<std::string>();
                // An unknown type name gives null, so no component matches below and the entry
                // fails there.
                const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
                Component* component = nullptr;
                const TypeInfo* actual = nullptr;
                for (auto& c : target->GetAllComponents()) {
                    const Component& candidate = *c;
                    const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(candidate));
                    // A derived component matches the name of its base type. The search stops at
                    // the first match in component order, which settles the choice between two
                    // components of one type.
                    if (wanted && info && info->IsA(*wanted)) {
                        component = c.get();
                        actual = info;
                        break;
                    }
                }
                std::string targetPath = sub.empty() ? o.ownerPath : o.ownerPath + "/" + sub;
                if (!component) return Fail(Where(targetPath) + typeName + ": no such component to override");
                // Queued with the component's actual type, so an entry that names a base type can
                // still set fields of the derived one.
                fields.push_back({&entry, component, actual, targetPath});
            }
        }
        return true;
    }
};

}  // namespace

// Measures the tree's height with an explicit stack: a lone root gives 1, a root with a child and
// a grandchild gives 3. Build needs the height to keep a nested copy within MAX_OBJECT_DEPTH. The
// root must not be null.
Template::Template(std::shared_ptr<SceneObject> root) : m_root(std::move(root)) {
    std::vector<std::pair<const SceneObject*, int>> open{{m_root.get(), 1}};
    while (!open.empty()) {
        auto [object, level] = open.back();
        open.pop_back();
        m_height = std::max(m_height, level);
        for (auto& child : object->GetChildren()) open.emplace_back(child.get(), level + 1);
    }
}

// Finds the file for an asset path. Roots are tried in order, and the extensions in order within
// each root, so an earlier root hides a file of the same path in a later one.
std::optional<std::filesystem::path> AssetDatabase::Resolve(std::string_view path,
                                                            const std::vector<std::string>& extensions) const {
    // Asset paths stay inside the roots.
    std::filesystem::path relative(path);
    // Joining an absolute path to a root would discard the root.
    if (path.empty() || relative.is_absolute()) return std::nullopt;
    for (auto& part : relative)
        if (part == "..") return std::nullopt;
    for (auto& root : m_roots)
        for (auto& ext : extensions) {
            // The extension is appended, not replaced: "menu.v2" looks for "menu.v2.json".
            std::filesystem::path candidate = root / (std::string(path) + ext);
            // With an error code, a path that cannot be examined counts as not found instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    return std::nullopt;
}

// Gives the name used in messages: the root's folder name and the path below it. With a root
// "data/assets", the file "data/assets/ui/menu.json" is shown as "assets/ui/menu.json". A file
// outside every root keeps its full path.
std::string AssetDatabase::DisplayName(const std::filesystem::path& file) const {
    for (auto& root : m_roots) {
        std::error_code ec;
        auto rel = std::filesystem::relative(file, root, ec);
        if (!ec && !rel.empty() && *rel.begin() != "..") return (root.filename() / rel).generic_string();
    }
    return file.generic_string();
}

Result<Json> AssetDatabase::ReadJson(std::string_view path) {
    auto file = Resolve(path, {".json"});
    if (!file) return Error{"asset \"" + std::string(path) + "\" not found (looked for " + std::string(path) + ".json)"};
    // 64 shifted left by 20 is 67108864 bytes; the message shifts back to print 64.
    constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;
    std::error_code ec;
    // Checked before the text is read into memory. A failed size query returns the largest
    // possible number, so ec has to be tested too; the read below then reports an unreadable file.
    if (std::filesystem::file_size(*file, ec) > MAX_FILE_BYTES && !ec)
        return Error{DisplayName(*file) + ": larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB"};
    auto text = ReadWholeFile(*file);
    if (!text) return Error{DisplayName(*file) + ": cannot be read"};
    auto json = ReadJsonText(text.Value());
    if (!json.Ok()) return Error{DisplayName(*file) + ": " + json.ErrorText()};
    return json;
}

Result<std::vector<std::shared_ptr<SceneObject>>> AssetDatabase::BuildObjects(const Json& document,
                                                                               const std::string& file) {
    // The builder checks every value before it reads it; this is the guard for what it misses.
    try {
        return BuildChecked(document, file);
    } catch (const Json::exception& e) {
        return Error{file + ": unreadable value: " + e.what()};
    }
}

// Runs the builder's passes in their required order: objects, overrides, fields, validation. A
// failure in the first three discards every object built so far.
Result<std::vector<std::shared_ptr<SceneObject>>> AssetDatabase::BuildChecked(const Json& document,
                                                                               const std::string& file) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        return Error{file + ": expected an object with an \"objects\" list"};
    Builder builder{*this, file, {}, {}, {}, {}};
    std::vector<std::shared_ptr<SceneObject>> roots;
    for (const Json& j : document["objects"]) {
        auto built = builder.Build(j, "", 1);
        if (!built) return Error{builder.error};
        roots.push_back(std::move(built));
    }
    if (!builder.ResolveOverrides()) return Error{builder.error};

    LoadContext ctx;
    ctx.assets = this;
    ctx.file = file;
    // Finds objects by path from the top of the file: "Canvas/Panel/Title" picks the root "Canvas"
    // and looks for "Panel/Title" under it. When two roots share the name, the second is tried if
    // the first lacks the rest. The lambda refers to the local roots, so it must not outlive this
    // call.
    ctx.findObject = [&roots](std::string_view path) -> SceneObject* {
        auto slash = path.find('/');
        std::string_view top = path.substr(0, slash);
        for (auto& r : roots) {
            if (r->GetName() != top) continue;
            if (slash == std::string_view::npos) return r.get();
            if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetObject();
        }
        return nullptr;
    };
    // Every object exists by now, so a field can refer to one that stands later in the file.
    for (auto& p : builder.fields)
        if (!builder.ReadFields(p, ctx)) return Error{builder.error};
    // Only what this file authors: the parts of a template copy that it leaves alone were checked
    // with the template.
    ValidationReport faults(file);
    for (auto& [object, path] : builder.built) ValidateObjectValues(*object, path, faults);
    std::unordered_set<const Component*> checked;  // a component may be overridden more than once
    // insert reports true only for a new pointer, so a component with several entries is validated
    // once, after all of them have been applied.
    for (auto& p : builder.fields)
        if (checked.insert(p.component).second) ValidateComponent(*p.component, p.objectPath, faults);
    // Faults are logged, but the objects are still returned.
    faults.LogErrors();
    return roots;
}

// No file is opened here; file serves as the name in messages.
Result<std::vector<std::shared_ptr<SceneObject>>> AssetDatabase::BuildObjectsFromText(std::string_view text,
                                                                                       const std::string& file) {
    auto json = ReadJsonText(text);
    if (!json.Ok()) return Error{file + ": " + json.ErrorText()};
    return BuildObjects(json.Value(), file);
}

// Scene objects are not cached, so each call reads the file and builds new ones.
Result<std::vector<std::shared_ptr<SceneObject>>> AssetDatabase::LoadSceneDescription(std::string_view path) {
    auto json = ReadJson(path);
    if (!json.Ok()) return Error{json.ErrorText()};
    // Resolved a second time just for the display name; ReadJson has already succeeded with this
    // path.
    auto file = Resolve(path, {".json"});
    return BuildObjects(json.Value(), DisplayName(*file));
}

Result<std::shared_ptr<const Template>> AssetDatabase::LoadTemplate(std::string_view path) {
    auto any = LoadAny(typeid(Template), path);
    if (!any.Ok()) return Error{any.ErrorText()};
    // LoadAny makes a Template for this type and caches it under a key that contains the type, so
    // the static cast is valid.
    return std::static_pointer_cast<const Template>(std::static_pointer_cast<Template>(any.Value()));
}

// Shared by all databases. The map is created at first use, so a loader can be registered at any
// time, even during static initialisation.
std::unordered_map<std::type_index, AssetDatabase::LoaderEntry>& AssetDatabase::DefaultLoaders() {
    static std::unordered_map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

// A loader of this database takes precedence over the shared default for the same type.
const AssetDatabase::LoaderEntry* AssetDatabase::FindLoader(std::type_index type) const {
    if (auto it = m_loaders.find(type); it != m_loaders.end()) return &it->second;
    auto& defaults = DefaultLoaders();
    if (auto it = defaults.find(type); it != defaults.end()) return &it->second;
    return nullptr;
}

// Returns the cached asset or loads it in one of three ways: as a template, through the loader
// registered for the type, or as a JSON data asset. An asset enters the cache only at the very
// end, so a failed load is tried again next time.
Result<std::shared_ptr<DataAsset>> AssetDatabase::LoadAny(std::type_index type, std::string_view path) {
    // The type is part of the key, so one path requested as two types gives two entries.
    std::string key = std::string(type.name()) + ":" + std::string(path);
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    // An asset still being loaded is not in the cache yet, so a request for it here means that it
    // depends on itself, directly or through others.
    if (std::find(m_loading.begin(), m_loading.end(), key) != m_loading.end())
        return Error{"asset \"" + std::string(path) + "\" refers to itself"};
    // Bounds the recursion for long chains without a cycle. The message names the outermost asset,
    // with the type cut from its key.
    if (m_loading.size() >= static_cast<std::size_t>(MAX_LOAD_DEPTH))
        return Error{"asset \"" + std::string(path) + "\": assets load one another more than " +
                     std::to_string(MAX_LOAD_DEPTH) + " deep (from \"" + m_loading.front().substr(m_loading.front().find(':') + 1) +
                     "\")"};
    m_loading.push_back(key);
    // Removes the entry on every way out, errors included. If it stayed, the next request for this
    // asset would be taken for a cycle.
    struct PopGuard {
        std::vector<std::string>& v;
        ~PopGuard() { v.pop_back(); }
    } guard{m_loading};

    std::shared_ptr<DataAsset> asset;
    if (type == std::type_index(typeid(Template))) {
        auto json = ReadJson(path);
        if (!json.Ok()) return Error{json.ErrorText()};
        std::string file = DisplayName(*Resolve(path, {".json"}));
        auto roots = BuildObjects(json.Value(), file);
        if (!roots.Ok()) return Error{roots.ErrorText()};
        // A template is copied from a single root, so an empty file or one with several top-level
        // objects is refused.
        if (roots.Value().size() != 1)
            return Error{file + ": a template needs exactly one top-level object, found " +
                         std::to_string(roots.Value().size())};
        asset = std::make_shared<Template>(roots.Value().front());
    } else if (const LoaderEntry* loader = FindLoader(type)) {
        auto file = Resolve(path, loader->extensions);
        if (!file) {
            std::string tried;
            for (auto& e : loader->extensions) tried += (tried.empty() ? "" : ", ") + std::string(path) + e;
            return Error{"asset \"" + std::string(path) + "\" not found (looked for " + tried + ")"};
        }
        // The loader gets the database as well, so it can load the assets it depends on.
        auto loaded = loader->loader(*file, path, *this);
        if (!loaded.Ok()) return Error{loaded.ErrorText()};
        asset = loaded.Value();
    } else {
        auto json = ReadJson(path);
        if (!json.Ok()) return Error{json.ErrorText()};
        std::string file = DisplayName(*Resolve(path, {".json"}));
        const Json& j = json.Value();
        // The file's "type" decides which class is created; the requested type serves only to
        // check it.
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return Error{file + ": expected an object with a \"type\""};
        const TypeInfo* info = TypeRegistry::Get().Find(j["type"].get<std::string>());
        if (!info || !info->createAsset) return Error{file + ": type: unknown asset type " + detail::JsonTypeName(j["type"])};
        const TypeInfo* wanted = TypeRegistry::Get().FindByType(type);
        // A type derived from the requested one is accepted. If the requested type is not
        // registered, there is nothing to compare and the check is skipped.
        if (wanted && !info->IsA(*wanted))
            return Error{file + ": type: " + info->name + " is not a " + wanted->name};
        asset = info->createAsset();
        LoadContext ctx;
        ctx.assets = this;
        ctx.file = file;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type") continue;
            const FieldInfo* field = info->FindField(it.key());
            if (!field) return Error{file + ": " + info->name + "." + it.key() + ": no such field"};
            std::string e = detail::ReadField(*field, it.value(), field->owner->ObjectOf(asset.get()), ctx);
            if (!e.empty()) return Error{file + ": " + info->name + "." + it.key() + ": " + e};
        }
        // Runs once all fields are set. A text from Validate fails the load, whereas the faults
        // that ValidateAsset collects are only logged.
        std::string invalid = asset->Validate();
        if (!invalid.empty()) return Error{file + ": " + invalid};
        ValidationReport faults(file);
        ValidateAsset(*asset, faults);
        faults.LogErrors();
    }
    // Set for all three kinds of asset; IsLoaded compares this path.
    asset->SetAssetPath(std::string(path));
    m_cache[key] = asset;
    return asset;
}

// A count of 1 means that the cache is the sole owner. An asset that was held by one removed here
// may stay until the next call, depending on the order of the map.
void AssetDatabase::UnloadUnused() {
    std::erase_if(m_cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// The keys contain the type, so the entries are searched one by one; an asset of any type with
// this path counts.
bool AssetDatabase::IsLoaded(std::string_view path) const {
    for (auto& [key, asset] : m_cache)
        if (asset->GetAssetPath() == path) return true;
    return false;
}

}  // namespace engine
