/*
 * Splits the arguments in two passes: the front end's parser takes its own options first, and what
 * it leaves in `rest` is read here from left to right. The first mistake stops parsing with
 * `error` set, so a caller must check Ok() before it relies on the other fields. The backend
 * configuration file is not opened here; its name travels on in `appArgs`.
 */
#include "app/scene/AppCommandLine.hpp"

#include "data/controller/BackendConfig.hpp"

namespace Orvalis::App {

using Database::Controller::BackendConfig;

AppCommandLine AppCommandLine::Parse(const std::vector<std::string>& args) {
    AppCommandLine line;
    auto frontEnd = Engine::FrontEndOptions::Parse(args);
    line.frontEnd = frontEnd.options;
    if (!frontEnd.Ok()) {
        line.error = frontEnd.error;
        return line;
    }
    const std::string config = BackendConfig::COMMAND_LINE_OPTION;
    const auto& rest = frontEnd.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == config) {
            if (i + 1 >= rest.size() || rest[i + 1].empty()) {
                line.error = config + " needs a file";
                return line;
            }
            // Replaces `appArgs` rather than appending, so when the option is repeated the last
            // file wins. `++i` steps over the file name, which would otherwise be read as an
            // unexpected argument.
            line.appArgs = {config, rest[++i]};
        } else if (arg.rfind(config + "=", 0) == 0) {
            if (arg.size() == config.size() + 1) {
                line.error = config + " needs a file";
                return line;
            }
            // Stored as two elements, the same form as above: `--config=a.json` and `--config
            // a.json` both give {"--config", "a.json"}.
            line.appArgs = {config, arg.substr(config.size() + 1)};
        } else {
            line.error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + arg;
            return line;
        }
    }
    return line;
}

std::string AppCommandLine::Usage() {
    return std::string("usage: orvalis [options]\n"
                       "  --config FILE       backend configuration (JSON: environment mode and addresses);\n"
                       "                      resources/config/backend.json when not given\n"
                       "  --help              this text\n") +
           Engine::FrontEndOptions::Usage() +
           "environment:\n"
           "  ORVALIS_BACKEND_CONFIG  backend configuration file when --config is not given\n"
           "  ORVALIS_DATA_DIR        folder of the app's data; else $XDG_DATA_HOME/orvalis, else\n"
           "                          ~/.local/share/orvalis (home from HOME or the user's account)\n"
           "  ORVALIS_RESOURCES_DIR   folder of the app's resources (string tables, pictures, fonts)\n";
}

}  // namespace Orvalis::App
