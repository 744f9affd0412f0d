/*
 * Turns the command line into a DemoOptions, starting from the defaults and overwriting them as
 * arguments are read from left to right. Each turn of the loop splits off an inline value, checks
 * the option name, fetches the value from the next argument if none was inline, and then validates
 * it for that option. A repeated option therefore keeps its last value, and the first bad argument
 * ends the parse with a message.
 */
#include "app/demo_backend/DemoOptions.hpp"

#include <charconv>
#include <cstdlib>

#ifndef ORVALIS_DEMO_BACKEND_ROOT
// Used only when the build does not define the folder itself; being relative, it depends on the
// directory the program is started from.
#define ORVALIS_DEMO_BACKEND_ROOT "resources/demo-backend"
#endif

namespace Orvalis::DemoBackend {

std::filesystem::path DemoOptions::DefaultRoot() { return ORVALIS_DEMO_BACKEND_ROOT; }

std::filesystem::path DemoOptions::DefaultData() {
    // A variable that is set but empty is treated as unset, so the search moves on to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "orvalis-demo-backend";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/orvalis-demo-backend";
    return {};
}

std::string DemoOptions::Usage() {
    return "usage: orvalis-demo-backend [--port N] [--root DIR] [--data DIR] [--token-seconds N] [--storage-key KEY]\n"
           "  --port N             port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
           "  --root DIR           content folder (default " +
           DefaultRoot().string() +
           ")\n"
           "  --data DIR           where the accounts are kept (default " +
           (DefaultData().empty() ? std::string("none") : DefaultData().string()) +
           ")\n"
           "  --token-seconds N    how long an access token is good for (default 300)\n"
           "  --storage-key KEY    signs the invoice photo addresses (default $ORVALIS_DEMO_STORAGE_KEY,\n"
           "                       else a random key for this run)\n";
}

std::optional<DemoOptions> DemoOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    DemoOptions options;
    // Read before the arguments so that --storage-key, handled in the loop, replaces the
    // environment's key.
    if (const char* key = std::getenv("ORVALIS_DEMO_STORAGE_KEY"); key && *key) options.storageKey = key;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only the first equals sign splits, so "--storage-key=a=b" gives the name "--storage-key"
        // and the value "a=b".
        if (auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on after the help flag, so a bad argument later in the list still makes
            // the whole parse fail.
            options.help = true;
            continue;
        }
        if (name != "--port" && name != "--root" && name != "--data" && name != "--token-seconds" &&
            name != "--storage-key") {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // Advancing i here keeps the loop from reading the value as an option on its next
            // turn.
            value = args[++i];
        }
        if (name == "--port") {
            int port = -1;
            auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), port);
            // from_chars stops quietly at the first character that is not part of the number, so
            // comparing the end pointer is what rejects "80x". An empty value fails through ec.
            if (ec != std::errc() || end != value->data() + value->size() || port < 0 || port > 65535) {
                error = "--port takes a number from 0 to 65535, not \"" + *value + "\"";
                return std::nullopt;
            }
            options.port = port;
        } else if (name == "--token-seconds") {
            int seconds = 0;
            auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), seconds);
            if (ec != std::errc() || end != value->data() + value->size() || seconds < 1 || seconds > 86400) {
                error = "--token-seconds takes a number from 1 to 86400, not \"" + *value + "\"";
                return std::nullopt;
            }
            options.tokenSeconds = seconds;
        } else if (name == "--storage-key") {
            if (value->empty()) {
                error = "--storage-key needs a key";
                return std::nullopt;
            }
            options.storageKey = *value;
        } else {
            // Only --root and --data reach this branch, since other names were handled or refused
            // above.
            if (value->empty()) {
                error = name + " needs a folder";
                return std::nullopt;
            }
            (name == "--root" ? options.root : options.data) = *value;
        }
    }
    return options;
}

}  // namespace Orvalis::DemoBackend
