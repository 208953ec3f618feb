/*
 * Holds one JSON document in memory, with linear undo and a layout writer that turns it back into
 * text. Loading replaces the document and its history together; after that Apply, Undo and Redo
 * change the tree through Put, and Apply alone decides what becomes a new step. The unsaved state
 * is not a flag set by edits: it comes from comparing the undo depth with the depth at the last
 * save, so code that touches the stacks must keep that count meaningful. Objects are found by
 * walking the tree afresh on each call, so their pointers describe the document as it was then.
 */
#include "editor/LevelDocument.h"

#include <fstream>
#include <sstream>

namespace editor {

namespace {

// An empty list counts as flat, but a list holding an empty list does not: [[1, 2], []] is split
// over lines, with each inner list on its own line.
bool IsFlat(const Document& v) {
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (e.is_array() || e.is_object()) return false;
    return true;
}

// Matches json.dumps(..., ensure_ascii=False) for one plain value.
std::string Scalar(const Document& v) { return v.dump(-1, ' ', false, Document::error_handler_t::strict); }

// Writes no leading pad and no trailing newline, because the caller has already placed the cursor
// after a key or an indent. At indent 1, members are padded by four spaces and the closing brace
// by two.
void Render(const Document& v, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(indent + 1) * 2, ' ');
    if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            // The key goes through Scalar too, so it gets quotes and the same escaping as a string
            // value.
            out += inner + Scalar(Document(it.key())) + ": ";
            Render(it.value(), indent + 1, out);
        }
        out += "\n" + pad + "}";
        return;
    }
    if (v.is_array()) {
        if (IsFlat(v)) {
            out += "[";
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ", ";
                out += Scalar(v[i]);
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ",\n";
            out += inner;
            Render(v[i], indent + 1, out);
        }
        out += "\n" + pad + "]";
        return;
    }
    out += Scalar(v);
}

void CollectObjects(const Document& list, const std::string& pointer, const std::string& parentPath, int depth,
                    std::vector<DocumentObject>& out) {
    if (!list.is_array()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Document& o = list[i];
        if (!o.is_object()) continue;
        // The index counts skipped entries as well, so the pointer stays true to the list: in [5,
        // {...}] the object is "/objects/1".
        const std::string here = pointer + "/" + std::to_string(i);
        std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // A parent is added before its children. Siblings with the same name share a path, so only
        // the pointer tells them apart.
        out.push_back({here, path, depth});
        if (o.contains("children")) CollectObjects(o["children"], here + "/children", path, depth + 1, out);
    }
}

}  // namespace

std::string FormatHouseJson(const Document& value) {
    std::string out;
    Render(value, 0, out);
    out += "\n";
    return out;
}

bool LevelDocument::Load(const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps line endings as they are, which writing an unchanged file back byte for
    // byte depends on.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad input comes back as a discarded value instead of a throw.
    Document parsed = Document::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        error = file.string() + ": is not valid JSON, so it is not opened for editing";
        return false;
    }
    if (!parsed.is_object() || !parsed.contains("objects") || !parsed["objects"].is_array()) {
        error = file.string() + ": has no \"objects\" list; only scenes, levels and templates are edited";
        return false;
    }
    // Members change only from here on, so a failed load leaves the document opened before, and
    // its history, in place.
    m_file = file;
    m_root = std::move(parsed);
    m_loaded = m_root;
    m_loadedText = text.str();
    m_undo.clear();
    m_redo.clear();
    m_savedAt = 0;
    m_savedLost = false;
    return true;
}

void LevelDocument::StartNew(Document root, const std::filesystem::path& file) {
    m_file = file;
    m_root = std::move(root);
    m_loaded = nullptr;  // nothing on disk yet: the first save writes the house layout
    m_loadedText.clear();
    m_undo.clear();
    m_redo.clear();
    m_savedAt = 0;
    // Both depths are 0 here, so without this flag a document never written would count as saved.
    m_savedLost = true;
}

bool LevelDocument::Save(std::string& error) { return SaveAs(m_file, error); }

bool LevelDocument::SaveAs(const std::filesystem::path& file, std::string& error) {
    std::string text;
    try {
        // Compares content, not history, so edits that end in the loaded content again also write
        // the original text. Formatting throws on strings that are not valid UTF-8, and this
        // happens before any file is touched.
        text = m_root == m_loaded ? m_loadedText : FormatHouseJson(m_root);
    } catch (const std::exception& e) {
        error = file.string() + ": not saved: " + e.what();
        return false;
    }
    // Written beside the file and moved over it, so a failed write leaves the old file whole.
    const std::filesystem::path temporary = file.string() + ".saving";
    {
        // The inner block closes the stream before the rename, since Windows can refuse to move an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Forces buffered bytes out so that a full disk shows in the check below, not after the
        // old file is replaced.
        out.flush();
        if (!out) {
            error = file.string() + ": cannot be written";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = file.string() + ": cannot be replaced: " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    m_file = file;
    m_savedAt = m_undo.size();
    m_savedLost = false;
    return true;
}

std::optional<Document> LevelDocument::Get(const std::string& pointer) const {
    try {
        const Document::json_pointer p(pointer);
        // A stored JSON null is returned as a value; only a missing place, or a malformed pointer
        // through the catch, gives nothing.
        if (!m_root.contains(p)) return std::nullopt;
        return m_root.at(p);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void LevelDocument::Put(const std::string& pointer, const std::optional<Document>& value) {
    const Document::json_pointer p(pointer);
    Document& parent = m_root.at(p.parent_pointer());
    const std::string key = p.back();
    if (parent.is_object()) {
        if (value)
            parent[key] = *value;
        else
            parent.erase(key);
    } else {
        // "-" is the JSON pointer name for the place after the last element: in a list of 3 it
        // becomes index 3 and the value is appended.
        const std::size_t index = key == "-" ? parent.size() : std::stoul(key);
        if (!value)
            parent.erase(index);
        else if (index < parent.size())
            parent[index] = *value;
        else
            parent.insert(parent.begin() + static_cast<std::ptrdiff_t>(index), *value);
    }
}

std::string EscapePointerKey(const std::string& key) {
    std::string out;
    // A single pass never escapes its own output again: "a/b~c" becomes "a~1b~0c".
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

bool LevelDocument::Apply(const std::string& pointer, std::optional<Document> value, std::string& error, bool continuing) {
    try {
        const Document::json_pointer p(pointer);
        // The empty pointer means the whole document, which has no parent to change it in, so it
        // is refused.
        if (p.empty() || !m_root.contains(p.parent_pointer())) {
            error = "no place " + pointer + " in " + m_file.string();
            return false;
        }
        const Document& parent = m_root.at(p.parent_pointer());
        if (!parent.is_object() && !parent.is_array()) {
            error = pointer + " is inside a plain value";
            return false;
        }
        std::optional<Document> before = Get(pointer);
        if (before == value) return true;  // nothing changes, so nothing to undo
        // Done before anything is recorded, so a throw here leaves both stacks untouched.
        Put(pointer, value);
        // Joining needs an empty redo stack, as those steps follow on from the last one's result.
        // It also stops at the save point: changing that step in place would keep the depth equal
        // to the saved one and hide the edit.
        if (continuing && m_redo.empty() && !m_undo.empty() && m_undo.back().pointer == pointer &&
            m_savedAt != m_undo.size()) {
            m_undo.back().after = std::move(value);
            return true;
        }
        // Saved at depth 3, undone to 2, then changed: the depth is 3 again but the content
        // differs, so the flag keeps the document unsaved.
        if (m_savedAt > m_undo.size()) m_savedLost = true;
        m_undo.push_back({pointer, std::move(before), std::move(value)});
        m_redo.clear();
        return true;
    } catch (const std::exception& e) {
        error = pointer + ": " + e.what();
        return false;
    }
}

// The saved depth stays put, so undoing back to it makes the document count as saved again unless
// that state was lost.
bool LevelDocument::Undo() {
    if (m_undo.empty()) return false;
    Change c = std::move(m_undo.back());
    m_undo.pop_back();
    Put(c.pointer, c.before);
    m_redo.push_back(std::move(c));
    return true;
}

bool LevelDocument::Redo() {
    if (m_redo.empty()) return false;
    Change c = std::move(m_redo.back());
    m_redo.pop_back();
    Put(c.pointer, c.after);
    m_undo.push_back(std::move(c));
    return true;
}

std::vector<DocumentObject> LevelDocument::Objects() const {
    std::vector<DocumentObject> out;
    CollectObjects(m_root["objects"], "/objects", "", 0, out);
    return out;
}

}  // namespace editor
