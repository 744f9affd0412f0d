#pragma once
// A demo backend serving a content folder on a free loopback port for the length of a test,
// with a client aimed at it and the log lines it wrote.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/demo_backend/DemoBackend.hpp"

namespace Testing {

class RunningDemoBackend {
public:
    // With `accountsFolder` the account routes keep their accounts there (`accountOptions`).
    explicit RunningDemoBackend(const std::filesystem::path& root,
                                Orvalis::DemoBackend::DemoBackend::Limits limits = {},
                                const std::filesystem::path& accountsFolder = {},
                                Orvalis::DemoBackend::AccountDemoOptions accountOptions = {})
        : folder_(root) {
        std::string error;
        auto content = Orvalis::DemoBackend::DemoContent::Load(folder_, error);
        if (!content) {
            ADD_FAILURE() << "content of " << root << " does not load: " << error;
            return;
        }
        backend_ = std::make_unique<Orvalis::DemoBackend::DemoBackend>(
            folder_, std::move(*content), [this](const std::string& line) {
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
            },
            limits);
        if (!accountsFolder.empty()) {
            accounts_ = Orvalis::DemoBackend::AccountDemo::Open(accountsFolder, std::move(accountOptions), error);
            if (!accounts_) ADD_FAILURE() << "the accounts do not open: " << error;
            backend_->SetAccounts(accounts_);
        }
        if (!backend_->Bind(0)) {
            ADD_FAILURE() << "the demo backend cannot bind a loopback port";
            return;
        }
        thread_ = std::thread([backend = backend_.get()] { backend->Listen(); });
    }

    ~RunningDemoBackend() { Stop(); }

    bool Ok() const { return backend_ && backend_->Port() > 0; }
    int Port() const { return backend_ ? backend_->Port() : 0; }
    std::string BaseUrl() const { return std::string("http://") + Orvalis::DemoBackend::DemoBackend::HOST + ":" + std::to_string(Port()); }
    Orvalis::DemoBackend::AccountDemo* Accounts() const { return accounts_.get(); }

    // A client that sends paths exactly as written, "..", "%2e" and all.
    std::unique_ptr<httplib::Client> Client() const {
        auto client = std::make_unique<httplib::Client>(Orvalis::DemoBackend::DemoBackend::HOST, Port());
        client->set_url_encode(false);
        client->set_keep_alive(false);
        client->set_connection_timeout(5);
        client->set_read_timeout(5);
        return client;
    }

    // Waits for the server to end, so that every request has been logged.
    void Stop() {
        if (backend_) backend_->Stop();
        if (thread_.joinable()) thread_.join();
    }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    Orvalis::DemoBackend::ContentFolder folder_;
    std::shared_ptr<Orvalis::DemoBackend::AccountDemo> accounts_;
    std::unique_ptr<Orvalis::DemoBackend::DemoBackend> backend_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace Testing
