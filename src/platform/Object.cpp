#include "platform/Object.h"

#include <vector>

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slots are never shrunk; a released slot goes to the free list with its generation bumped, so a stale
// handle can never resolve to the slot's next tenant.
struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 is never handed out
    std::vector<std::uint32_t> freeList;

    Handle Acquire(Object* object) {
        std::uint32_t index = 0;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = object;
        return Handle{index, slots[index].generation};
    }

    void Release(Handle handle) {
        Slot& slot = slots[handle.index];
        slot.object = nullptr;
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        freeList.push_back(handle.index);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

Object::Object() : m_handle(TheRegistry().Acquire(this)) {}

Object::Object(const Object&) : m_handle(TheRegistry().Acquire(this)) {}

Object::~Object() {
    ReleaseHandle();
}

void Object::ReleaseHandle() {
    if (m_handle.generation != 0) {
        TheRegistry().Release(m_handle);
        m_handle = Handle{};
    }
}

Object* Object::Resolve(Handle handle) {
    if (handle.generation == 0) {
        return nullptr;
    }
    const Registry& registry = TheRegistry();
    if (handle.index >= registry.slots.size()) {
        return nullptr;
    }
    const Slot& slot = registry.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}
