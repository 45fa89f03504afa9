#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"

// One line of the promoted-games list that passed every check: "<id>_<category>".
struct PromoEntry {
    std::string line; // as received, without a carriage return: also the picture's name in the folder
    std::string id;
    std::int32_t category = 0;
};

// What the cross-promotion reads from the web, checked before anything of it is used. The list and the
// settings text come from a server we do not control, so every field is data: an id becomes a settings
// key, part of a picture address and part of a store link, and only ids of the plain form pass.
class PromoList {
public:
    // A larger list body is refused as a whole: the real list has a few dozen short lines.
    static constexpr std::size_t kMaxBodyBytes = std::size_t{64} * 1024;
    // Lines after this many entries are skipped: each entry costs a picture download.
    static constexpr std::size_t kMaxEntries = 32;
    static constexpr std::size_t kMaxIdLength = 128;

    struct Result {
        std::vector<PromoEntry> entries; // in list order
        std::size_t skipped = 0;         // lines that broke the format (empty ones included)
        bool refused = false;            // the whole body was refused (too large)
    };

    // Splits at line feeds; strips one carriage return at a line's end; skips empty lines, lines without
    // exactly one "_", ids that are not plain, categories that are not 1 to 9 decimal digits, repeated ids
    // (the first stays) and lines past kMaxEntries. Never fails.
    static Result Parse(std::string_view body);

    // A plain id: 1 to kMaxIdLength characters of [A-Za-z0-9._], and either an application identifier
    // (with a dot, and not only dots, so "." and ".." never reach an address) or a numeric store id
    // (digits only). That keeps a list line from naming one of the
    // game's own settings keys, none of which has a dot or is all digits.
    static bool IsPlainId(std::string_view id);

    // The rotation period of the settings text: a decimal integer with white space around it allowed.
    // Anything else (empty, other characters, out of the 32-bit range) is nullopt.
    static std::optional<std::int32_t> ParseRepeatRate(std::string_view text);

    // The store page of a promoted game for `platform`: Android's app-details form, iOS's app id form;
    // other platforms keep `current`. The id is percent-encoded outside [A-Za-z0-9._].
    static std::string StoreLink(HostPlatform platform, std::string_view id, const std::string& current);
    // The Android store page of an application identifier (the rate prompt opens it on every platform).
    static std::string AndroidStoreLink(std::string_view id);

    // Web and store links only; what the cross-promotion and the rate prompt are willing to open.
    static bool IsOpenableLink(std::string_view url);

    static std::string PercentEncode(std::string_view text);

    static constexpr const char* kAndroidStoreAddress = "https://store.example.com/store/apps/details?id=";
    static constexpr const char* kIosStoreAddress = "itms-apps://apps.example.org/app/id";
};
