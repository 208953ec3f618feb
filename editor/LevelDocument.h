#pragma once
// The asset file being edited, as a JSON document that keeps its keys in file order. Every
// change goes through Apply, which records it for undo; the objects on screen are rebuilt from
// the document, so what is saved is what is shown. Save writes the house layout
// (tools/format_json.py); a file saved with no change is written back byte-identical, even one
// that is not in the house layout yet.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace editor {

using Document = nlohmann::ordered_json;

// A key as one step of a JSON pointer ("~" and "/" escaped).
std::string EscapePointerKey(const std::string& key);

// The house layout: two-space indents, lists of plain values on one line, a final newline.
std::string FormatHouseJson(const Document& value);

// One object of the document: where it is and its path of names from the top ("Level07/Cannon1").
struct DocumentObject {
    std::string pointer;  // JSON pointer of the object's entry, "/objects/0/children/1"
    std::string path;
    int depth = 0;
};

class LevelDocument {
public:
    // Reads and parses the file; on failure nothing is kept and the reason names the file.
    bool Load(const std::filesystem::path& file, std::string& error);
    // A new document for a file not written yet (unsaved until Save).
    void StartNew(Document root, const std::filesystem::path& file);
    // Writes the document back to its file; false, with the reason, when it cannot.
    bool Save(std::string& error);
    bool SaveAs(const std::filesystem::path& file, std::string& error);

    const std::filesystem::path& File() const { return m_file; }
    const Document& Root() const { return m_root; }
    bool IsDirty() const { return m_savedAt != m_undo.size() || m_savedLost; }

    // The value at a JSON pointer, or nothing when it is not there.
    std::optional<Document> Get(const std::string& pointer) const;
    // Sets (or, with no value, removes) the value at a JSON pointer whose parent exists; one undo step.
    // False, with the reason, when the pointer does not lead into the document.
    // With `continuing`, a change to the same place as the last one joins its undo step (a drag).
    bool Apply(const std::string& pointer, std::optional<Document> value, std::string& error, bool continuing = false);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();

    // Every object entry, depth first, in file order.
    std::vector<DocumentObject> Objects() const;

private:
    struct Change {
        std::string pointer;
        std::optional<Document> before, after;
    };
    void Put(const std::string& pointer, const std::optional<Document>& value);

    std::filesystem::path m_file;
    Document m_root;
    // As read: a file not yet in the house layout is written back unchanged until something changes.
    Document m_loaded;
    std::string m_loadedText;
    std::vector<Change> m_undo, m_redo;
    std::size_t m_savedAt = 0;
    bool m_savedLost = false;  // the saved state was undone past and replaced by another change
};

}  // namespace editor
