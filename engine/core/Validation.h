#pragma once
// Designer faults: authored values that load but would change the game without a word (a level
// without a goal, a mass of 0, a force of 1e38, a colour outside 0..1). Each component and data
// asset type checks its own values in ReportFaults; the asset reader runs the checks once for
// what a file authors, and logs one error per fault naming the file, the
// object and the field. Reporting never fails a load: the component stays inert or uses the
// safe value its own header names, without logging the fault again. A tool that edits scenes
// lists the same messages by calling ValidateHierarchy or ValidateAsset.
//
// Message form, as the reader's own errors: "assets/Levels/Level03.json: Level/Cannon:
// Cannon.m_cannonForce: 1e+38 is beyond ...", or without the object for a data asset.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class DataAsset;
class SceneObject;

struct ValidationMessage {
    std::string file;        // "assets/Levels/Level03.json"; empty when the values were not loaded
    std::string objectPath;  // "Level/Cannon"; empty for a data asset
    std::string field;       // "Cannon.m_cannonForce", or the type alone for a fault of the whole
    std::string text;        // what is wrong, and what the game does instead
    std::string ToString() const;
};

class ValidationReport {
public:
    ValidationReport() = default;
    explicit ValidationReport(std::string file) : m_file(std::move(file)) {}

    // A fault of the field (named as in files, "m_mass") of the type being checked; an empty
    // field names the type alone.
    void Fault(std::string_view field, std::string text);

    const std::vector<ValidationMessage>& Messages() const { return m_messages; }
    bool Empty() const { return m_messages.empty(); }
    // One error per message, in the order they were reported.
    void LogErrors() const;

    // Where the faults reported next belong; set by the Validate functions below.
    void SetFile(std::string file) { m_file = std::move(file); }
    void SetObject(std::string path) { m_objectPath = std::move(path); }
    void SetType(std::string typeName) { m_typeName = std::move(typeName); }

private:
    std::string m_file;
    std::string m_objectPath;
    std::string m_typeName;
    std::vector<ValidationMessage> m_messages;
};

// An object's own authored values (its scale); path is how the object is named in messages
// ("Level/Cannon").
void ValidateObjectValues(const SceneObject& object, const std::string& path, ValidationReport& report);
// Its own values, then those of each of its components.
void ValidateObject(const SceneObject& object, const std::string& path, ValidationReport& report);
void ValidateComponent(const Component& component, const std::string& objectPath, ValidationReport& report);
// An object and everything below it, inactive objects included.
void ValidateHierarchy(const SceneObject& root, ValidationReport& report);
void ValidateAsset(const DataAsset& asset, ValidationReport& report);

// A number as messages show it: "1e+38", "0.5", "-3".
std::string ShortNumber(double value);

}  // namespace engine
