#pragma once

#include <cstdint>

// A generation-checked slot number. Generation 0 never names a live object, so a default handle is null.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool operator==(const Handle&) const = default;
};

// Base of everything a Ref can point at: scene objects and components. Each instance owns one slot of
// the process-wide registry for as long as it is alive; the slot is released the moment the runtime
// destroys it (not when its memory is freed), which is what makes every Ref to it read as null at once.
class Object {
public:
    Object();
    // A copy is a new object with a slot of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle handle() const { return m_handle; }
    // True once the runtime has destroyed this object; its memory lives on until the end of the frame.
    bool destroyed() const { return m_handle.generation == 0; }

    // Looks a handle up; nullptr for a destroyed or never-valid one.
    static Object* Resolve(Handle handle);

protected:
    friend class Runtime;
    // Ends this object's life as far as every Ref is concerned. Called by the runtime; idempotent.
    void ReleaseHandle();

private:
    Handle m_handle;
};
