#pragma once
// Shows a SaveValue in test failures as its JSON text, with its kind.

#include <ostream>

#include "core/savedata/JsonSerializer.h"

namespace PellCore {
inline void PrintTo(const SaveValue& value, std::ostream* os) {
    constexpr const char* KINDS[] = {"none", "bool", "int", "long", "float", "string", "list", "table"};
    *os << KINDS[value.value.index()] << " " << JsonSerializer::JsonEncode(value);
}
}  // namespace PellCore
