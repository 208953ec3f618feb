#pragma once
// Authored JSON text to a document. Every fault of the text is an error that gives the line,
// the column and the key path ("line 3, column 17: objects[0].position[1]: the number 1e999 is
// too large"): a syntax error, a number beyond a double, a key given twice, and nesting deeper
// than MAX_JSON_DEPTH (later walks over a document, its copies and its text recurse).

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace engine {

using Json = nlohmann::json;

// Lists and objects inside one another; authored files use about 15.
inline constexpr int MAX_JSON_DEPTH = 256;

Result<Json> ReadJsonText(std::string_view text);

}  // namespace engine
