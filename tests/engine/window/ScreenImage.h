#pragma once

#include <filesystem>
#include <vector>

#include <glm/glm.hpp>
#include <stb_image.h>

// A screenshot read back as RGB bytes, x from the left and y from the top as the PNG stores them.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    glm::ivec3 At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }

    static ScreenImage Load(const std::filesystem::path& file) {
        ScreenImage image;
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
        if (data) {
            image.rgb.assign(data, data + static_cast<std::size_t>(image.width) *
                                              static_cast<std::size_t>(image.height) * 3);
            stbi_image_free(data);
        }
        return image;
    }
};

inline glm::ivec3 Bytes(const glm::vec4& colour) {
    return glm::ivec3(glm::round(glm::vec3(colour) * 255.0f));
}
