#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

// Where game code finds the engine's services (settings store, physics world, audio, HTTP, ...), each
// by the platform interface it implements. The host installs the backends before the first scene is
// built; a service that is not installed reads as nullptr, and callers must treat that as "not there".
// Main thread only.
class Services {
public:
    template <class Interface> static Interface* Get() {
        auto it = Table().find(std::type_index(typeid(Interface)));
        return it == Table().end() ? nullptr : static_cast<Interface*>(it->second.get());
    }

    // Replaces any service installed under the same interface; nullptr removes it.
    template <class Interface> static void Install(std::shared_ptr<Interface> service) {
        if (service) {
            Table()[std::type_index(typeid(Interface))] = std::shared_ptr<void>(service, service.get());
        } else {
            Table().erase(std::type_index(typeid(Interface)));
        }
    }

    // Drops every service, newest first is not promised: services must not depend on each other's
    // destruction order.
    static void Clear() { Table().clear(); }

private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Table() {
        static std::unordered_map<std::type_index, std::shared_ptr<void>> table;
        return table;
    }
};
