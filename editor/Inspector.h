#pragma once
// The inspector: the selected object's transform and every designer field of its components
// and template overrides, by name, each with a control for its kind. The rows come from the type
// registry, so a new component's fields appear with no editor code; a field's kind is what its
// reader accepts (a number, true or false, a name, a colour, a vector, an object's path, ...).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditSession.h"

namespace engine {
struct TypeInfo;
}

namespace editor {

enum class FieldKind { BOOL, FLOAT, INT, ENUM, ENUM_LIST, COLOR, VEC2, VEC3, VEC4, TEXT, REFERENCE, ASSET, LIST, OTHER };
const char* FieldKindName(FieldKind kind);

struct FieldRow {
    std::string name;
    FieldKind kind = FieldKind::OTHER;
    std::vector<std::string> names;  // an enumeration's names, in order
};

// Every described field of a registered type (its own, then its bases'), with its kind.
std::vector<FieldRow> InspectorRows(const engine::TypeInfo& type);

class Inspector {
public:
    explicit Inspector(EditSession& session) : m_session(session) {}
    // Draws the panel for the current selection (inside an open panel window).
    void Draw();
    const std::string& LastError() const { return m_error; }

private:
    using Commit = std::function<bool(const Document& value, bool continuing)>;
    // One field's control: its value here, or (greyed) what it is without one; `commit` writes it.
    void DrawField(const std::optional<Document>& current, const Document* fallback, const FieldRow& row,
                   const std::string& id, const Commit& commit);
    // A field at a place of the document.
    void DrawField(const std::string& pointer, const FieldRow& row, const std::string& id);
    bool CommitAt(const std::string& pointer, const Document& value, bool continuing);
    // The components of a template copy's template, each with the copy's override entry if any.
    void DrawTemplateComponents(const DocumentObject& object, const Document& entry);
    // What an object reference can lead to: the document's objects and those inside its template copies.
    std::vector<std::string> ReferenceTargets();

    struct TemplateComponent {
        std::string object;  // path in the template, empty for its top
        std::string type;
        Document values;     // the template's entry
    };
    // A template's components and object paths, read once.
    struct TemplateParts {
        std::vector<TemplateComponent> components;
        std::vector<std::string> objects;  // below the top, "Barrel", "Barrel/Squash"
    };
    const TemplateParts& PartsOf(const std::string& templatePath);

    EditSession& m_session;
    std::map<std::string, std::string> m_textBuffers;  // by widget id, while typed into
    std::map<std::string, TemplateParts> m_templates;
    std::string m_error;
};

}  // namespace editor
