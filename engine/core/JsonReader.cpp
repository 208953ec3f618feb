#include "engine/core/JsonReader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Builds the document from the reader's events, keeping the key path for error texts.
class DocumentBuilder : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string error;  // a fault found here (not by the reader): no position is known

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool value) override { return Put(Json(value)); }
    bool number_integer(number_integer_t value) override { return Put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(Json(value)); }
    bool string(string_t& value) override { return Put(Json(std::move(value))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& frame = m_frames.back();
        frame.key = std::move(key);
        if (m_stack.back()->contains(frame.key)) return Fail("the key appears twice");
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) override {
        m_position = position;
        m_tokenLength = lastToken.size();
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        if (auto bracket = what.find("] "); what.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos)
            what = what.substr(bracket + 2);
        if (what.rfind("parse error", 0) == 0)
            if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        // The reader's "last read" text may hold the broken bytes; line and column say where.
        if (auto last = what.find("; last read: '"); last != std::string::npos) {
            auto end = what.find("'; ", last + 14);
            what.erase(last, end == std::string::npos ? std::string::npos : end + 1 - last);
        }
        m_numberTooLarge = e.id == 406;
        if (m_numberTooLarge) what = "the number " + lastToken + " is too large";
        m_readerError = what;
        return false;
    }

    // The fault as "line 3, column 17: objects[0].position[1]: <what>".
    std::string Describe(std::string_view text) const {
        std::string out;
        if (!m_readerError.empty()) {
            // The reader's position is just past the character that failed; a number beyond a
            // double is shown at its start.
            std::size_t start = std::min(text.size(), m_position == 0 ? 0 : m_position - 1);
            if (m_numberTooLarge) start = m_position - std::min(m_position, m_tokenLength);
            std::string_view before = text.substr(0, start);
            std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
            std::size_t newline = before.rfind('\n');
            std::size_t column = start - (newline == std::string_view::npos ? 0 : newline + 1) + 1;
            out = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
        }
        std::string path = Path();
        if (!path.empty()) out += path + ": ";
        return out + (m_readerError.empty() ? error : m_readerError);
    }

private:
    struct Frame {
        std::string key;    // in an object: the key whose value is being read
        bool open = false;  // in a list: its last element is a list or object still being read
    };

    bool Fail(std::string text) {
        error = std::move(text);
        return false;
    }

    // Stores a value where the reader is; returns false when the text is done already.
    Json* Store(Json value) {
        if (m_stack.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& top = *m_stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        Json& slot = top[m_frames.back().key];
        slot = std::move(value);
        return &slot;
    }

    bool Put(Json value) {
        Store(std::move(value));
        if (!m_frames.empty()) m_frames.back().key.clear();
        return true;
    }

    bool Open(Json container) {
        if (m_stack.size() >= static_cast<std::size_t>(MAX_JSON_DEPTH))
            return Fail("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        Json* stored = Store(std::move(container));
        if (!m_frames.empty()) m_frames.back().open = true;
        m_stack.push_back(stored);
        m_frames.push_back({});
        return true;
    }

    bool Close() {
        m_stack.pop_back();
        m_frames.pop_back();
        if (!m_frames.empty()) {
            m_frames.back().open = false;
            m_frames.back().key.clear();
        }
        return true;
    }

    std::string Path() const {
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            const Json& container = *m_stack[i];
            if (container.is_array()) {
                std::size_t index = container.size() - (m_frames[i].open ? 1 : 0);
                parts.push_back("[" + std::to_string(index) + "]");
            } else if (!m_frames[i].key.empty()) {
                parts.push_back((parts.empty() ? "" : ".") + m_frames[i].key);
            }
        }
        // Deep paths keep their start and end.
        constexpr std::size_t HEAD = 8, TAIL = 2;
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts.size() > HEAD + TAIL + 2 && i == HEAD) {
                out += " ... ";
                i = parts.size() - TAIL;
                out += parts[i][0] == '.' ? parts[i].substr(1) : parts[i];
                continue;
            }
            out += parts[i];
        }
        return out;
    }

    std::vector<Json*> m_stack;  // the open lists and objects, outermost first
    std::vector<Frame> m_frames;
    std::size_t m_position = 0;
    std::size_t m_tokenLength = 0;
    bool m_numberTooLarge = false;
    std::string m_readerError;
};

}  // namespace

Result<Json> ReadJsonText(std::string_view text) {
    DocumentBuilder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        return Error{e.what()};
    }
    if (!ok) return Error{builder.Describe(text)};
    return std::move(builder.root);
}

}  // namespace engine
