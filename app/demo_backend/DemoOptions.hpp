#pragma once
// The demo backend's command line: `--port N` (default 8080, 0 picks a free one),
// `--root DIR` (default: the source tree's resources/demo-backend/), `--data DIR` (where the
// accounts are kept; default $XDG_DATA_HOME/orvalis-demo-backend, else
// ~/.local/share/orvalis-demo-backend) and `--token-seconds N` (how long an access token is
// good for, default 300) and `--storage-key KEY` (signs the invoice photo addresses; default
// $ORVALIS_DEMO_STORAGE_KEY, else a random key per run). All also take `=VALUE`.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orvalis::DemoBackend {

struct DemoOptions {
    static constexpr int DEFAULT_PORT = 8080;

    int port = DEFAULT_PORT;
    std::filesystem::path root = DefaultRoot();
    std::filesystem::path data = DefaultData();
    double tokenSeconds = 300;
    // Signs the invoice photo addresses; blank makes a random key per run.
    std::string storageKey;
    bool help = false;

    static std::filesystem::path DefaultRoot();
    // Empty when there is no home to put it in (then --data is needed).
    static std::filesystem::path DefaultData();
    static std::string Usage();
    // Nothing, with `error` set, for an unknown option or a missing or bad value.
    static std::optional<DemoOptions> Parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace Orvalis::DemoBackend
