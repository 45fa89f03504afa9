#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

// A set of clips that code makes by name, as the clip cache sees it: which names it knows, how to make
// one, and a key that changes whenever what they are made from changes (the cache never reads a file
// made under another key). `make` must be safe on any thread and give the same clip for the same name
// every time; for a name it does not know it logs and gives nullptr.
struct ClipBook {
    std::span<const std::string_view> names;
    std::string_view key;
    std::shared_ptr<const AudioClip> (*make)(std::string_view name) = nullptr;

    bool Knows(std::string_view name) const {
        for (std::string_view known : names) {
            if (known == name) {
                return true;
            }
        }
        return false;
    }
};
