/*
 * Uploads pictures as GL textures on first use and keeps them by picture address. Get stamps an
 * entry with the current frame number; Sweep deletes the entries without that stamp, then advances
 * the number, so two sweeps with no Get between them empty the cache.
 */
#include "engine/window/GlTextureCache.h"

#include "engine/window/GlApi.h"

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
    // A new picture can land at a freed one's address; the weak pointer tells them apart, and the
    // existing texture name is then refilled.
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return entry.id;
}

void GlTextureCache::Sweep() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Stamped 7, an entry survives the sweep of frame 7 but not that of frame 8, unless Get
        // stamped it again.
        if (it->second.seen != m_frame || it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}
