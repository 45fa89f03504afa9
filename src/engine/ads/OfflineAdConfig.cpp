/*
 * Turns the settings text into a map from target to the settings given for it, and answers
 * questions about a network or an ad id by layering those settings. Parse fills the map once,
 * checking each value, and hands out a config only if the whole text is good. The lookups start
 * from built-in defaults and lay the untargeted entry, the network's entry and, for an id, its own
 * entry over them, so the most specific value wins. They change nothing in the config.
 */
#include "engine/ads/OfflineAdConfig.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/Compat.h"

namespace {

// Cuts spaces and tabs only; a line break stays and makes the value or name around it fail. The
// result is a view into the same text.
std::string_view Trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Keeps empty parts, so there is at least one part even for an empty text: "a;;b" gives "a", ""
// and "b". The parts are views and must not outlive `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// The number must use up the whole text, so "0.5s" fails. The finite check is needed because NaN
// would pass both range comparisons. `out` is written only on success.
bool ParseDouble(std::string_view text, double low, double high, double& out) {
    double value = 0.0;
    auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value) || value < low ||
        value > high) {
        return false;
    }
    out = value;
    return true;
}

// Same rules for whole numbers: "3.5" fails at the point, and a number too big for an int is
// reported through `ec`.
bool ParseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// These names are also map keys, so they must match the targets Parse recognises.
const char* NetworkName(OfflineAdConfig::Network network) {
    return network == OfflineAdConfig::Network::Primary ? "primary" : "secondary";
}

} // namespace

// Stops at the first bad setting and drops what was read so far. On success `error` is left
// untouched.
std::optional<OfflineAdConfig> OfflineAdConfig::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<OfflineAdConfig> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    OfflineAdConfig config;
    for (std::string_view entry : Split(text, ';')) {
        entry = Trim(entry);
        // Skipping blanks allows an empty text or a closing ';'. Settings are stricter: "fill=1,"
        // fails, as the empty part after the comma has no '='.
        if (entry.empty()) {
            continue;
        }
        std::string target;
        std::string_view settings = entry;
        const auto colon = entry.find(':');
        if (colon != std::string_view::npos) {
            target = std::string(Trim(entry.substr(0, colon)));
            settings = entry.substr(colon + 1);
            if (target.empty()) {
                return fail("empty target before ':' in \"" + std::string(entry) + "\"");
            }
        }
        const bool isNetwork = target == "primary" || target == "secondary";
        // A target named twice keeps one set of settings, and a later value replaces an earlier
        // one: "fill=0;latency=2;fill=1" ends with fill 1 and latency 2.
        Partial& partial = config.m_entries[target];
        for (std::string_view setting : Split(settings, ',')) {
            setting = Trim(setting);
            const auto equals = setting.find('=');
            if (equals == std::string_view::npos) {
                return fail("setting \"" + std::string(setting) + "\" needs the form name=value");
            }
            const std::string_view name = Trim(setting.substr(0, equals));
            const std::string_view value = Trim(setting.substr(equals + 1));
            const std::string bad = "bad value \"" + std::string(value) + "\" for " + std::string(name);
            double number = 0.0;
            int whole = 0;
            if (name == "fill") {
                if (!ParseDouble(value, 0.0, 1.0, number)) {
                    return fail(bad + " (a share from 0 to 1)");
                }
                partial.fill = number;
            } else if (name == "latency") {
                if (!ParseDouble(value, 0.0, 600.0, number)) {
                    return fail(bad + " (seconds from 0 to 600)");
                }
                partial.latency = number;
            } else if (name == "close") {
                if (!ParseDouble(value, 0.0, 600.0, number)) {
                    return fail(bad + " (seconds from 0 to 600)");
                }
                partial.close = number;
            } else if (name == "error") {
                if (!ParseInt(value, 0, 1000, whole)) {
                    return fail(bad + " (a whole number from 0 to 1000)");
                }
                partial.error = whole;
            } else if (name == "init") {
                // An empty target is allowed because it sets the default for both networks.
                if (!target.empty() && !isNetwork) {
                    return fail("init is a setting of a network (primary or secondary), not of \"" + target +
                                "\"");
                }
                if (value != "ok" && value != "fail") {
                    return fail(bad + " (ok or fail)");
                }
                partial.initOk = value == "ok";
            } else if (name == "adapters") {
                if (target != "primary" && !target.empty()) {
                    return fail("adapters is a setting of the primary network, not of \"" + target + "\"");
                }
                if (!ParseInt(value, 1, 8, whole)) {
                    return fail(bad + " (a whole number from 1 to 8)");
                }
                partial.adapters = whole;
            } else {
                return fail("unknown setting \"" + std::string(name) +
                            "\" (fill, latency, error, close, init, adapters)");
            }
        }
    }
    return config;
}

// Copies only what was set, so the layer beneath shows through elsewhere. initOk and adapters are
// not part of a Unit and have their own lookups below.
void OfflineAdConfig::Apply(const Partial& partial, Unit& unit) {
    if (partial.fill) {
        unit.fill = *partial.fill;
    }
    if (partial.latency) {
        unit.latency = *partial.latency;
    }
    if (partial.error) {
        unit.error = *partial.error;
    }
    if (partial.close) {
        unit.close = *partial.close;
    }
}

// The map's transparent comparison lets it search by view without building a string. The pointer
// leads into the map.
const OfflineAdConfig::Partial* OfflineAdConfig::Find(std::string_view target) const {
    auto it = m_entries.find(target);
    return it == m_entries.end() ? nullptr : &it->second;
}

// The order decides who wins: "latency=1;primary:latency=2,fill=0.5" gives the primary network
// latency 2 and fill 0.5, and the secondary latency 1 and fill 1.
OfflineAdConfig::Unit OfflineAdConfig::ForNetwork(Network network) const {
    Unit unit;
    if (const Partial* all = Find("")) {
        Apply(*all, unit);
    }
    if (const Partial* own = Find(NetworkName(network))) {
        Apply(*own, unit);
    }
    return unit;
}

OfflineAdConfig::Unit OfflineAdConfig::ForUnit(Network network, std::string_view id) const {
    Unit unit = ForNetwork(network);
    // These keys hold network and default settings, not an ad's. Without this test, the id
    // "secondary" asked of the primary network would pull in the other network's settings.
    if (id != "primary" && id != "secondary" && !id.empty()) {
        if (const Partial* own = Find(id)) {
            Apply(*own, unit);
        }
    }
    return unit;
}

// The network's own word beats the default in both directions: with "init=fail;primary:init=ok"
// only the primary network succeeds.
bool OfflineAdConfig::InitializationSucceeds(Network network) const {
    bool ok = true;
    if (const Partial* all = Find(""); all && all->initOk) {
        ok = *all->initOk;
    }
    if (const Partial* own = Find(NetworkName(network)); own && own->initOk) {
        ok = *own->initOk;
    }
    return ok;
}

// The primary entry beats the default: "adapters=3;primary:adapters=2" gives 2.
int OfflineAdConfig::readyAdapters() const {
    int count = 1;
    if (const Partial* all = Find(""); all && all->adapters) {
        count = *all->adapters;
    }
    if (const Partial* own = Find("primary"); own && own->adapters) {
        count = *own->adapters;
    }
    return count;
}
