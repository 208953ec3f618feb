#pragma once
// Value-or-error for loaders and stored data: the error is text that names the file and the field.

#include <optional>
#include <string>
#include <utility>

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error.message)) {}

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return *m_value; }
    const T& Value() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const std::string& ErrorText() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

template <>
class Result<void> {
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
