#include "engine/window/GlTextureCache.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/Picture.h"

GlTextureCache::~GlTextureCache() {
    for (auto& [picture, entry] : m_textures) {
        glDeleteTextures(1, &entry.id);
    }
}

unsigned GlTextureCache::Get(const std::shared_ptr<const Picture>& picture) {
    if (!picture || picture->empty() || !picture->valid()) {
        return 0;
    }
    Entry& entry = m_textures[picture.get()];
    entry.seen = m_frame;
    if (entry.id != 0 && entry.picture.lock() == picture) {
        return entry.id;
    }
    if (entry.id == 0) {
        glGenTextures(1, &entry.id);
    }
    entry.picture = picture;
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    int last = 0;
    for (int size = std::max(picture->width, picture->height); size > 1; size /= 2) {
        ++last;
    }
    std::uint8_t texel[4] = {255, 255, 255, 255};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, last, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    for (int c = 0; c < 3; ++c) {
        entry.average[static_cast<std::size_t>(c)] = static_cast<float>(texel[c]) / 255.0f;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return entry.id;
}

std::array<float, 3> GlTextureCache::Average(const std::shared_ptr<const Picture>& picture) const {
    const auto it = picture ? m_textures.find(picture.get()) : m_textures.end();
    return it != m_textures.end() && it->second.id != 0 ? it->second.average
                                                        : std::array<float, 3>{1.0f, 1.0f, 1.0f};
}

void GlTextureCache::Sweep() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.seen != m_frame || it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}
