#pragma once
// Authored data by path: templates, scenes and data assets read from JSON under the asset roots,
// and other files (sounds, pictures, fonts) through loaders that other folders register.
// Paths have no extension: "Prefabs/Screens/StartScreen" is "<root>/Prefabs/Screens/StartScreen.json".
// A loaded asset is kept and shared: loading the same path again returns the same object.
//
// Scene and template files:
//   { "objects": [ <object>, ... ] }          a template has exactly one top-level object
//   <object> = {
//     "name": "Cannon", "tag": "Player", "layer": "StandingPlatforms" or 8, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y, z],
//     "components": [ { "type": "Cannon", "enabled": true, "m_cannonForce": 12.5, ... } ],
//     "children": [ <object>, ... ],
//     "template": "Prefabs/Cannon",            optional: start from a copy of that template, then
//     "overrides": [ { "object": "Barrel", "type": "Cannon", "m_cannonForce": 3 } ]   change fields
//   }
// A reference field holds the path of an object of the same file from the top level
// ("Cannon/Barrel"), or null; an asset field holds an asset path.
// Data asset files: { "type": "SimplePaletteScriptable", <fields> }.
// Objects nest at most MAX_OBJECT_DEPTH levels, counting the levels of the templates they copy,
// and assets load one another (templates in templates, assets in fields) at most
// MAX_LOAD_DEPTH deep: the builder, the copier and the frame loop walk hierarchies recursively.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

inline constexpr int MAX_OBJECT_DEPTH = 100;
inline constexpr int MAX_LOAD_DEPTH = 32;
class ValidationReport;

// Base of every shared asset (templates, data assets, clips, pictures, ...).
class DataAsset {
public:
    virtual ~DataAsset() = default;
    const std::string& GetAssetPath() const { return m_assetPath; }
    void SetAssetPath(std::string path) { m_assetPath = std::move(path); }
    // Called after the fields of a JSON data asset are read; a non-empty text fails the load.
    virtual std::string Validate() { return {}; }
    // Reports designer faults that leave the asset usable (engine/core/Validation.h); called
    // after a successful Validate.
    virtual void ReportFaults(ValidationReport& /*report*/) const {}

private:
    std::string m_assetPath;
};

// A loaded template: a detached hierarchy that World::Instantiate copies.
class Template : public DataAsset {
public:
    explicit Template(std::shared_ptr<SceneObject> root);
    const SceneObject& GetRoot() const { return *m_root; }
    SceneObject& GetRootMutable() { return *m_root; }
    // Levels of objects, the root's included.
    int GetHeight() const { return m_height; }

private:
    std::shared_ptr<SceneObject> m_root;
    int m_height = 1;
};

class AssetDatabase {
public:
    using Loader = std::function<Result<std::shared_ptr<DataAsset>>(const std::filesystem::path& file,
                                                                    std::string_view assetPath, AssetDatabase&)>;

    AssetDatabase() = default;
    explicit AssetDatabase(std::vector<std::filesystem::path> roots) : m_roots(std::move(roots)) {}
    // Roots are searched in the order they were added.
    void AddRoot(std::filesystem::path root) { m_roots.push_back(std::move(root)); }
    const std::vector<std::filesystem::path>& GetRoots() const { return m_roots; }

    // The file of an asset path with the first of the extensions that exists.
    std::optional<std::filesystem::path> Resolve(std::string_view path, const std::vector<std::string>& extensions) const;
    // Asset path or file path for error texts: "assets/Levels/Level03.json".
    std::string DisplayName(const std::filesystem::path& file) const;

    Result<std::shared_ptr<const Template>> LoadTemplate(std::string_view path);

    // Loads (or returns the kept) asset of type T: through T's registered loader, or, for
    // registered data-asset types, from "<path>.json".
    template <class T>
    Result<std::shared_ptr<T>> Load(std::string_view path);

    // Registers how files of type T are loaded; extensions are tried in order (".wav", ".ogg").
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        m_loaders[typeid(T)] = {std::move(extensions), std::move(loader)};
    }
    // A loader that every database uses for T unless it registered its own; libraries call this
    // from their type registration, before any database loads.
    template <class T>
    static void RegisterDefaultLoader(std::vector<std::string> extensions, Loader loader) {
        DefaultLoaders()[typeid(T)] = {std::move(extensions), std::move(loader)};
    }

    // A scene's top-level objects, freshly built and detached, for World::LoadScene.
    Result<std::vector<std::shared_ptr<SceneObject>>> LoadSceneDescription(std::string_view path);
    // Builds objects from an already parsed document ("objects": [...]); file names the source in errors.
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildObjects(const Json& document, const std::string& file);
    // The same from JSON text (scenes written in code), read as files are.
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildObjectsFromText(std::string_view text, const std::string& file);

    // The parsed document of "<path>.json"; errors name the file, the line and the key path.
    Result<Json> ReadJson(std::string_view path);
    // Forgets kept assets that nothing else holds.
    void UnloadUnused();
    bool IsLoaded(std::string_view path) const;

private:
    Result<std::shared_ptr<DataAsset>> LoadAny(std::type_index type, std::string_view path);
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildChecked(const Json& document, const std::string& file);
    struct LoaderEntry {
        std::vector<std::string> extensions;
        Loader loader;
    };
    static std::unordered_map<std::type_index, LoaderEntry>& DefaultLoaders();
    const LoaderEntry* FindLoader(std::type_index type) const;
    std::vector<std::filesystem::path> m_roots;
    std::unordered_map<std::type_index, LoaderEntry> m_loaders;
    std::unordered_map<std::string, std::shared_ptr<DataAsset>> m_cache;  // by type name + path
    std::vector<std::string> m_loading;                                   // guards against cycles
};

template <class T>
Result<std::shared_ptr<T>> AssetDatabase::Load(std::string_view path) {
    auto any = LoadAny(typeid(T), path);
    if (!any.Ok()) return Error{any.ErrorText()};
    auto typed = std::dynamic_pointer_cast<T>(any.Value());
    if (!typed) return Error{"asset \"" + std::string(path) + "\" is not of the expected type"};
    return typed;
}

// An asset field whose file type needs a loader, registered on first use (sprites, fonts):
//   template <> struct FieldTraits<std::shared_ptr<Sprite>> : LoadedAssetFieldTraits<Sprite, &RegisterSpriteLoader> {};
// Read and Write are defined in engine/core/detail/FieldTraits.h.
template <class T, void (*RegisterLoader)(AssetDatabase&)>
struct LoadedAssetFieldTraits {
    static std::string Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx);
    static void Write(const std::shared_ptr<T>& v, Json& out);
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, CopyContext&) { d = s; }
};

}  // namespace engine
