#pragma once
// The demo backend's accounts, kept for real in a data folder of their own (never the content
// folder): an SQLite database of users with salted PBKDF2 password hashes, their app data and
// profile pictures, and the tokens handed out. Access tokens expire after a short, configurable
// time; refresh tokens are single-use (a refresh hands out the next pair). Tokens are random
// and only their SHA-256 is stored. New accounts count as confirmed (no mail is sent).
//
//   POST /api/auth/register, /api/auth/login, /api/auth/refresh
//   POST /api/auth/logout, /api/auth/delete-my-account            (bearer)
//   POST /api/auth/resend-confirmation-email, /api/auth/forgot-password
//   GET  /api/user/delete-user-image                              (bearer)
//   POST /api/user/save-personal-details, /api/user/save-app-data (bearer)
//   GET  /account-media/<user id>/<n>.png                         the profile pictures
//
// Every statement is prepared with bound values. Calls may come from several server threads;
// one lock serialises them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Orvalis::DemoBackend {

struct AccountDemoOptions {
    // Seconds an access token is good for, and a refresh token.
    double accessTokenSeconds = 300;
    double refreshTokenSeconds = 30 * 24 * 3600;
    int passwordIterations = 60000;
    // Seconds since the epoch; tests pass a clock of their own.
    std::function<double()> now;
    // How the app reaches this server ("http://127.0.0.1:8080"); the pictures' addresses start with it.
    std::function<std::string()> baseUrl;
};

class AccountDemo {
public:
    static constexpr const char* DATABASE_FILE = "accounts.sqlite3";
    static constexpr const char* PICTURES_FOLDER = "profile-pictures";
    static constexpr const char* MEDIA_PREFIX = "/account-media/";
    static constexpr std::size_t MAX_PICTURE_BYTES = 4 * 1024 * 1024;
    static constexpr std::size_t MAX_APP_DATA_BYTES = 8 * 1024 * 1024;

    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json; charset=utf-8";
    };

    // Opens (creating) the database in `folder`; nothing, with `error` set, when it cannot.
    static std::unique_ptr<AccountDemo> Open(const std::filesystem::path& folder, AccountDemoOptions options,
                                             std::string& error);
    ~AccountDemo();
    AccountDemo(const AccountDemo&) = delete;
    AccountDemo& operator=(const AccountDemo&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // Set by the server once it knows its port, before it serves.
    void SetBaseUrl(std::function<std::string()> baseUrl) { options_.baseUrl = std::move(baseUrl); }

    // The route's answer. `authorization` is the request's "Authorization" header.
    Answer Handle(const std::string& method, const std::string& path, const std::string& authorization,
                  const std::string& body);
    // Whether the answer of Handle would be one of these routes.
    static bool IsAccountRoute(const std::string& path);

    // The id of the user whose unexpired access token the header carries ("Bearer <token>").
    std::optional<std::string> Authenticate(const std::string& authorization);

private:
    AccountDemo(std::filesystem::path folder, AccountDemoOptions options, sqlite3* db);

    struct User;
    struct TokenPair {
        std::string access;
        std::string refresh;
    };

    Answer Register(const std::string& body);
    Answer Login(const std::string& body);
    Answer Refresh(const std::string& body);
    Answer Logout(const std::string& userId, const std::string& body);
    Answer DeleteAccount(const std::string& userId, const std::string& body);
    Answer DeleteUserImage(const std::string& userId);
    Answer SavePersonalDetails(const std::string& userId, const std::string& body);
    Answer SaveAppData(const std::string& userId, const std::string& body);
    Answer Picture(const std::string& path);

    std::optional<User> FindUserById(const std::string& id);
    std::optional<User> FindUserByEmail(const std::string& email);
    bool PasswordMatches(const User& user, const std::string& password);
    std::optional<TokenPair> IssueTokens(const std::string& userId);
    std::string UserJson(const User& user) const;
    std::filesystem::path PictureFile(const std::string& userId, const std::string& name) const;
    double Now() const;

    std::filesystem::path folder_;
    AccountDemoOptions options_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace Orvalis::DemoBackend
