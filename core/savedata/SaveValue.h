#pragma once
// One value of a save-data bucket's table, as the JSON reader produces it and the typed setters
// store it: none, bool, 32-bit int, 64-bit int, 32-bit float, string, list or nested table.
// Tables are kept in key order, so the text written for a table does not depend on how it was built.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace PellCore {

struct SaveValue;
using SaveList = std::vector<SaveValue>;
using SaveTable = std::map<std::string, SaveValue, std::less<>>;

struct SaveValue {
    using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, SaveList, SaveTable>;

    SaveValue() = default;
    SaveValue(bool v) : value(v) {}
    SaveValue(std::int32_t v) : value(v) {}
    SaveValue(std::int64_t v) : value(v) {}
    SaveValue(float v) : value(v) {}
    SaveValue(std::string v) : value(std::move(v)) {}
    SaveValue(const char* v) : value(std::string(v)) {}
    SaveValue(SaveList v) : value(std::move(v)) {}
    SaveValue(SaveTable v) : value(std::move(v)) {}

    template <class T>
    bool Is() const { return std::holds_alternative<T>(value); }
    template <class T>
    const T* As() const { return std::get_if<T>(&value); }
    template <class T>
    T* As() { return std::get_if<T>(&value); }
    bool IsNone() const { return Is<std::monostate>(); }

    bool operator==(const SaveValue& other) const = default;

    Variant value;
};

}  // namespace PellCore
