#pragma once
// The demo backend's command line: `--port N` (default 8080, 0 picks a free one) and
// `--root DIR` (default: the source tree's resources/demo-backend/). Both also take `=VALUE`.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orvalis::DemoBackend {

struct DemoOptions {
    static constexpr int DEFAULT_PORT = 8080;

    int port = DEFAULT_PORT;
    std::filesystem::path root = DefaultRoot();
    bool help = false;

    static std::filesystem::path DefaultRoot();
    static std::string Usage();
    // Nothing, with `error` set, for an unknown option or a missing or bad value.
    static std::optional<DemoOptions> Parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace Orvalis::DemoBackend
