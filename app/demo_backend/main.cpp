// The demo backend's entry point: checks the content folder, then serves it on 127.0.0.1
// until the process is ended (Ctrl+C).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/demo_backend/DemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"

using namespace Orvalis::DemoBackend;

// Starts the server in a fixed order: options, content, accounts, port, then the serving loop.
// Each step that fails prints its reason to stderr and ends the process, with 2 for the command
// line or its folders and 1 for content, accounts or a port that cannot be used. Accounts are
// attached and the port bound before Listen is called.
int main(int argc, char** argv) {
    std::string error;
    auto options = DemoOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "orvalis-demo-backend: " << error << "\n" << DemoOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << DemoOptions::Usage();
        return 0;
    }

    ContentFolder folder(options->root);
    auto content = DemoContent::Load(folder, error);
    if (!content) {
        std::cerr << "orvalis-demo-backend: " << error << "\n";
        return 1;
    }
    // The warnings are read here because the content is moved into the backend just below and must
    // not be used after that. They do not stop the start.
    for (const std::string& warning : content->Warnings()) {
        std::cerr << "orvalis-demo-backend: warning: " << warning << "\n";
    }

    DemoBackend backend(folder, std::move(*content), [](const std::string& line) {
        std::cerr << "orvalis-demo-backend: " << line << std::endl;
    });
    if (options->data.empty()) {
        std::cerr << "orvalis-demo-backend: no folder for the accounts: give one with --data DIR\n";
        return 2;
    }
    // Both paths are resolved first, so another spelling such as "content/../content" still
    // matches; weakly_canonical also accepts a folder that does not exist yet.
    if (std::filesystem::weakly_canonical(options->data) == std::filesystem::weakly_canonical(folder.Root())) {
        std::cerr << "orvalis-demo-backend: the accounts need a folder of their own, not the content folder\n";
        return 2;
    }
    AccountDemoOptions accountOptions;
    accountOptions.accessTokenSeconds = options->tokenSeconds;
    std::shared_ptr<AccountDemo> accounts = AccountDemo::Open(options->data, accountOptions, error);
    if (!accounts) {
        std::cerr << "orvalis-demo-backend: " << error << "\n";
        return 1;
    }
    backend.SetAccounts(accounts, options->storageKey);
    if (!backend.Bind(options->port)) {
        std::cerr << "orvalis-demo-backend: cannot listen on " << DemoBackend::HOST << ":" << options->port
                  << " (is the port in use?)\n";
        return 1;
    }
    std::cerr << "orvalis-demo-backend: serving " << folder.Root().string() << " on http://" << DemoBackend::HOST
              << ":" << backend.Port() << " (accounts in " << options->data.string() << ")" << std::endl;
    backend.Listen();
    return 0;
}
