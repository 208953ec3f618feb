#pragma once
// What the authoring view edits, without any drawing or input: the document, the world built from
// it, the selection and the editing operations. Every operation changes the document and
// rebuilds the world, so the scripted tests and the window go through the same code.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelDocument.h"
#include "engine/core/Math.h"

namespace engine {
class AssetDatabase;
class SceneObject;
class World;
struct TypeInfo;
}  // namespace engine

namespace editor {

class EditSession {
public:
    explicit EditSession(engine::AssetDatabase& assets);
    ~EditSession();

    // Opens "Levels/Level07" (an asset path, found under the asset roots) or a file path.
    bool Open(const std::string& assetOrFile, std::string& error);
    // A new level: a copy of the starter template ("Prefabs/Level/StarterLevel") named after the
    // file's stem, with the references inside it renamed; unsaved until Save writes the file.
    bool OpenNew(const std::string& starterAsset, const std::filesystem::path& file, std::string& error);
    LevelDocument& Doc() { return m_document; }
    engine::AssetDatabase& Assets() const { return m_assets; }
    const LevelDocument& Doc() const { return m_document; }
    // The world the document was last built into (rebuilt after every change); nullptr before Open.
    engine::World* GetWorld() { return m_world.get(); }
    // The reason the last build failed, empty when it worked (the world then shows the last good build).
    const std::string& BuildError() const { return m_buildError; }
    // What the level's components logged while the last build was made live (a lone level has no
    // game around it, so the game's managers say so too); kept here rather than on the console.
    const std::vector<std::string>& BuildMessages() const { return m_buildMessages; }
    // The engine's validation of the last build: designer faults, each naming its object and field.
    struct Fault {
        std::string objectPath;  // "Level07/Cannon1/Barrel"
        std::string text;        // the whole message
    };
    const std::vector<Fault>& Faults() const { return m_faults; }
    // Selects the document object a fault belongs to (the nearest one above it); false when none.
    bool SelectFaultObject(const Fault& fault);

    // --- Selection: objects by their path of names ("Level07/Cannon1") --------------------------
    const std::vector<DocumentObject>& Objects() const { return m_objects; }
    bool Select(const std::string& path);
    void ClearSelection() { m_selected.reset(); }
    const DocumentObject* Selected() const;
    // The live object built from a document object, nullptr when it has none.
    engine::SceneObject* LiveObject(const DocumentObject& object) const;
    // The object nearest to a point in the level's plane (z ignored), within reach, preferring the
    // deepest; the document's top object is never picked.
    std::optional<std::string> PickAt(const engine::Vec3& point, float reach) const;

    // --- Edits (each one undo step; false with the reason when it does not apply) ---------------
    bool snapToGrid = false;
    float gridSize = 0.5f;
    // Moves the selected object to a local position (snapped when snapping is on).
    bool MoveSelected(const engine::Vec3& localPosition, std::string& error);
    // Turns the selected object about the level's z axis (its authored [x, y, z] degrees; z changes).
    bool RotateSelected(float degrees, std::string& error);
    // Sets a field of a component of the selected object: its own component entry of that type,
    // or, on a template copy, the override entry for that type.
    bool SetField(const std::string& typeName, const std::string& field, const Document& value, std::string& error);
    // Sets a field of a component inside the selected template copy (`object` is its path in the
    // template, empty for the top): in the override entry for that object and type, which is
    // added after the others when there is none yet. The whole override list is one place, so
    // `continuing` joins a drag into one undo step, and undoing the first edit removes the entry.
    bool SetOverrideField(const std::string& object, const std::string& typeName, const std::string& field,
                          const Document& value, bool continuing, std::string& error);
    // Where a component field of the selected object lives in the document (for reading it).
    std::optional<std::string> FieldPointer(const std::string& typeName, const std::string& field) const;
    // Any change at a JSON pointer of the document (the inspector's fields); `continuing` joins the
    // last undo step when it changed the same place.
    bool ApplyEdit(const std::string& pointer, const Document& value, bool continuing, std::string& error);
    // --- The selected object's spline ----------------------------------------------------------
    // The control point (anchor or handle) of the selected object's spline nearest to a point of
    // the level (z ignored), within reach; a handle wins over an anchor it lies on.
    std::optional<int> PickSplinePoint(const engine::Vec3& point, float reach) const;
    // Where a control point of the selected object's spline is in the level.
    std::optional<engine::Vec3> SplinePointPosition(int index) const;
    // Moves one control point to a point of the level by the spline's own rules (an anchor takes
    // its handles along; a handle turns or mirrors the opposite one by the anchor's mode) and
    // writes the whole point list; `continuing` joins the last undo step (a drag).
    bool MoveSplinePoint(int index, const engine::Vec3& worldPoint, bool continuing, std::string& error);
    // Turns the selected object to an angle about the level's z axis (snapped to 15 degrees when
    // snapping is on); one undo step.
    bool SetSelectedAngle(float degrees, std::string& error);
    // The selected object's authored angle about z, in degrees (0 when it has no rotation).
    float SelectedAngle() const;

    // --- Adding and removing objects (each one undo step; the new object is selected) ----------
    // A copy of the selected object beside it, under a free name ("Cannon1" gives "Cannon3" when
    // "Cannon2" is taken), a little offset; references inside the copy that led into the original
    // lead into the copy.
    bool DuplicateSelected(std::string& error);
    // Removes the selected object. References elsewhere that led into it are left as written and
    // show in Faults() until mended (the build treats them as unset meanwhile).
    bool DeleteSelected(std::string& error);
    // A copy of a template ("Prefabs/Level/Cannon") under the top object, at a point of the level.
    bool AddFromTemplate(const std::string& templateAsset, const engine::Vec3& worldPoint, std::string& error);
    // A moving path with two waypoints at a point of the level; it moves the selected object, if any.
    bool AddPath(const engine::Vec3& worldPoint, std::string& error);

    bool Undo();
    bool Redo();
    bool Save(std::string& error) { return m_document.Save(error); }

    // "Level07.json*" when unsaved.
    std::string Title() const;

    // Rebuilds the world from the document (after any change to it).
    void Rebuild();

private:
    // Puts a new object entry into the children of the object at parentPointer, after `after`
    // (or at the end), as one undo step, and selects it.
    bool InsertChild(const std::string& parentPointer, Document entry, std::optional<std::size_t> after,
                     std::string& error);
    // The references of the document that lead to no object, set to null in `plain` (what is built).
    void NullDanglingReferences(Document& plain, std::vector<Fault>& faults) const;

    engine::AssetDatabase& m_assets;
    LevelDocument m_document;
    std::vector<DocumentObject> m_objects;
    std::optional<std::string> m_selected;  // path
    std::unique_ptr<engine::World> m_world;
    std::string m_buildError;
    std::vector<std::string> m_buildMessages;
    std::vector<Fault> m_faults;
};

// The levels under the asset folders ("Levels/Level01", ...), sorted, and the next free level file.
std::vector<std::string> LevelList(const engine::AssetDatabase& assets);
std::filesystem::path NextLevelFile(const engine::AssetDatabase& assets);

// The templates a level is made of: those under Prefabs/Level that are not levels themselves.
std::vector<std::string> LevelTemplates(const engine::AssetDatabase& assets);

// The component type names of a document object entry and its overrides, in file order.
std::vector<std::string> ComponentTypesOf(const Document& object);

}  // namespace editor
