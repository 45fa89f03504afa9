#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Picture.h"
#include "platform/render/Material.h"

// Looks that scene code makes and game code finds by path ("material/path_mat"): a small registry of
// named materials and pictures. Scene builders register what they make; a component that needs a look
// its scene data left out loads it by path. A path registered again replaces the old entry (a scene
// built anew registers its looks again). A path nobody registered writes one log line naming it and
// answers nullptr. Main thread only.
class Resources {
public:
    static void Register(std::string path, std::shared_ptr<Material> material);
    static void Register(std::string path, std::shared_ptr<const Picture> picture);
    static std::shared_ptr<Material> LoadMaterial(std::string_view path);
    static std::shared_ptr<const Picture> LoadPicture(std::string_view path);
    // Forgets everything (tests that want a clean registry).
    static void Clear();
};
