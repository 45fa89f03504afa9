/*
 * Holds materials and pictures in two process-wide tables, so one path may name an entry in each.
 * Loading hands out shared pointers: callers share the registered object, and one they hold
 * survives Clear or a replacement.
 */
#include "platform/render/Resources.h"

#include <functional>
#include <map>
#include <utility>

#include "platform/Log.h"

namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures;
};

Registry& Table() {
    // Built on first use, so registering works even during the start-up of other static objects.
    static Registry registry;
    return registry;
}

template <class Map> typename Map::mapped_type Find(const Map& map, std::string_view path, const char* kind) {
    const auto it = map.find(path);
    // A path registered with a null pointer counts as missing and logs the same warning.
    if (it == map.end() || !it->second) {
        Log::Warning("Resources: no " + std::string(kind) + " at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return it->second;
}

} // namespace

void Resources::Register(std::string path, std::shared_ptr<Material> material) {
    // Indexing adds the path or overwrites its entry, so the latest registration wins.
    Table().materials[std::move(path)] = std::move(material);
}

void Resources::Register(std::string path, std::shared_ptr<const Picture> picture) {
    Table().pictures[std::move(path)] = std::move(picture);
}

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
    return Find(Table().materials, path, "material");
}

std::shared_ptr<const Picture> Resources::LoadPicture(std::string_view path) {
    return Find(Table().pictures, path, "picture");
}

void Resources::Clear() {
    Table().materials.clear();
    Table().pictures.clear();
}
