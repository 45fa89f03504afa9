#pragma once

#include <cstdint>
#include <vector>

#include "platform/Runtime.h"

// Every live T on an active object of a runtime, in the order Runtime::FindComponents gives (depth first
// through the scene's roots, then the kept ones; components in the order they were added), kept between
// calls and walked again only when the tree has changed since (Runtime::treeGeneration). What asks every
// frame pays a comparison instead of a walk with a cast per component. Whether a component is enabled
// is not part of the list: callers filter on it, as they would filter a walk's answer.
template <class T> class ComponentRegistry {
public:
    // The list for `runtime` as the tree stands now. Valid until the tree next changes.
    const std::vector<T*>& Of(const Runtime& runtime) {
        const std::uint64_t generation = Runtime::treeGeneration();
        if (&runtime != m_runtime || generation != m_generation) {
            runtime.FindComponents(m_found);
            m_runtime = &runtime;
            m_generation = generation;
        }
        return m_found;
    }

private:
    const Runtime* m_runtime = nullptr;
    std::uint64_t m_generation = 0;
    std::vector<T*> m_found;
};
