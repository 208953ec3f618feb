#pragma once
// Multicast events with class-wide slots, as the event hub and the toolkit's managers use them.
//
// A handler (Delegate) is an operation bound to a target; two handlers are equal when they bind
// the same operation to the same target. An event slot holds nothing or an immutable list of
// handlers. Subscribing and unsubscribing build a new list and install it with an atomic
// compare-and-replace, retrying if another writer got there first; a send calls the handlers of
// the list it read once, in subscription order, so changes made during a send apply to later
// sends only. An error thrown by a handler ends the send and reaches the sender.
//
//   struct Listener { void OnLoaded(); };
//   PellCore::Event<> Loaded;
//   Loaded += PellCore::Delegate<>(&listener, &Listener::OnLoaded);
//   Loaded.Send();

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/AtomicSharedPtr.h"

namespace PellCore {

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // An operation of a target object.
    template <class T>
    Delegate(T* target, void (T::*operation)(Args...))
        : m_target(target), m_call([target, operation](Args... args) { (target->*operation)(args...); }) {
        static_assert(sizeof(operation) <= sizeof(m_operation));
        std::memcpy(m_operation.data(), &operation, sizeof(operation));
    }

    // A free function (its target is none).
    explicit Delegate(void (*function)(Args...)) : m_call(function) {
        std::memcpy(m_operation.data(), &function, sizeof(function));
    }

    // A callable identified by an explicit key: equal to another with the same key and target.
    static Delegate WithKey(const void* target, const void* key, std::function<void(Args...)> call) {
        Delegate d;
        d.m_target = target;
        d.m_call = std::move(call);
        std::memcpy(d.m_operation.data(), &key, sizeof(key));
        return d;
    }

    void operator()(Args... args) const { m_call(args...); }
    explicit operator bool() const { return static_cast<bool>(m_call); }
    const void* Target() const { return m_target; }

    bool operator==(const Delegate& o) const { return m_target == o.m_target && m_operation == o.m_operation; }

private:
    const void* m_target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> m_operation{};  // bytes of the bound operation
    std::function<void(Args...)> m_call;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;
    using List = std::vector<Handler>;

    void Subscribe(const Handler& handler) {
        Update([&](const List* old) {
            auto next = std::make_shared<List>(old ? *old : List());
            next->push_back(handler);
            return next;
        });
    }

    // Removes the last occurrence of an equal handler; nothing changes when there is none.
    void Unsubscribe(const Handler& handler) {
        Update([&](const List* old) -> std::shared_ptr<List> {
            if (!old) return nullptr;
            auto next = std::make_shared<List>(*old);
            for (auto it = next->rbegin(); it != next->rend(); ++it)
                if (*it == handler) {
                    next->erase(std::next(it).base());
                    break;
                }
            if (next->empty()) return nullptr;  // an empty list is stored as nothing
            return next;
        });
    }

    void operator+=(const Handler& handler) { Subscribe(handler); }
    void operator-=(const Handler& handler) { Unsubscribe(handler); }

    void Send(Args... args) const {
        std::shared_ptr<const List> list = m_slot.load();
        if (!list) return;
        for (const Handler& h : *list) h(args...);
    }

    // The handlers subscribed now (nothing when none).
    std::shared_ptr<const List> Snapshot() const { return m_slot.load(); }
    bool HasSubscribers() const { return m_slot.load() != nullptr; }
    // Empties the slot; for tests and for resetting class-wide state between runs.
    void Clear() { m_slot.store(nullptr); }

private:
    template <class MakeNext>
    void Update(MakeNext makeNext) {
        std::shared_ptr<const List> expected = m_slot.load();
        for (;;) {
            std::shared_ptr<const List> next = makeNext(expected.get());
            if (m_slot.compare_exchange_weak(expected, next)) return;
        }
    }
    AtomicSharedPtr<const List> m_slot;
};

}  // namespace PellCore
