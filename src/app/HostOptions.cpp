/*
 * Turns the command line into a HostOptions and works out the default data folder and promotion
 * address. Parse walks the arguments once and collects problems in `errors` instead of stopping,
 * so one run can report several. Rules about flags that exclude or need each other are checked
 * after the walk, which makes the order of flags irrelevant to them. A refused value leaves its
 * field as it was.
 */
#include "app/HostOptions.h"

#include "app/LevelList.h"
#include "engine/ads/OfflineAdConfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <system_error>

HostOptions HostOptions::Parse(const std::vector<std::string>& arguments) {
    HostOptions options;
    // Set before the walk so that --data-dir can replace it.
    options.dataDir = DefaultDataDir();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Takes the argument after the flag and moves `i` onto it, so the loop does not read it
        // again as a flag. It is taken whatever it looks like: "--play --headless" names a script
        // called "--headless". At the end of the list it records an error and returns nothing, and
        // the caller leaves its field alone.
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                options.errors.push_back(std::string(flag) + " needs a value");
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--play") {
            if (auto v = value("--play")) {
                options.playScript = *v;
            }
        } else if (arg == "--data-dir") {
            if (auto v = value("--data-dir")) {
                options.dataDir = *v;
            }
        } else if (arg == "--frame-step") {
            if (auto v = value("--frame-step")) {
                char* end = nullptr;
                const float step = std::strtof(v->c_str(), &end);
                // An unmoved `end` means no number was read ("abc"), and a character left over
                // means trailing text ("0.5s"). The isfinite test is needed for "nan", which would
                // pass both range comparisons because each is false for it.
                if (end == v->c_str() || *end != '\0' || !std::isfinite(step) || step < kShortestFrameStep ||
                    step > 1.0f) {
                    options.errors.push_back("--frame-step takes seconds from 0.001 to 1, not \"" + *v +
                                             "\"");
                } else {
                    options.frameStep = step;
                }
            }
        } else if (arg == "--seed") {
            if (auto v = value("--seed")) {
                char* end = nullptr;
                // strtoull sets errno on overflow but does not clear it on success, so an old
                // ERANGE would refuse a good seed.
                errno = 0;
                const unsigned long long seed = std::strtoull(v->c_str(), &end, 10);
                // The first character must be a digit because strtoull itself skips spaces and
                // accepts a sign, turning "-1" into a huge number. 4294967296 fits in 64 bits
                // without ERANGE, so the upper bound is tested separately before the cast to 32
                // bits.
                if (v->empty() || !std::isdigit(static_cast<unsigned char>(v->front())) || *end != '\0' ||
                    errno == ERANGE || seed > 0xFFFFFFFFull) {
                    options.errors.push_back("--seed takes a whole number from 0 to 4294967295, not \"" + *v +
                                             "\"");
                } else {
                    options.seed = static_cast<std::uint32_t>(seed);
                }
            }
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--shadow-map") {
            options.shadowMap = true;
        } else if (arg == "--screenshot") {
            if (auto v = value("--screenshot")) {
                options.screenshot = *v;
            }
        } else if (arg == "--record") {
            if (auto v = value("--record")) {
                options.record = *v;
            }
        } else if (arg == "--promo-server") {
            if (auto v = value("--promo-server")) {
                // rfind from position 0 can match only at the start, which makes it a prefix test.
                // It is case-sensitive.
                const bool web = v->rfind("http://", 0) == 0 || v->rfind("https://", 0) == 0;
                if (!web || v->find_first_of(" \t\r\n") != std::string::npos) {
                    options.errors.push_back("--promo-server takes an http:// or https:// address, not \"" +
                                             *v + "\"");
                } else {
                    // File names are appended straight to this address, so it has to end in a
                    // slash. The prefix test above has already ruled out an empty string, which
                    // back() needs.
                    options.promoServer = v->back() == '/' ? *v : *v + "/";
                }
            }
        } else if (arg == "--ads") {
            if (auto v = value("--ads")) {
                std::string why;
                // Parsed here only to check it: the text itself is kept, and `why` gives the
                // reason for the error line.
                if (OfflineAdConfig::Parse(*v, &why)) {
                    options.adsConfig = *v;
                } else {
                    options.errors.push_back("--ads: " + why);
                }
            }
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--levels") {
            if (auto v = value("--levels")) {
                std::string why;
                // A later --levels replaces an earlier one rather than adding to it. The messages
                // from LevelList already name what is wrong, so they are passed on unchanged.
                if (auto levels = LevelList::Parse(*v, why)) {
                    options.levels = std::move(*levels);
                } else {
                    options.errors.push_back(why);
                }
            }
        } else if (arg == "--rounds") {
            if (auto v = value("--rounds")) {
                char* end = nullptr;
                errno = 0;
                const long rounds = std::strtol(v->c_str(), &end, 10);
                // The same checks as for --seed, with a lower bound that refuses 0. The upper
                // bound also keeps the value within an int for the cast below.
                if (v->empty() || !std::isdigit(static_cast<unsigned char>(v->front())) || *end != '\0' ||
                    errno == ERANGE || rounds < 1 || rounds > 1000000) {
                    options.errors.push_back("--rounds takes a whole number from 1 to 1000000, not \"" + *v +
                                             "\"");
                } else {
                    options.rounds = static_cast<int>(rounds);
                }
            }
        } else if (arg == "--dev") {
            options.developer = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            options.errors.push_back("unknown flag \"" + arg + "\"");
        }
    }
    // The raw arguments are searched because the fields cannot tell: "--rounds 1" leaves the same
    // value as no flag at all, yet is still an error without --autoplay.
    const bool levelsGiven = std::find(arguments.begin(), arguments.end(), "--levels") != arguments.end();
    const bool roundsGiven = std::find(arguments.begin(), arguments.end(), "--rounds") != arguments.end();
    if ((levelsGiven || roundsGiven) && !options.autoplay) {
        options.errors.push_back("--levels and --rounds go with --autoplay");
    }
    if (options.autoplay && (options.playScript || options.record || options.screenshot)) {
        options.errors.push_back("--autoplay plays by itself: not with --play, --record or --screenshot");
    }
    if (options.autoplay && options.developer) {
        options.errors.push_back("--autoplay plays as a player does: not with --dev");
    }
    // Filled in after the walk, so a missing or refused --levels means every level and the list is
    // not left empty.
    if (options.levels.empty()) {
        options.levels = LevelList::All();
    }
    // Each rule adds its own line, so --screenshot with --headless and no script reports two
    // errors. Together with the --record rule below, this also keeps --screenshot and --record
    // apart, since one needs --play and the other refuses it.
    if (options.screenshot && !options.playScript) {
        options.errors.push_back("--screenshot needs --play SCRIPT: it shows the script's last frame");
    }
    if (options.screenshot && options.headless) {
        options.errors.push_back("--screenshot needs the window, not --headless");
    }
    if (options.record && (options.playScript || options.headless)) {
        options.errors.push_back("--record records the player in the window, not with --play or --headless");
    }
    return options;
}

std::filesystem::path HostOptions::DefaultDataDir() {
    // A relative folder would put the data wherever the program was started: such a value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "family-errands";
    }
    // An empty HOME is not an absolute path, so it is passed over like an unset one.
    if (const char* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute()) {
        return std::filesystem::path(home) / ".local" / "share" / "family-errands";
    }
    // The last resort is relative, and so depends on the folder the program was started in.
    return std::filesystem::path("family-errands-data");
}

// The defaults and ranges in this text are typed by hand: when one changes in Parse or in the
// fields, change it here too.
const char* HostOptions::Usage() {
    return "usage: family-errands [--headless] [--play FILE|-] [--screenshot PNG] [--record FILE] "
           "[--fullscreen] [--shadow-map]\n"
           "                      [--autoplay [--levels LIST] [--rounds N]] [--data-dir DIR]\n"
           "                      [--frame-step SECONDS] [--seed S] [--dev] [--verbose] [--ads CONFIG]\n"
           "                      [--promo-server URL]\n"
           "  --headless          run without a window, audio device or wall clock\n"
           "  --play FILE|-       run the commands of FILE (or standard input) on the manual clock, then "
           "exit\n"
           "  --screenshot PNG    with --play: write the script's last frame in the window to PNG\n"
           "  --record FILE       in the window, on the manual clock: write what the player does to FILE\n"
           "                      as a script that --play FILE replays to the same state\n"
           "  --fullscreen        open the window full screen\n"
           "  --autoplay          a bot plays the levels from the first screen on, headless or in the "
           "window;\n"
           "                      one line per level and a summary; exit code 1 if one was not completed\n"
           "  --levels LIST       with --autoplay: only these levels, e.g. 3,5-7 (default 1-10)\n"
           "  --rounds N          with --autoplay: play the levels N times over (default 1)\n"
           "  --shadow-map        in the window, the sun's shadow map round the camera instead of blob "
           "shadows\n"
           "  --data-dir DIR      where the game keeps its files (default: the user's data folder)\n"
           "  --frame-step S      seconds per frame of the manual clock, 0.001 to 1: headless, --play, "
           "--record\n"
           "                      (default 1/60)\n"
           "  --seed S            where the game's random numbers start, 0 to 4294967295 (default 20240611)\n"
           "  --dev               developer controls in the scenes (e.g. complete the level)\n"
           "  --verbose           print the debug lines too (those of every frame), and in the overlay\n"
           "  --ads CONFIG        how the offline ad networks answer, e.g. "
           "\"fill=0.5,latency=1;banner-1:fill=0\"\n"
           "                      settings fill=0..1 latency=S error=N close=S (0: never by itself),\n"
           "                      init=ok|fail and adapters=N for the targets primary and secondary\n"
           "  --promo-server URL  read the cross-promotion from URL (default: the embedded folder)\n";
}

std::string HostOptions::PromoServer() const {
    return promoServer ? *promoServer : EmbeddedPromoFolder();
}

std::string HostOptions::FolderAddress(const std::filesystem::path& folder) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // An absolute path brings its own leading slash, which gives the three slashes of a local file
    // address. A relative one would put its first folder where the host belongs.
    std::string address = "file://";
    for (const char c : folder.generic_string()) {
        // A plain char may be signed, and a byte above 127 would then give a negative index into
        // kHex.
        const auto byte = static_cast<unsigned char>(c);
        // The slash stays as it is so the folders remain separate, while a percent sign in a name
        // is encoded like any other byte. A space, 0x20, becomes "%20": the high half picks '2',
        // the low half '0'.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            address += c;
        } else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    if (address.back() != '/') {
        address += '/';
    }
    return address;
}

std::string HostOptions::EmbeddedPromoFolder() {
    std::error_code error;
    // The link leads to the running program on Linux. Where it cannot be read, `error` is set and
    // the build tree's folder is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two steps up from the program: <prefix>/bin/family-errands gives <prefix>.
        const std::filesystem::path installed = program.parent_path().parent_path() / FE_PROMO_INSTALL_DIR;
        // The folder counts as installed only if games.txt is in it. With `error` passed, a failed
        // check reads as "not there" instead of throwing.
        if (std::filesystem::exists(installed / "games.txt", error)) {
            return FolderAddress(installed);
        }
    }
    return FolderAddress(FE_PROMO_BUILD_DIR);
}
