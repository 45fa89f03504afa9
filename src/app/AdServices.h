#pragma once

#include <string>

class Runtime;

// Installs our offline ad networks (both on one shared ad screen) as the game's ad networks, answering
// as `config` says (the --ads text; empty: the defaults). A text that does not parse is logged and the
// defaults are used. Like the other services, they are never removed from the runtime: the runtime is
// gone before the service table is cleared.
void InstallAdServices(Runtime& runtime, const std::string& config);
