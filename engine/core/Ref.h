#pragma once
// Weak references to scene objects, components and other shared engine objects.
// A Ref reads as none once what it names has been destroyed (at the end of the frame in which
// Destroy was called); it never dangles. Refs compare by identity.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Assert.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : m_raw(p.get()), m_alive(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_raw(other.Get()), m_alive(other.Control()) {}

    // The referenced object, or nullptr once it is gone.
    T* Get() const { return (m_raw && !m_alive.expired()) ? m_raw : nullptr; }
    // Dereferencing a Ref that reads as none is a programming error: test it (or use Get()) first.
    T* operator->() const {
        T* p = Get();
        PELL_ASSERT(p, "dereferenced an empty or expired Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    // The raw pointer last assigned, alive or not: a map key for remapping, never dereferenced.
    const T* Identity() const { return m_raw; }
    const std::weak_ptr<void>& Control() const { return m_alive; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U> friend class Ref;
    T* m_raw = nullptr;
    std::weak_ptr<void> m_alive;
};

// Ref to an object that is owned through a shared_ptr and derives from enable_shared_from_this.
template <class T>
Ref<T> MakeRef(T* p) {
    if (!p) return Ref<T>();
    auto shared = p->shared_from_this();
    return Ref<T>(std::shared_ptr<T>(shared, p));
}

// A Ref<Base> seen as a Ref<Derived>, or none when it is not one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    To* p = dynamic_cast<To*>(from.Get());
    return p ? MakeRef(p) : Ref<To>();
}

}  // namespace engine
