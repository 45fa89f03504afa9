#pragma once

#include <type_traits>

#include "platform/Check.h"
#include "platform/Object.h"

// A weak handle to a scene object or component. It never keeps its target alive and reads as null from
// the moment the target is destroyed (Destroy at the end of the frame, DestroyNow at once), so
// `if (ref)` is how code asks whether "a live instance" exists. Dereferencing a null Ref is a
// programming error, fatal in dev builds. Main thread only.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_handle(target ? target->handle() : Handle{}) {}
    Ref(T& target) : m_handle(target.handle()) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(m_handle)); }
    T* operator->() const {
        T* target = get();
        FE_ASSERT(target != nullptr);
        return target;
    }
    T& operator*() const {
        T* target = get();
        FE_ASSERT(target != nullptr);
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { m_handle = Handle{}; }

    // Two Refs are equal when they name the same target, or when both are null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    Handle m_handle;
};
