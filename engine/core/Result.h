#pragma once
// Value-or-error for loaders and stored data: the error is text that names the file and the field.
// A result must be looked at ([[nodiscard]]); reading the value of a failed one is a programming
// error that the assertion tier stops in Debug builds.

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error.message)) {}

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    T& Value() {
        PELL_ASSERT(Ok(), "Value() of a failed result; check Ok() first");
        return *m_value;
    }
    const T& Value() const {
        PELL_ASSERT(Ok(), "Value() of a failed result; check Ok() first");
        return *m_value;
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    const std::string& ErrorText() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error.message)), m_failed(true) {}
    bool Ok() const { return !m_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& ErrorText() const { return m_error; }

private:
    std::string m_error;
    bool m_failed = false;
};

}  // namespace engine
