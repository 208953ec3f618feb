#pragma once
// The inspector: the selected object's transform and every designer field of its components
// and template overrides, by name, each with a control for its kind. The rows come from the type
// registry, so a new component's fields appear with no editor code; a field's kind is what its
// reader accepts (a number, true or false, a name, a colour, a vector, an object's path, ...).

#include <map>
#include <string>
#include <vector>

#include "editor/EditSession.h"

namespace engine {
struct TypeInfo;
}

namespace editor {

enum class FieldKind { BOOL, FLOAT, INT, ENUM, COLOR, VEC2, VEC3, VEC4, TEXT, REFERENCE, ASSET, LIST, OTHER };
const char* FieldKindName(FieldKind kind);

struct FieldRow {
    std::string name;
    FieldKind kind = FieldKind::OTHER;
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
    void DrawField(const std::string& pointer, const FieldRow& row, const std::string& id);
    bool Commit(const std::string& pointer, const Document& value, bool continuing);

    EditSession& m_session;
    std::map<std::string, std::string> m_textBuffers;  // by widget id, while typed into
    std::string m_error;
};

}  // namespace editor
