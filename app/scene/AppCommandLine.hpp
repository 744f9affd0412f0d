#pragma once
// The program's command line: the front end's options, the app's own (--config FILE, --help)
// and nothing else. A mistake is reported with the usage and exit status 2.
#include <string>
#include <vector>

#include "engine/frontend/FrontEndOptions.hpp"

namespace Orvalis::App {

struct AppCommandLine {
    // Exit statuses of a start that does not get as far as running.
    static constexpr int EXIT_USAGE = 2;    // the command line or the configuration is wrong
    static constexpr int EXIT_REFUSED = 1;  // no data folder, or another instance holds it

    Engine::FrontEndOptions frontEnd;
    // What the app's scene reads (the backend configuration's option), in order.
    std::vector<std::string> appArgs;
    bool help = false;
    std::string error;  // empty when the command line is good

    bool Ok() const { return error.empty(); }

    // `args` without the program's name.
    static AppCommandLine Parse(const std::vector<std::string>& args);
    // Every option and the environment variables the app reads.
    static std::string Usage();
};

}  // namespace Orvalis::App
