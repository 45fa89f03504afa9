#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// How the offline ad networks answer, from a text QA can pass on the command line (--ads):
//
//   CONFIG  := ENTRY { ';' ENTRY }
//   ENTRY   := [ TARGET ':' ] SETTING { ',' SETTING }
//   TARGET  := 'primary' | 'secondary' | a unit id or placement id
//   SETTING := 'fill=' 0..1        share of loads that succeed, spread evenly (0.5: every other one)
//            | 'latency=' seconds  real time from a load (or initialisation) to its answer, 0..600
//            | 'error=' integer    the error code of a failed load, 0..1000
//            | 'close=' seconds    how long a shown ad stays before it closes by itself, completed;
//                                  0: only the close control or the driver closes it
//            | 'init=' ok|fail     (network targets) whether initialisation succeeds
//            | 'adapters=' 1..8    (primary) how many adapters report ready
//
// An entry without a target sets the defaults of both networks; a network entry overrides them for
// that network; a unit or placement entry overrides both for that id. Example:
//   "latency=1;primary:adapters=2;secondary:init=fail;banner-1:fill=0,error=3"
// Built-in defaults: fill=1, latency=0.5, error=3, close=5, init=ok, adapters=1.
class OfflineAdConfig {
public:
    struct Unit {
        double fill = 1.0;
        double latency = 0.5;
        int error = 3;
        double close = 5.0;
    };
    enum class Network { Primary, Secondary };

    // The defaults above; an empty text parses to these as well.
    OfflineAdConfig() = default;

    // Nothing on failure, with the reason in `error` (every setting is checked, nothing is guessed).
    static std::optional<OfflineAdConfig> Parse(std::string_view text, std::string* error = nullptr);

    Unit ForUnit(Network network, std::string_view id) const;
    // The network's own settings: its initialisation latency and close time come from here.
    Unit ForNetwork(Network network) const;
    bool InitializationSucceeds(Network network) const;
    int readyAdapters() const;

private:
    struct Partial {
        std::optional<double> fill;
        std::optional<double> latency;
        std::optional<int> error;
        std::optional<double> close;
        std::optional<bool> initOk;
        std::optional<int> adapters;
    };
    static void Apply(const Partial& partial, Unit& unit);
    const Partial* Find(std::string_view target) const;

    std::map<std::string, Partial, std::less<>> m_entries; // "" holds the untargeted defaults
};
