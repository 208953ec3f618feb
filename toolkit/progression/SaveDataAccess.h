#pragma once
// Where the bank and the progress level keep their values: the save-data store, under keys that
// the gameplay bucket owns. The running game installs a backend that reaches the store through
// the core façade; until one is installed, reads give the caller's default and writes are
// dropped, as the façade itself does when a piece is missing.

#include <cstdint>
#include <memory>
#include <string_view>

namespace PellGameplay {

class SaveDataAccess {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) = 0;
        virtual void SetLong(std::string_view key, std::int64_t value) = 0;
        virtual int GetInt(std::string_view key, int defaultValue) = 0;
        virtual void SetInt(std::string_view key, int value) = 0;
    };

    // Null goes back to no backend.
    static void Use(std::shared_ptr<Backend> backend) { s_backend = std::move(backend); }

    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) {
        return s_backend ? s_backend->GetLong(key, defaultValue) : defaultValue;
    }
    static void SetLong(std::string_view key, std::int64_t value) {
        if (s_backend) s_backend->SetLong(key, value);
    }
    static int GetInt(std::string_view key, int defaultValue) {
        return s_backend ? s_backend->GetInt(key, defaultValue) : defaultValue;
    }
    static void SetInt(std::string_view key, int value) {
        if (s_backend) s_backend->SetInt(key, value);
    }

private:
    static inline std::shared_ptr<Backend> s_backend;
};

}  // namespace PellGameplay
