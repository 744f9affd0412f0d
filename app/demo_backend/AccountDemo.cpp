/*
 * Serves the account routes of a small HTTP backend from one SQLite database and a folder of
 * pictures. Handle is the entry: it checks the bearer token where the route needs one, takes
 * mutex_, and passes the body to the method for the route, which reads and writes through
 * short-lived Statement objects and returns a status, a body and a content type. Login and Refresh
 * hand out token pairs through IssueTokens, and Authenticate later finds the access token by its
 * hash. The route methods don't lock, so they rely on Handle holding mutex_ while they use db_ and
 * the picture files.
 */
#include "app/demo_backend/AccountDemo.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/json/Guid.hpp"

namespace Orvalis::DemoBackend {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
constexpr const char* TEXT_TYPE = "text/plain; charset=utf-8";

// The app's enums on the wire.
enum LoginStatus { LoginSuccess = 0, EmailNotConfirmed = 1, WrongEmailOrPassword = 2 };
// These numbers go into the JSON as they stand, so changing one changes what the app reads. The
// value 1 has no name here.
enum RegisterStatus { RegisterSuccess = 0, RegisterWarning = 2, RegisterError = 3 };

// Writes compact JSON on one line. The replace handler puts the Unicode replacement character in
// place of invalid UTF-8, where the default handler would throw on a name or app data with broken
// bytes.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

AccountDemo::Answer JsonAnswer(int status, const Json& json) { return {status, Dump(json), JSON_TYPE}; }
AccountDemo::Answer TextAnswer(int status, std::string text) { return {status, std::move(text), TEXT_TYPE}; }

// Writes two lowercase digits per byte, high half first: 0xA3 gives 10 and 3, so "a3". Token
// hashes are looked up as text, so the case of the digits must stay the same for stored rows to be
// found.
std::string Hex(const unsigned char* bytes, std::size_t length) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Hex(digest, sizeof digest);
}

// 32 random bytes as 64 hex digits. Returns nothing when the random generator fails, and
// IssueTokens then gives up before it touches the database.
std::optional<std::string> RandomToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
    return Hex(bytes, sizeof bytes);
}

// Derives a 32-byte key with PBKDF2 over HMAC-SHA-256. An empty result means the derivation
// failed, so callers must test for it before they store or compare the hash.
std::vector<unsigned char> Pbkdf2(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
    std::vector<unsigned char> out(32);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1)
        out.clear();
    return out;
}

// A member of a request body by the app's name, any case; empty when absent or not a text.
std::string Text(const Json& body, const char* name) {
    if (!body.is_object()) return {};
    for (auto it = body.begin(); it != body.end(); ++it) {
        std::string key = it.key();
        // Equal lengths are required first, which also keeps name[i] in range in the loop below.
        if (key.size() != std::strlen(name)) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        // The first member whose name matches decides: if its value is a number or null, the
        // result is empty and no later member is tried.
        if (same) return it.value().is_string() ? it.value().get<std::string>() : std::string();
    }
    return {};
}

// Cuts spaces, tabs and line ends from both ends. For " ann " the first kept index is 1 and the
// last is 3, so 3 - 1 + 1 = 3 characters remain. Text of nothing but blanks gives an empty string.
std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A rough shape test, not a full address parser: at most 254 bytes, something on both sides of the
// first @, and no blanks or angle brackets. An empty string fails, so a missing member or an
// unreadable body is refused here too.
bool LooksLikeEmail(const std::string& email) {
    auto at = email.find('@');
    return !email.empty() && email.size() <= 254 && at != std::string::npos && at > 0 && at + 1 < email.size() &&
           email.find_first_of(" \t\r\n<>") == std::string::npos;
}

// Decodes padded Base64 and returns nothing on a bad length or character. An empty text gives an
// empty vector.
std::optional<std::vector<unsigned char>> FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as decoded zero bytes, so they are taken off again.
    // "QQ==" decodes to n = 3 with 2 padding signs, which leaves the single byte 'A'.
    std::size_t padding = text.empty() ? 0 : (text.back() == '=') + (text.size() > 1 && text[text.size() - 2] == '=');
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// One prepared statement; values are bound, never spliced into the text.
class Statement {
public:
    // A failed prepare leaves the statement null. Bind then does nothing and Step and Run return
    // false, so callers can chain the calls and test just the end result.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return statement_ != nullptr; }
    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the bytes during the call, so a temporary such as the result of Sha256Hex may be
    // bound.
    Statement& Bind(int index, const std::string& text) {
        if (statement_) sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, const std::vector<unsigned char>& bytes) {
        if (statement_) sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, double value) {
        if (statement_) sqlite3_bind_double(statement_, index, value);
        return *this;
    }
    Statement& Bind(int index, int value) {
        if (statement_) sqlite3_bind_int(statement_, index, value);
        return *this;
    }
    // True while a row is there.
    bool Step() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
    // Runs a statement without rows; true when it completed.
    bool Run() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }
    // The column readers have no null check of their own: call them only after Step has returned
    // true. The text is fetched before its byte count, because fetching may convert the value and
    // change its length. SQL NULL reads as an empty string.
    std::string TextAt(int column) const {
        const unsigned char* text = sqlite3_column_text(statement_, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }
    // Ask this before reading the column as text, since SQLite leaves the reported type undefined
    // after a conversion.
    bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::vector<unsigned char> BlobAt(int column) const {
        auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
        int size = sqlite3_column_bytes(statement_, column);
        return data ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>();
    }
    int IntAt(int column) const { return sqlite3_column_int(statement_, column); }
    double DoubleAt(int column) const { return sqlite3_column_double(statement_, column); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Runs at each Open, so every table statement has to tolerate an existing table. SQLite keeps
// foreign_keys per connection, and without it the ON DELETE CASCADE clauses would have no effect.
// The NOCASE collation on email makes both the unique rule and the lookup ignore ASCII case. The
// token tables hold hashes in place of the tokens, and expires is in seconds since the epoch.
constexpr const char* SCHEMA = R"(
PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS users (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    salt BLOB NOT NULL,
    hash BLOB NOT NULL,
    iterations INTEGER NOT NULL,
    display_name TEXT NOT NULL DEFAULT '',
    picture TEXT NOT NULL DEFAULT '',
    picture_serial INTEGER NOT NULL DEFAULT 0,
    app_data TEXT,
    last_login TEXT,
    device_ids TEXT
);
CREATE TABLE IF NOT EXISTS access_tokens (
    hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    expires REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS refresh_tokens (
    hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    expires REAL NOT NULL
);
)";

// Drops the fraction of a second and formats in UTC: 1.9 gives "1970-01-01T00:00:01Z". gmtime_r
// fills the caller's own tm rather than a shared static one.
std::string IsoUtc(double seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Checks just the eight signature bytes, not the image behind them. The size must be greater than
// eight, so a bare signature is refused and memcmp stays within the data.
bool IsPng(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() > sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

}  // namespace

// One row of users, copied out of the database, so a later UPDATE doesn't show here until the row
// is read again. FindUserById fills it by position: a new or moved field must be matched there.
struct AccountDemo::User {
    std::string id;
    std::string email;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
    int iterations = 0;
    std::string displayName;
    std::string picture;
    int pictureSerial = 0;
    // Empty optional means SQL NULL, nothing saved yet; an empty string is data that was saved as
    // empty.
    std::optional<std::string> appData;
    std::string lastLogin;
    std::string deviceIds;
};

// Creates the folders, opens the database and applies the schema, then hands the connection to the
// new object. On failure it fills error, returns null and leaves no connection open.
std::unique_ptr<AccountDemo> AccountDemo::Open(const fs::path& folder, AccountDemoOptions options, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder / PICTURES_FOLDER, ec);
    if (ec) {
        error = "cannot create the data folder " + folder.string() + ": " + ec.message();
        return nullptr;
    }
    // The passwords' hashes and the users' data are for this user only.
    ::chmod(folder.c_str(), 0700);
    sqlite3* db = nullptr;
    fs::path file = folder / DATABASE_FILE;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
        SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails. Its message has to be read
        // before the close, and the close is needed either way; closing a null handle does
        // nothing.
        error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db, SCHEMA, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot set up " + file.string() + ": " + (message ? message : "unknown error");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    ::chmod(file.c_str(), 0600);
    return std::unique_ptr<AccountDemo>(new AccountDemo(folder, std::move(options), db));
}

// Takes ownership of db, which the destructor closes.
AccountDemo::AccountDemo(fs::path folder, AccountDemoOptions options, sqlite3* db)
    : folder_(std::move(folder)), options_(std::move(options)), db_(db) {}

// sqlite3_close refuses while prepared statements are open. The methods keep theirs as locals, so
// these are finalized by the time each method returns.
AccountDemo::~AccountDemo() { sqlite3_close(db_); }

// Seconds since the epoch, with a fraction, from the clock in the options if one is set. Token
// expiry and the login time both use it, so a replaced clock moves them together.
double AccountDemo::Now() const {
    if (options_.now) return options_.now();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Decides by prefix, so it also claims paths that Handle doesn't know, such as other names under
// /api/auth/; those get their error answer from Handle.
bool AccountDemo::IsAccountRoute(const std::string& path) {
    return path.starts_with("/api/auth/") || path.starts_with("/api/user/save-") ||
           path == "/api/user/delete-user-image" || path.starts_with(MEDIA_PREFIX);
}

// Turns an Authorization header into a user id, or nothing if the scheme, the token or its expiry
// doesn't fit. The scheme is matched with exact case and one space. The token is hashed before the
// lookup because the table holds only hashes.
std::optional<std::string> AccountDemo::Authenticate(const std::string& authorization) {
    constexpr std::string_view prefix = "Bearer ";
    if (!authorization.starts_with(prefix) || authorization.size() == prefix.size()) return std::nullopt;
    // Locks for itself and releases on return, so Handle must call this before it takes the same
    // mutex.
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT user_id FROM access_tokens WHERE hash = ?1 AND expires > ?2");
    find.Bind(1, Sha256Hex(authorization.substr(prefix.size()))).Bind(2, Now());
    if (!find.Step()) return std::nullopt;
    return find.TextAt(0);
}

AccountDemo::Answer AccountDemo::Handle(const std::string& method, const std::string& path,
                                        const std::string& authorization, const std::string& body) {
    // Pictures are answered before the token check, so a plain image request without an
    // Authorization header works.
    if (method == "GET" && path.starts_with(MEDIA_PREFIX)) {
        std::lock_guard lock(mutex_);
        return Picture(path);
    }
    const bool bearer = path == "/api/auth/logout" || path == "/api/auth/delete-my-account" ||
                        path.starts_with("/api/user/");
    std::optional<std::string> userId;
    if (bearer) {
        // The lock is released between this check and the one below, so the account can be gone by
        // the time the route runs. Several route methods look the user up again for that reason
        // and answer 401.
        userId = Authenticate(authorization);
        if (!userId) return TextAnswer(401, "Unauthorized");
    }
    // Removing the picture is the one GET among the routes below; the rest take POST. The method
    // is tested before the path is matched, so a GET on an unknown path gets 405 and a POST on it
    // gets 404, provided the token check passed.
    const bool get = path == "/api/user/delete-user-image";
    if (method != (get ? "GET" : "POST")) return JsonAnswer(405, {{"status", 405}, {"error", "method not allowed"}});

    // Held until the answer is built, so a route's several statements and file steps don't
    // interleave with those of another request on this object.
    std::lock_guard lock(mutex_);
    if (path == "/api/user/delete-user-image") return DeleteUserImage(*userId);
    if (path == "/api/auth/register") return Register(body);
    if (path == "/api/auth/login") return Login(body);
    if (path == "/api/auth/refresh") return Refresh(body);
    if (path == "/api/auth/logout") return Logout(*userId, body);
    if (path == "/api/auth/delete-my-account") return DeleteAccount(*userId, body);
    if (path == "/api/user/save-personal-details") return SavePersonalDetails(*userId, body);
    if (path == "/api/user/save-app-data") return SaveAppData(*userId, body);
    if (path == "/api/auth/resend-confirmation-email") {
        // With exceptions switched off, a body that isn't JSON gives a discarded value. Text reads
        // that as empty, so the request ends in the 400 answer below. The other routes parse the
        // same way.
        Json request = Json::parse(body, nullptr, false);
        if (!LooksLikeEmail(Trim(Text(request, "Email")))) return TextAnswer(400, "That is not an e-mail address.");
        return TextAnswer(200, "Accounts here are confirmed when they are made; there is nothing to confirm.");
    }
    if (path == "/api/auth/forgot-password") {
        Json request = Json::parse(body, nullptr, false);
        if (!LooksLikeEmail(Trim(Text(request, "Email")))) return TextAnswer(400, "That is not an e-mail address.");
        // The same answer whether the address has an account or not.
        return TextAnswer(200, "If the address has an account, a reset mail is on its way.");
    }
    return JsonAnswer(404, {{"status", 404}, {"error", "no such route: " + method + " " + path}});
}

// The column order in the SELECT, the indexes and the field order of User have to agree. Column 8,
// app_data, is left out of the list and set afterwards, to keep NULL apart from an empty text.
std::optional<AccountDemo::User> AccountDemo::FindUserById(const std::string& id) {
    Statement find(db_, "SELECT id, email, salt, hash, iterations, display_name, picture, picture_serial, app_data, "
                        "last_login, device_ids FROM users WHERE id = ?1");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    User user{find.TextAt(0), find.TextAt(1), find.BlobAt(2), find.BlobAt(3), find.IntAt(4), find.TextAt(5),
              find.TextAt(6), find.IntAt(7),  std::nullopt,   find.TextAt(9), find.TextAt(10)};
    if (!find.IsNull(8)) user.appData = find.TextAt(8);
    return user;
}

std::optional<AccountDemo::User> AccountDemo::FindUserByEmail(const std::string& email) {
    Statement find(db_, "SELECT id FROM users WHERE email = ?1");
    find.Bind(1, email);
    if (!find.Step()) return std::nullopt;
    return FindUserById(find.TextAt(0));
}

// Derives the hash again with the user's own salt and iteration count. The sizes are compared
// first because CRYPTO_memcmp reads the same length from both sides; its running time doesn't
// depend on where the bytes differ. A failed derivation counts as no match.
bool AccountDemo::PasswordMatches(const User& user, const std::string& password) {
    std::vector<unsigned char> hash = Pbkdf2(password, user.salt, user.iterations);
    return !hash.empty() && hash.size() == user.hash.size() && CRYPTO_memcmp(hash.data(), user.hash.data(), hash.size()) == 0;
}

// Makes a new access and refresh token and stores their hashes; the plain tokens exist only in the
// returned pair. Earlier tokens that haven't expired stay valid, so a user can be signed in on
// several devices.
std::optional<AccountDemo::TokenPair> AccountDemo::IssueTokens(const std::string& userId) {
    auto access = RandomToken();
    auto refresh = RandomToken();
    if (!access || !refresh) return std::nullopt;
    const double now = Now();
    // Clears expired rows of all users, since nothing else removes them by age. The test is the
    // exact opposite of the one at lookup: a token issued at 1000 for 3600 seconds has expires
    // 4600, works at 4599 and is both refused and removable at 4600.
    Statement clean(db_, "DELETE FROM access_tokens WHERE expires <= ?1");
    clean.Bind(1, now).Run();
    Statement cleanRefresh(db_, "DELETE FROM refresh_tokens WHERE expires <= ?1");
    cleanRefresh.Bind(1, now).Run();
    Statement addAccess(db_, "INSERT INTO access_tokens (hash, user_id, expires) VALUES (?1, ?2, ?3)");
    Statement addRefresh(db_, "INSERT INTO refresh_tokens (hash, user_id, expires) VALUES (?1, ?2, ?3)");
    if (!addAccess.Bind(1, Sha256Hex(*access)).Bind(2, userId).Bind(3, now + options_.accessTokenSeconds).Run() ||
        !addRefresh.Bind(1, Sha256Hex(*refresh)).Bind(2, userId).Bind(3, now + options_.refreshTokenSeconds).Run())
        return std::nullopt;
    return TokenPair{*access, *refresh};
}

// The user as the app receives it. The picture address is empty when there is no picture or no
// baseUrl function is set. SavedAppData is sent as a string, not as nested JSON, and null means
// nothing was saved.
std::string AccountDemo::UserJson(const User& user) const {
    Json json = {{"Id", user.id},
                 {"UserName", user.email},
                 {"Email", user.email},
                 {"EmailConfirmed", true},
                 {"ProfileImagePath", user.picture.empty() || !options_.baseUrl
                                          ? std::string()
                                          : options_.baseUrl() + MEDIA_PREFIX + user.id + "/" + user.picture},
                 {"FirstName", ""},
                 {"LastName", ""},
                 {"DisplayName", user.displayName},
                 {"SavedAppData", user.appData ? Json(*user.appData) : Json(nullptr)},
                 {"LastAppLogInDateTime", user.lastLogin.empty() ? Json(nullptr) : Json(user.lastLogin)},
                 {"DeviceIds", user.deviceIds.empty() ? Json(nullptr) : Json(user.deviceIds)}};
    return Dump(json);
}

// Creates an account from UserName, which must be an e-mail address, and Password. It issues no
// tokens: the app has to call Login afterwards.
AccountDemo::Answer AccountDemo::Register(const std::string& body) {
    Json request = Json::parse(body, nullptr, false);
    const std::string email = Trim(Text(request, "UserName"));
    const std::string password = Text(request, "Password");
    auto refuse = [](int status, int kind, const char* message) {
        return JsonAnswer(status, {{"IsSuccess", false}, {"Status", kind}, {"Message", message}, {"User", nullptr}});
    };
    if (!LooksLikeEmail(email)) return refuse(400, RegisterError, "That is not an e-mail address.");
    // Counts bytes, not characters: four two-byte letters already make 8.
    if (password.size() < 8) return refuse(400, RegisterWarning, "The password needs at least 8 characters.");
    if (FindUserByEmail(email)) return refuse(409, RegisterWarning, "An account with this e-mail address already exists.");

    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return refuse(500, RegisterError, "Please try again.");
    std::vector<unsigned char> hash = Pbkdf2(password, salt, options_.passwordIterations);
    const std::string id = Engine::Guid::NewGuid().ToString();
    // The iteration count is stored with each user, so a later change of the option leaves
    // existing passwords working.
    Statement add(db_, "INSERT INTO users (id, email, salt, hash, iterations) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (hash.empty() || !add.Bind(1, id).Bind(2, email).Bind(3, salt).Bind(4, hash).Bind(5, options_.passwordIterations).Run())
        return refuse(500, RegisterError, "Please try again.");
    auto user = FindUserById(id);
    Json answer = {{"IsSuccess", true},
                   {"Status", RegisterSuccess},
                   {"Message", "Your account is ready. You can sign in now."},
                   {"User", Json::parse(UserJson(*user))}};
    return JsonAnswer(200, answer);
}

// Checks the password, issues tokens and records the login time and the device.
AccountDemo::Answer AccountDemo::Login(const std::string& body) {
    Json request = Json::parse(body, nullptr, false);
    const std::string email = Trim(Text(request, "Email"));
    const std::string password = Text(request, "Password");
    const std::string device = Text(request, "DeviceId");
    std::optional<User> user = FindUserByEmail(email);
    // One answer for an unknown address and a wrong password: it tells nobody which addresses
    // have accounts.
    if (!user || !PasswordMatches(*user, password))
        return JsonAnswer(400, {{"Status", WrongEmailOrPassword}, {"Message", "Wrong e-mail address or password."}});
    auto tokens = IssueTokens(user->id);
    if (!tokens) return JsonAnswer(500, {{"Status", WrongEmailOrPassword}, {"Message", "Please try again."}});
    // The device text is cut to 64 bytes and replaces the earlier one. The result isn't tested, so
    // a failed update doesn't stop the login.
    Statement seen(db_, "UPDATE users SET last_login = ?1, device_ids = ?2 WHERE id = ?3");
    seen.Bind(1, IsoUtc(Now())).Bind(2, device.substr(0, 64)).Bind(3, user->id).Run();
    // Read again so that the answer carries the login time and device just written.
    user = FindUserById(user->id);
    Json answer = {{"Status", LoginSuccess},
                   {"Message", "Welcome"},
                   {"JwtToken", {{"AccessToken", tokens->access}, {"RefreshToken", tokens->refresh}, {"UserId", user->id}}},
                   {"User", Json::parse(UserJson(*user))}};
    return JsonAnswer(200, answer);
}

// Trades a refresh token for a new pair. It needs no bearer token, so it still works after the
// access token has expired.
AccountDemo::Answer AccountDemo::Refresh(const std::string& body) {
    Json request = Json::parse(body, nullptr, false);
    const std::string refresh = Text(request, "RefreshToken");
    const std::string claimedUser = Text(request, "UserId");
    if (refresh.empty()) return TextAnswer(400, "No refresh token");
    Statement find(db_, "SELECT user_id FROM refresh_tokens WHERE hash = ?1 AND expires > ?2");
    find.Bind(1, Sha256Hex(refresh)).Bind(2, Now());
    if (!find.Step()) return TextAnswer(401, "The refresh token is not valid");
    const std::string userId = find.TextAt(0);
    // Each refresh token is good for one refresh.
    Statement spend(db_, "DELETE FROM refresh_tokens WHERE hash = ?1");
    spend.Bind(1, Sha256Hex(refresh)).Run();
    // UserId is optional, but if sent it must match the token's owner. The token is already
    // deleted at this point, so a mismatch uses it up as well.
    if (!claimedUser.empty() && claimedUser != userId) return TextAnswer(401, "The refresh token is not valid");
    std::optional<User> user = FindUserById(userId);
    auto tokens = user ? IssueTokens(userId) : std::nullopt;
    if (!tokens) return TextAnswer(500, "Please try again");
    Json answer = {{"JwtToken", {{"AccessToken", tokens->access}, {"RefreshToken", tokens->refresh}, {"UserId", userId}}},
                   {"User", Json::parse(UserJson(*user))}};
    return JsonAnswer(200, answer);
}

// Removes the two tokens named in the body, each only if it belongs to the signed-in user.
// Sessions with other tokens go on, and the answer is 200 whether or not a row matched.
AccountDemo::Answer AccountDemo::Logout(const std::string& userId, const std::string& body) {
    Json request = Json::parse(body, nullptr, false);
    Statement access(db_, "DELETE FROM access_tokens WHERE hash = ?1 AND user_id = ?2");
    access.Bind(1, Sha256Hex(Text(request, "AccessToken"))).Bind(2, userId).Run();
    Statement refresh(db_, "DELETE FROM refresh_tokens WHERE hash = ?1 AND user_id = ?2");
    refresh.Bind(1, Sha256Hex(Text(request, "RefreshToken"))).Bind(2, userId).Run();
    return TextAnswer(200, "Signed out");
}

AccountDemo::Answer AccountDemo::DeleteAccount(const std::string& userId, const std::string& body) {
    Json request = Json::parse(body, nullptr, false);
    std::optional<User> user = FindUserById(userId);
    if (!user) return TextAnswer(401, "Unauthorized");
    const std::string email = Trim(Text(request, "Email"));
    // The bearer token alone isn't enough here: the e-mail and password must be given again.
    // sqlite3_stricmp ignores ASCII case, as the email column does.
    if (sqlite3_stricmp(email.c_str(), user->email.c_str()) != 0 || !PasswordMatches(*user, Text(request, "Password")))
        return TextAnswer(400, "Wrong e-mail address or password.");
    // The cascade removes the user's access and refresh tokens with this row. The picture folder
    // goes only after that succeeded, so a failed delete leaves the account complete; an error in
    // removing the folder is ignored.
    Statement remove(db_, "DELETE FROM users WHERE id = ?1");
    if (!remove.Bind(1, userId).Run()) return TextAnswer(500, "Please try again.");
    std::error_code ec;
    fs::remove_all(folder_ / PICTURES_FOLDER / userId, ec);
    return TextAnswer(200, "Your account and its data are deleted.");
}

fs::path AccountDemo::PictureFile(const std::string& userId, const std::string& name) const {
    return folder_ / PICTURES_FOLDER / userId / name;
}

// Removes the file and clears the name, and also answers 200 if there was no picture.
// picture_serial stays as it is, so the next upload doesn't reuse the deleted name.
AccountDemo::Answer AccountDemo::DeleteUserImage(const std::string& userId) {
    std::optional<User> user = FindUserById(userId);
    if (!user) return TextAnswer(401, "Unauthorized");
    if (!user->picture.empty()) {
        std::error_code ec;
        fs::remove(PictureFile(userId, user->picture), ec);
    }
    Statement clear(db_, "UPDATE users SET picture = '' WHERE id = ?1");
    clear.Bind(1, userId).Run();
    return TextAnswer(200, "");
}

// Saves the nickname and, if ProfileImageBytes is not empty, a new picture. The checks on both
// come before the first write.
AccountDemo::Answer AccountDemo::SavePersonalDetails(const std::string& userId, const std::string& body) {
    Json request = Json::parse(body, nullptr, false);
    std::optional<User> user = FindUserById(userId);
    if (!user) return TextAnswer(401, "Unauthorized");
    if (!request.is_object()) return JsonAnswer(400, {{"Message", "The request is not readable."}});
    std::string name = Trim(Text(request, "DisplayName"));
    if (name.size() > 100) return JsonAnswer(400, {{"Message", "The name is too long."}});
    // Starts with the present file name, so a request without picture bytes keeps the picture.
    std::string picture = user->picture;
    std::string bytesText = Text(request, "ProfileImageBytes");
    if (!bytesText.empty()) {
        auto bytes = FromBase64(bytesText);
        if (!bytes || !IsPng(*bytes)) return JsonAnswer(400, {{"Message", "The picture is not a PNG file."}});
        if (bytes->size() > MAX_PICTURE_BYTES) return JsonAnswer(413, {{"Message", "The picture is too large."}});
        // A new name each time, so that no cache shows the old picture.
        std::string next = std::to_string(user->pictureSerial + 1) + ".png";
        // With pictureSerial 3 and picture "3.png", the bytes go to "4.png.tmp", which is renamed
        // to "4.png"; then "3.png" is removed and the serial becomes 4.
        fs::path file = PictureFile(userId, next);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        fs::path temp = file;
        temp += ".tmp";
        {
            // The inner block closes the stream before the rename. Writing under another name
            // first means a failed write never leaves a partial file under the final name. A
            // folder that couldn't be created shows up here as a failed write.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
            if (!out) return JsonAnswer(500, {{"Message", "The picture could not be stored."}});
        }
        fs::rename(temp, file, ec);
        if (ec) return JsonAnswer(500, {{"Message", "The picture could not be stored."}});
        if (!user->picture.empty()) fs::remove(PictureFile(userId, user->picture), ec);
        picture = next;
        Statement serial(db_, "UPDATE users SET picture_serial = picture_serial + 1 WHERE id = ?1");
        serial.Bind(1, userId).Run();
    }
    Statement save(db_, "UPDATE users SET display_name = ?1, picture = ?2 WHERE id = ?3");
    if (!save.Bind(1, name).Bind(2, picture).Bind(3, userId).Run())
        return JsonAnswer(500, {{"Message", "Please try again."}});
    user = FindUserById(userId);
    Json user_json = Json::parse(UserJson(*user));
    // An empty ProfileImagePath means that this request brought no new picture, not that the user
    // has none.
    return JsonAnswer(200, {{"Message", "Your details are saved."},
                            {"DisplayName", name},
                            {"ProfileImagePath", bytesText.empty() ? std::string() : user_json["ProfileImagePath"].get<std::string>()}});
}

// Stores the app's text without looking into it. The member is looked up directly, so "Data" needs
// its exact case here, and an empty string is accepted and saved while a missing or non-text
// member gets 400.
AccountDemo::Answer AccountDemo::SaveAppData(const std::string& userId, const std::string& body) {
    Json request = Json::parse(body, nullptr, false);
    if (!request.is_object()) return TextAnswer(400, "The request is not readable.");
    auto data = request.find("Data");
    if (data == request.end() || !data->is_string()) return TextAnswer(400, "No app data");
    const std::string& text = data->get_ref<const std::string&>();
    if (text.size() > MAX_APP_DATA_BYTES) return TextAnswer(413, "The app data is too large.");
    Statement save(db_, "UPDATE users SET app_data = ?1 WHERE id = ?2");
    if (!save.Bind(1, text).Bind(2, userId).Run()) return TextAnswer(500, "Please try again.");
    return TextAnswer(200, "Saved");
}

AccountDemo::Answer AccountDemo::Picture(const std::string& path) {
    // "/account-media/<guid>/<n>.png" and nothing else: no other file of the folder is reachable.
    std::string rest = path.substr(std::strlen(MEDIA_PREFIX));
    // For "<guid>/4.png" this gives the id before the slash and the name "4.png". A further slash
    // would end up in the name and fail the digit test below.
    auto slash = rest.find('/');
    if (slash == std::string::npos) return TextAnswer(404, "Not found");
    std::string id = rest.substr(0, slash), name = rest.substr(slash + 1);
    auto guid = Engine::Guid::Parse(id);
    // The first character that isn't a digit must be the dot of the ending: in "12.png" that is
    // index 2, and 6 - 4 = 2. The size test refuses a bare ".png".
    bool plainName = name.size() > 4 && name.ends_with(".png") &&
                     name.find_first_not_of("0123456789") == name.size() - 4;
    // Comparing with ToString accepts only the form in which ids are written, so other spellings
    // of the same GUID get 404.
    if (!guid || guid->ToString() != id || !plainName) return TextAnswer(404, "Not found");
    std::optional<User> user = FindUserById(id);
    // Only the current picture is served: an older name gets 404 even if its file is still on
    // disk.
    if (!user || user->picture != name) return TextAnswer(404, "Not found");
    std::ifstream in(PictureFile(id, name), std::ios::binary);
    if (!in) return TextAnswer(404, "Not found");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {200, std::move(bytes), "image/png"};
}

}  // namespace Orvalis::DemoBackend
