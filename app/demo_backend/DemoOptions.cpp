#include "app/demo_backend/DemoOptions.hpp"

#include <charconv>

#ifndef ORVALIS_DEMO_BACKEND_ROOT
#define ORVALIS_DEMO_BACKEND_ROOT "resources/demo-backend"
#endif

namespace Orvalis::DemoBackend {

std::filesystem::path DemoOptions::DefaultRoot() { return ORVALIS_DEMO_BACKEND_ROOT; }

std::string DemoOptions::Usage() {
    return "usage: orvalis-demo-backend [--port N] [--root DIR]\n"
           "  --port N    port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
           "  --root DIR  content folder (default " +
           DefaultRoot().string() + ")\n";
}

std::optional<DemoOptions> DemoOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    DemoOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name != "--port" && name != "--root") {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (name == "--port") {
            int port = -1;
            auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), port);
            if (ec != std::errc() || end != value->data() + value->size() || port < 0 || port > 65535) {
                error = "--port takes a number from 0 to 65535, not \"" + *value + "\"";
                return std::nullopt;
            }
            options.port = port;
        } else {
            if (value->empty()) {
                error = "--root needs a folder";
                return std::nullopt;
            }
            options.root = *value;
        }
    }
    return options;
}

}  // namespace Orvalis::DemoBackend
