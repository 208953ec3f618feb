#pragma once
// Names of SaveValue kinds, and SaveValue in test failures as its kind and JSON text.

#include <ostream>

#include "core/savedata/JsonSerializer.h"

namespace PellCore {
inline const char* KindOf(const SaveValue& value) {
    constexpr const char* KINDS[] = {"none", "bool", "int", "long", "float", "string", "list", "table"};
    return KINDS[value.value.index()];
}
inline void PrintTo(const SaveValue& value, std::ostream* os) {
    *os << KindOf(value) << " " << JsonSerializer::JsonEncode(value);
}
}  // namespace PellCore
