/*
 * Turns the flags into options and the session's result into the exit code; a request for help is
 * answered before errors are looked at, so it exits 0 despite bad flags.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HostOptions.h"

int main(int argc, char** argv) {
    const HostOptions options = HostOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::cout << HostOptions::Usage();
        return 0;
    }
    if (!options.errors.empty()) {
        for (const std::string& error : options.errors) {
            std::cerr << "error: " << error << '\n';
        }
        std::cerr << HostOptions::Usage();
        return 2;
    }
    return RunGameSession(options);
}
