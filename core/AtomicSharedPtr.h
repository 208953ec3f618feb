#pragma once
// An atomically replaced shared_ptr, for the event slots. std::atomic<std::shared_ptr<T>> where
// the C++ library has it; where it does not (the web's libc++ 13), the free atomic functions on
// a plain shared_ptr, which every C++ library has and which give the same guarantees.

#include <atomic>
#include <memory>
#include <version>

namespace PellCore {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicSharedPtr {
public:
    std::shared_ptr<T> load() const { return std::atomic_load(&m_value); }
    void store(std::shared_ptr<T> value) { std::atomic_store(&m_value, std::move(value)); }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&m_value, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> m_value;
};
#endif

}  // namespace PellCore
