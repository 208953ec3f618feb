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

// What a field's row shows, and where that comes from: the document where it sets the field;
// else, greyed, the template's value, or the live component's (its class default, or what its
// template copy gave it); nothing when none of them has it.
struct ShownValue {
    enum class Source { DOCUMENT, TEMPLATE, LIVE, NONE };
    std::optional<Document> value;
    Source source = Source::NONE;
};

class Inspector {
public:
    explicit Inspector(EditSession& session) : m_session(session) {}
    // Draws the panel for the current selection (inside an open panel window).
    void Draw();
    const std::string& LastError() const { return m_error; }

    // A field of entry `index` of the object's "components" (or "overrides") list.
    ShownValue ComponentField(const DocumentObject& object, const std::string& list, std::size_t index, const std::string& field);
    // A field of the nth component of a type on an object of a template copy's template (`object`
    // is its path in the template, empty for the top), with the copy's override if it has one.
    ShownValue TemplateField(const DocumentObject& copy, const std::string& object, const std::string& type, std::size_t nth,
                             const std::string& field);

private:
    using Commit = std::function<bool(const Document& value, bool continuing)>;
    // One field's control: its value, greyed when the document does not set it; `commit` writes it.
    void DrawField(const ShownValue& shown, const FieldRow& row, const std::string& id, const Commit& commit);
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
