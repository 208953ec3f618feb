#pragma once
// The JSON text of save-data tables.
//
// Writing: members and elements are separated by ", " and nothing else is added; strings escape
// the quotation mark, the backslash, \b \f \n \r \t, and every other character outside 32..126 as
// \u and four lowercase hex digits of its UTF-16 unit (bytes that are not UTF-8 become \ufffd);
// numbers are written as 64-bit floats with at most 15 significant digits, in exponent form
// ("1E-05", "1E+20") below 1E-04 and from 1E+15, except 64-bit ints of more than 15 digits,
// which keep all their digits; a float that is not finite is written as the
// string "NaN", "Infinity" or "-Infinity", which the float read converts back.
//
// Reading accepts standard JSON. A number is the longest run of "0123456789+-.eE" and is typed by
// its text: with a point or an exponent, a 32-bit float; up to 9 characters, a 32-bit int; 10 or
// 11 characters, a 64-bit int that becomes a 32-bit int when its magnitude is below 2^31; longer,
// a 64-bit int. Anything that does not parse makes the whole read fail.

#include <string>
#include <string_view>

#include "core/savedata/SaveValue.h"
#include "engine/core/Result.h"

namespace PellCore {

class JsonSerializer {
public:
    // Initial size of the text buffer of a write.
    static constexpr std::size_t BUILDER_CAPACITY = 2000;
    // Deeper nesting than this is refused by the reader, so no input can exhaust the stack.
    static constexpr int MAX_DEPTH = 256;

    // Every SaveValue has a text form, so writing cannot fail.
    static std::string JsonEncode(const SaveValue& value);
    static std::string JsonEncode(const SaveTable& table);
    // The error names the offset and what was expected there.
    static engine::Result<SaveValue> JsonDecode(std::string_view text);

    // The number text of a 64-bit float: at most 15 significant digits, general format.
    static std::string FormatNumber(double value);
    // The reader's number rules for one number token; false when it does not parse.
    static bool ParseNumber(std::string_view token, SaveValue& out);
};

}  // namespace PellCore
