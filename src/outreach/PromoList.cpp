/*
 * Checks the text the promotion server sends and builds store links from game ids. Parse splits
 * the list into lines and puts the two parts of a line through IsPlainId and ParseCategory; a bad
 * line is counted and passed over, while an oversized body is refused whole. The functions keep no
 * state between calls.
 */
#include "outreach/PromoList.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsPlainChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::optional<std::int32_t> ParseCategory(std::string_view text) {
    // Nine digits give at most 999999999, which fits 32 bits, so from_chars cannot overflow. A
    // sign fails the digit test, and "007" gives 7.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

PromoList::Result PromoList::Parse(std::string_view body) {
    Result result;
    if (body.size() > kMaxBodyBytes) {
        result.refused = true;
        return result;
    }
    std::unordered_set<std::string> seen;
    std::size_t start = 0;
    // The `<=` lets one last round see an empty rest: for a body of "a.b_1" and a line break,
    // start becomes 6, the size, and the break below ends the loop without counting a skipped
    // line.
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find('\n', start), body.size());
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (end == body.size() && line.empty()) {
            break; // a line break after the last line is tolerated
        }
        const std::size_t bar = line.find('_');
        if (bar == std::string_view::npos || line.find('_', bar + 1) != std::string_view::npos) {
            ++result.skipped;
            continue;
        }
        const std::string_view id = line.substr(0, bar);
        const auto category = ParseCategory(line.substr(bar + 1));
        // The insert stands last, so an id is remembered just when its line is taken: after
        // "a.b_x" is refused, "a.b_2" still passes. Of two good lines with one id, the first wins.
        if (!IsPlainId(id) || !category || result.entries.size() >= kMaxEntries ||
            !seen.insert(std::string(id)).second) {
            ++result.skipped;
            continue;
        }
        result.entries.push_back({std::string(line), std::string(id), *category});
    }
    return result;
}

bool PromoList::IsPlainId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength || !std::all_of(id.begin(), id.end(), IsPlainChar)) {
        return false;
    }
    // "." and ".." would name folders once an id is part of a picture address; no real id is only dots.
    if (std::all_of(id.begin(), id.end(), [](char c) { return c == '.'; })) {
        return false;
    }
    return id.find('.') != std::string_view::npos || std::all_of(id.begin(), id.end(), IsDigit);
}

std::optional<std::int32_t> PromoList::ParseRepeatRate(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    // from_chars takes a minus but no plus, hence the plus removed above. "30s" stops early and
    // "99999999999" is out of range, so both give nothing; "-5" gives -5.
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string PromoList::StoreLink(HostPlatform platform, std::string_view id, const std::string& current) {
    switch (platform) {
    case HostPlatform::Android:
        return AndroidStoreLink(id);
    case HostPlatform::Ios:
        return kIosStoreAddress + PercentEncode(id);
    default:
        return current;
    }
}

std::string PromoList::AndroidStoreLink(std::string_view id) {
    return kAndroidStoreAddress + PercentEncode(id);
}

bool PromoList::IsOpenableLink(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://", "itms-apps://"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            return true;
        }
    }
    return false;
}

std::string PromoList::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (IsPlainChar(c)) {
            out += c;
        } else {
            // Unsigned first: where char is signed, the byte 0xE9 would shift to a negative index
            // into kHex. It comes out as "%E9".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}
