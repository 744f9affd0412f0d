/*
 * Carries requests over libcurl, with one engine for each player. Start turns a transfer record
 * into an easy handle on the engine's multi handle; each frame Pump ends transfers that ran out of
 * time, lets libcurl move data through the callbacks, and has Collect pass the ended ones to
 * Finish. Finish follows a redirect, settles the result, or sends a picture to a worker. libcurl
 * holds raw pointers into the record, so active_ keeps it alive until Detach has removed the
 * handle. Awaiters poll the done flag, so it is set after the result and error are in place.
 */
#include "engine/net/WebTransfers.hpp"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <strings.h>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/image/Texture2D.hpp"

namespace Engine {

namespace {

// Time a frame may spend waiting for socket activity while transfers are in flight, so that a
// loopback answer arrives within a frame or two without holding the frame up for long.
constexpr int FRAME_WAIT_MILLISECONDS = 5;
// The 32nd redirect of a request is still followed and the 33rd is refused.
constexpr long MAX_REDIRECTS = 32;

// Engines are held by pointer because transfers keep the address of theirs, which must not change
// when the vector grows.
std::vector<std::unique_ptr<WebTransfers>>& Engines() {
    static std::vector<std::unique_ptr<WebTransfers>> engines;
    return engines;
}

// libcurl's global setup has to run before other libcurl calls, and once is enough for all engines
// of the process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes the line ending off header lines as well as blanks. Text of nothing but blanks gives an
// empty string.
std::string Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// Writes the high half of each byte first: 175 is 10 and 15, so "af".
std::string Hex(const unsigned char* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Given no buffer, OpenSSL allocates the line itself, so it has to be freed with OPENSSL_free,
// which accepts null.
std::string NameLine(X509_NAME* name) {
    if (!name) return {};
    char* line = X509_NAME_oneline(name, nullptr, 0);
    std::string out = line ? line : "";
    OPENSSL_free(line);
    return out;
}

// A header beyond what the transport takes in. This libcurl reports it as running out of
// memory (it refuses to grow its header buffer); later ones have a code of their own.
bool IsOversizedHeader(CURLcode code, const detail::WebTransfer& t) {
#if LIBCURL_VERSION_NUM >= 0x080600
    if (code == CURLE_TOO_LARGE) return true;
#endif
    // Body bytes arrive after the headers, so once there are some, running out of memory is taken
    // at its word.
    return code == CURLE_OUT_OF_MEMORY && t.bytes.empty();
}

// Groups libcurl's codes into short texts; Finish adds the detail in brackets. A write error
// caused by our own callbacks does not get this far, because Finish looks at the refusal first.
const char* TransportErrorText(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve destination host";
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return "Unable to complete SSL connection";
        case CURLE_GOT_NOTHING: return "Received no data in response";
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR: return "Failed to receive data";
        case CURLE_SEND_ERROR: return "Failed to send data";
        case CURLE_URL_MALFORMAT: return "Malformed URL";
        case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported protocol";
        case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
        case CURLE_OUT_OF_MEMORY: return "Out of memory";
        default: return "Unknown error";
    }
}

// The reason phrase of a status code, for a status line that came without one (HTTP/2).
const char* ReasonPhrase(long code) {
    switch (code) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 422: return "Unprocessable Entity";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

// Gives the shortest text that reads back as the same number: 30.0 becomes "30" and 2.5 becomes
// "2.5", where std::to_string would write "30.000000".
std::string FormatSeconds(double seconds) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(seconds);
}

// Bytes moved either way so far (headers included), for the stall check.
curl_off_t Moved(detail::WebTransfer& t) {
    // The counters stay 0 without a handle. libcurl counts afresh for each hop, so redirectBytes
    // adds what earlier hops moved and the total does not fall back after a redirect.
    curl_off_t up = 0, down = 0;
    long headers = 0;
    if (t.easy) {
        curl_easy_getinfo(t.easy, CURLINFO_SIZE_UPLOAD_T, &up);
        curl_easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
        curl_easy_getinfo(t.easy, CURLINFO_HEADER_SIZE, &headers);
    }
    return up + down + headers + t.redirectBytes;
}

// Scheme, host and port of an address (the port filled in from the scheme); empty when it
// does not parse.
std::string Origin(const std::string& url) {
    std::string origin;
    CURLU* parsed = curl_url();
    if (!parsed) return origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        // The first failure skips the remaining calls and leaves their pointers null, which
        // curl_free accepts. CURLU_DEFAULT_PORT supplies 443 for an https address without a port,
        // so it equals the same address with 443 written out.
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = Lower(scheme) + "://" + Lower(host) + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

// --- libcurl callbacks ----------------------------------------------------------------------

std::string TooLarge(std::size_t limit) {
    return "Answer too large (more than " + std::to_string(limit) + " bytes)";
}

// libcurl calls this from curl_multi_perform with each piece of the body, on the thread that
// pumps.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<detail::WebTransfer*>(user);
    const size_t total = size * count;
    // The comparison is against the room left, which avoids an overflowing sum; std::min keeps the
    // unsigned subtraction from wrapping. With a limit of 100 and 90 bytes held, the room is 10: a
    // piece of 10 is taken and one of 11 refused.
    if (total > transfer->limits.maxBodyBytes - std::min(transfer->limits.maxBodyBytes, transfer->bytes.size())) {
        // Returning short of `total` makes the transfer end with a write error.
        transfer->refusal = TooLarge(transfer->limits.maxBodyBytes);
        return 0;
    }
    transfer->bytes.insert(transfer->bytes.end(), data, data + total);
    return total;
}

// Gets one header line at a time. Returning anything but the full size makes libcurl end the
// transfer.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<detail::WebTransfer*>(user);
    const size_t total = size * count;
    std::string_view line(data, total);
    if (line.starts_with("HTTP/")) {
        // A new response begins (after a redirect or an interim answer): forget the last one.
        transfer->statusLine = Trim(line);
        transfer->responseHeaders.clear();
        return total;
    }
    auto colon = line.find(':');
    // The blank line that closes the headers has no colon and is passed over, as is any line that
    // is not a header.
    if (colon == std::string_view::npos) return total;
    std::string name = Lower(Trim(line.substr(0, colon)));
    std::string value = Trim(line.substr(colon + 1));
    if (name == "content-length") {
        // An announced body past the limit is refused before any of it arrives.
        unsigned long long length = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The length counts just when the whole value is a number that fits. Otherwise nothing is
        // refused here, and WriteBody still holds the body to the limit as it arrives.
        if (ec == std::errc() && end == value.data() + value.size() && length > transfer->limits.maxBodyBytes) {
            transfer->refusal = TooLarge(transfer->limits.maxBodyBytes);
            return 0;
        }
    }
    auto [it, inserted] = transfer->responseHeaders.emplace(name, value);
    // Two headers of one name with values "a" and "b" are kept as "a, b".
    if (!inserted) it->second += ", " + value;
    return total;
}

// Reserves one slot, once a process, in which an SSL_CTX can carry a pointer of ours. PrepareSsl
// fills it and VerifyCertificate reads it.
int SslExIndex() {
    static int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Runs for every certificate of the chain after OpenSSL's own verdict. It never turns a
// refusal into an acceptance; for the server's own certificate it may add one.
int VerifyCertificate(int preverifyOk, X509_STORE_CTX* store) {
    if (!preverifyOk) return 0;
    // Depth 0 is the server's own certificate; those above it in the chain keep OpenSSL's verdict.
    if (X509_STORE_CTX_get_error_depth(store) != 0) return preverifyOk;
    // The callback has no user pointer, so the transfer is found by going from the store to its
    // connection and from there to the context. Without a connection the requested check could not
    // be looked up, and the certificate is refused.
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    if (!ssl) return 0;
    auto* transfer = static_cast<detail::WebTransfer*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), SslExIndex()));
    if (!transfer || !transfer->certificateCheck) return preverifyOk;

    CertInfo info;
    X509* cert = X509_STORE_CTX_get_current_cert(store);
    if (!cert) return 0;
    info.subject = NameLine(X509_get_subject_name(cert));
    info.issuer = NameLine(X509_get_issuer_name(cert));
    info.host = transfer->host;
    // With a null pointer passed in, i2d_X509 allocates the buffer, which is ours to free. On
    // failure the length is not positive and info.der stays empty for the check to see.
    unsigned char* der = nullptr;
    int derLength = i2d_X509(cert, &der);
    if (derLength > 0) {
        info.der.assign(der, der + derLength);
        OPENSSL_free(der);
    }
    unsigned char* spki = nullptr;
    // Hashes the public key with its algorithm identifier, not the whole certificate, so the value
    // stays the same when a certificate is renewed with the same key. It stays empty if encoding
    // or hashing fails.
    int spkiLength = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &spki);
    if (spkiLength > 0) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        if (EVP_Digest(spki, static_cast<size_t>(spkiLength), digest, &digestLength, EVP_sha256(), nullptr))
            info.publicKeySha256 = Hex(digest, digestLength);
        OPENSSL_free(spki);
    }

    bool accepted = false;
    // An exception must not travel through the C code of OpenSSL and libcurl that called us, so a
    // check that throws counts as a refusal.
    try {
        accepted = transfer->certificateCheck(info);
    } catch (...) {
        accepted = false;
    }
    // To libcurl this looks like any failed verification; the mark lets Finish name the real
    // reason.
    if (!accepted) transfer->certificateRefused = true;
    return accepted ? 1 : 0;
}

// libcurl calls this with the new SSL context before the handshake starts, and user is the
// transfer given as CURLOPT_SSL_CTX_DATA.
CURLcode PrepareSsl(CURL* /*easy*/, void* sslCtx, void* user) {
    auto* ctx = static_cast<SSL_CTX*>(sslCtx);
    SSL_CTX_set_ex_data(ctx, SslExIndex(), user);
    // Peer verification stays required; only the callback that sees each verdict is ours.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, VerifyCertificate);
    return CURLE_OK;
}

}  // namespace

// --- WebTransfer ----------------------------------------------------------------------------

namespace detail {

WebTransfer::~WebTransfer() { ReleaseHandles(); }

// The handle goes before the header list, since libcurl uses the list without copying it. Clearing
// both pointers allows repeated calls, as happens when the destructor runs after Detach.
void WebTransfer::ReleaseHandles() {
    if (easy) {
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
    if (headerList) {
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
}

}  // namespace detail

// --- WebTransfers ---------------------------------------------------------------------------

WebTransfers* WebTransfers::ForCurrentPlayer() {
    auto& engines = Engines();
    // Engines of players that have gone end their transfers now.
    std::erase_if(engines, [](const std::unique_ptr<WebTransfers>& e) { return !e->PlayerAlive(); });
    Player* player = Player::Current();
    // Engines of past players have been cleared by now even when no player is running.
    if (!player) return nullptr;
    for (auto& engine : engines)
        if (engine->BelongsTo(player)) return engine.get();
    engines.push_back(std::make_unique<WebTransfers>(*player));
    return engines.back().get();
}

WebTransfers::WebTransfers(Player& player) : player_(&player), playerLife_(player.SceneRoot()->LifeToken()) {
    GlobalInit();
    // Has to come after GlobalInit.
    multi_ = curl_multi_init();
    hook_ = player.AddFrameHook(FramePhase::Early, [this] { Pump(); });
    // The first function says whether a transfer on the active list asked to finish before the
    // quit; the second keeps the transfers moving meanwhile. A picture being decoded has left that
    // list and does not hold up the quit.
    quitDrain_ = player.AddQuitDrain(
        [this] {
            return std::any_of(active_.begin(), active_.end(),
                               [](const std::shared_ptr<detail::WebTransfer>& t) { return t->finishBeforeQuit; });
        },
        [this] { Pump(); });
}

WebTransfers::~WebTransfers() {
    // Works on a copy, because Cancel removes each transfer from active_.
    auto transfers = active_;
    for (auto& transfer : transfers) Cancel(*transfer, "Request aborted");
    // The player may be gone before its engine, and then player_ must not be touched. The multi
    // handle is cleaned up last, after its easy handles have been taken off.
    if (PlayerAlive()) {
        player_->RemoveFrameHook(hook_);
        player_->RemoveQuitDrain(quitDrain_);
    }
    if (multi_) curl_multi_cleanup(multi_);
}

// The address alone is not enough: a new player could be allocated where a dead one was.
bool WebTransfers::BelongsTo(const Player* player) const { return player_ == player && PlayerAlive(); }

// Marks the transfer started first, which freezes the request's setters. Failures on the way in
// end it at once, so an awaiter finds it done and does not suspend.
void WebTransfers::Start(const std::shared_ptr<detail::WebTransfer>& transfer) {
    transfer->started = true;
    transfer->startTime = player_->RealtimeSinceStartup();
    transfer->windowStart = transfer->startTime;
    if (!transfer->setupError.empty()) {
        transfer->result = WebRequestResult::ConnectionError;
        transfer->error = transfer->setupError;
        transfer->done = true;
        return;
    }
    // The tests run in this order, and a failure in any of them leaves the transfer off active_
    // with no engine set. An error text already written by Configure is kept.
    if (!multi_ || !Configure(*transfer) || curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
        transfer->ReleaseHandles();
        transfer->result = WebRequestResult::ConnectionError;
        if (transfer->error.empty()) transfer->error = "Unable to start the request";
        transfer->done = true;
        return;
    }
    // From here a set engine means the transfer is on active_ and on the multi handle; Detach
    // undoes all three together.
    transfer->engine = this;
    active_.push_back(transfer);
}

bool WebTransfers::Configure(detail::WebTransfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // Collect gets the record back from the handle through this pointer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Only web addresses: an address from an answer must never read a local file.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one by one, so that each can be judged (FollowRedirect).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    if (t.limits.connectTimeout > 0)
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(t.limits.connectTimeout * 1000)));
    // The machine's own addresses are never reached through a proxy.
    static const std::string noProxy = [] {
        // Read once a process, with the lower-case variable first. Setting CURLOPT_NOPROXY
        // overrides the environment, so the user's list has to be carried over: "a,b" becomes
        // "a,b," followed by the loopback names.
        const char* env = std::getenv("no_proxy");
        if (!env || !*env) env = std::getenv("NO_PROXY");
        std::string list = env && *env ? std::string(env) + "," : std::string();
        return list + "localhost,127.0.0.1,::1";
    }();
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host being reached.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

    switch (t.method) {
        case HttpMethod::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
        case HttpMethod::Post: curl_easy_setopt(e, CURLOPT_POST, 1L); break;
        // CURLOPT_CUSTOMREQUEST changes just the word in the request line; whether a body is sent
        // depends on the post fields set below.
        case HttpMethod::Put: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case HttpMethod::Delete: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    // POST and PUT go out with a body even when it is empty, so the server sees a length of 0.
    const bool sendsBody = t.method == HttpMethod::Post || t.method == HttpMethod::Put ||
                           (t.method == HttpMethod::Delete && t.hasBody);
    if (sendsBody) {
        static const char empty = 0;
        // An explicit size keeps zero bytes in the body, where libcurl would otherwise stop at the
        // first one.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        // libcurl does not copy the body, so the vector must stay unchanged until the handle is
        // released. An empty vector may have a null pointer, which would make libcurl ask a read
        // callback for the data; the static byte prevents that.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.empty() ? &empty : reinterpret_cast<const char*>(t.body.data()));
    }

    for (auto& [name, value] : t.headers) {
        // libcurl takes "Name:" as an order to leave a header out and "Name;" as a header with an
        // empty value, so a header "X-Note" set to nothing is passed as "X-Note;".
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // The body goes out at once; no "Expect: 100-continue" round trip.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    // A body without a type of ours goes without one: no form type made up by the transport
    // (a presigned storage address may sign every header the request carries).
    const bool typed = std::any_of(t.headers.begin(), t.headers.end(), [](const auto& header) {
        return strcasecmp(header.first.c_str(), "Content-Type") == 0;
    });
    if (sendsBody && !typed) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    if (t.certificateCheck) {
        if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, PrepareSsl) != CURLE_OK) {
            // Without the hook the extra check could not run: refuse rather than skip it.
            t.error = "Unable to complete SSL connection (certificate check not supported by the TLS library)";
            return false;
        }
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
        // The host is taken once, here. It stays right across redirects, because FollowRedirect
        // refuses any other host.
        if (CURLU* parsed = curl_url()) {
            char* host = nullptr;
            if (curl_url_set(parsed, CURLUPART_URL, t.url.c_str(), 0) == CURLUE_OK &&
                curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
                t.host = host;
                curl_free(host);
            }
            curl_url_cleanup(parsed);
        }
        // The check must see this connection's own handshake, not a reused or resumed one.
        curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        // Closes the connection after use, so the next hop of a redirect makes its own handshake
        // and runs the check again.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    return true;
}

// The handle must leave the multi handle before it is freed. Erasing the entry can drop the last
// reference to the record, so callers that go on using it hold one of their own.
void WebTransfers::Detach(detail::WebTransfer& transfer) {
    if (transfer.easy && multi_) curl_multi_remove_handle(multi_, transfer.easy);
    transfer.ReleaseHandles();
    transfer.engine = nullptr;
    std::erase_if(active_, [&](const std::shared_ptr<detail::WebTransfer>& t) { return t.get() == &transfer; });
}

void WebTransfers::Cancel(detail::WebTransfer& transfer, std::string error) {
    // A transfer that has already ended keeps its result and error.
    if (transfer.done) return;
    auto keep = std::find_if(active_.begin(), active_.end(),
                             [&](const std::shared_ptr<detail::WebTransfer>& t) { return t.get() == &transfer; });
    // Keeps the record alive past Detach, as the lines after it still write to it.
    std::shared_ptr<detail::WebTransfer> hold = keep != active_.end() ? *keep : nullptr;
    Detach(transfer);
    transfer.result = WebRequestResult::ConnectionError;
    transfer.error = std::move(error);
    transfer.done = true;
}

void WebTransfers::Pump() {
    if (active_.empty()) return;
    const double now = player_->RealtimeSinceStartup();
    // A copy, because Cancel shortens active_ during the loop.
    auto snapshot = active_;
    for (auto& transfer : snapshot) {
        if (transfer->timeout > 0 && now - transfer->startTime >= transfer->timeout) {
            Cancel(*transfer, "Request timeout");
            continue;
        }
        const TransferLimits& limits = transfer->limits;
        // The stall check works in back-to-back windows of lowSpeedTime seconds and judges each at
        // its end. With the default 30 s and 1 byte a second, a window needs 30 bytes. If 100
        // bytes come in the first second and then nothing, the window ending at 30 s passes and
        // the one ending at 60 s cancels.
        if (limits.lowSpeedTime <= 0 || now - transfer->windowStart < limits.lowSpeedTime) continue;
        curl_off_t moved = Moved(*transfer);
        if (static_cast<double>(moved - transfer->windowBytes) < static_cast<double>(limits.lowSpeedBytes) * limits.lowSpeedTime) {
            Cancel(*transfer, "Request timeout (less than " + std::to_string(limits.lowSpeedBytes) + " bytes a second for " +
                                  FormatSeconds(limits.lowSpeedTime) + " s)");
            continue;
        }
        transfer->windowStart = now;
        transfer->windowBytes = moved;
    }
    if (active_.empty()) return;

    using Clock = std::chrono::steady_clock;
    // Measured on the real clock, since the player's may be virtual and need not advance during
    // this loop.
    const auto deadline = Clock::now() + std::chrono::milliseconds(FRAME_WAIT_MILLISECONDS);
    int running = 0;
    curl_multi_perform(multi_, &running);
    Collect();
    // Goes on while transfers are running and whole milliseconds are left; poll returns early when
    // a socket has something to do. A redirect that Collect has just put back may not be in the
    // count yet, and then it moves on in the next frame.
    while (running > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(left), nullptr);
        curl_multi_perform(multi_, &running);
        Collect();
    }
}

// True means the transfer is under way again and must not be ended. False with a refusal set makes
// Finish fail it; false without one lets Finish judge the answer as it stands, so a 304 with no
// address to go to ends as Success.
bool WebTransfers::FollowRedirect(detail::WebTransfer& t) {
    if (t.responseCode < 300 || t.responseCode > 399) return false;
    char* location = nullptr;
    // libcurl gives the absolute address, with a relative Location already resolved. The string
    // belongs to the handle, so it is copied before the handle is used again.
    if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
    std::string target = location;
    // A redirect sends the request again: a body (a token, the user's data) is sent once, to
    // the address it was made for, and our headers never go to another host.
    if (t.method != HttpMethod::Get) {
        t.refusal = std::string("Redirect refused (a ") + MethodName(t.method) + " request is not sent again)";
        return false;
    }
    // An address that does not parse has an empty origin and is refused outright, so two such
    // addresses cannot pass as equal. Going from http to https on the same host is refused as
    // well, as the scheme differs.
    if (Origin(target).empty() || Origin(target) != Origin(t.url)) {
        t.refusal = "Redirect refused (to another scheme, host or port: " + Origin(target) + ")";
        return false;
    }
    if (++t.redirects > MAX_REDIRECTS) {
        t.refusal = "Redirect limit exceeded";
        return false;
    }
    // Has to be read before the handle starts over and its counters with it. Moved already
    // includes the earlier hops, so the sum replaces redirectBytes: 500 bytes in the first hop and
    // 300 in the second leave 800.
    curl_off_t moved = Moved(t);
    // A finished handle starts again when it is removed and added back; its options stay, so just
    // the address is set anew.
    curl_multi_remove_handle(multi_, t.easy);
    t.redirectBytes = moved;
    t.url = std::move(target);
    // Drops what the redirect answer left behind, so that its body does not end up in front of the
    // real one.
    t.bytes.clear();
    t.responseHeaders.clear();
    t.statusLine.clear();
    t.errorBuffer[0] = 0;
    curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    if (curl_multi_add_handle(multi_, t.easy) != CURLM_OK) {
        t.refusal = "Unable to follow the redirect";
        return false;
    }
    return true;
}

void WebTransfers::Collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        detail::WebTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is passed by value because the message is no longer valid once Finish takes
        // the handle off the multi handle.
        if (transfer) Finish(*transfer, message->data.result);
    }
}

void WebTransfers::Finish(detail::WebTransfer& t, CURLcode code) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const std::shared_ptr<detail::WebTransfer>& a) { return a.get() == &t; });
    // A transfer no longer on the list has been ended already.
    if (it == active_.end()) return;
    std::shared_ptr<detail::WebTransfer> hold = *it;
    // Read while the handle still exists; Detach frees it below. It stays 0 when no status line
    // came.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.responseCode);
    if (code == CURLE_OK && t.refusal.empty() && FollowRedirect(t)) return;
    Detach(t);

    // Refusals come first: one from a callback shows up as a mere write error, and a refused
    // redirect comes with CURLE_OK. The partial body is dropped.
    if (!t.refusal.empty()) {
        t.result = WebRequestResult::ConnectionError;
        t.error = t.refusal;
        t.bytes.clear();
    } else if (code != CURLE_OK && IsOversizedHeader(code, t)) {
        t.result = WebRequestResult::ConnectionError;
        t.error = "Answer too large (an oversized header)";
    } else if (code != CURLE_OK) {
        t.result = WebRequestResult::ConnectionError;
        // The error buffer is part of the record and outlives the handle. libcurl's general text
        // for the code is used when it is empty.
        std::string detail = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code);
        if (t.certificateRefused) detail = "the certificate check refused the server's certificate";
        t.error = std::string(TransportErrorText(code)) + " (" + detail + ")";
    } else if (t.responseCode >= 400) {
        t.result = WebRequestResult::ProtocolError;
        std::string line = t.statusLine;
        // A reason is there when a second space follows the code. "HTTP/1.1 404 Not Found" has
        // spaces at 8 and 12 and is used as it is; "HTTP/2 404" has just the one at 6 and gets "
        // Not Found" added. The body of such an answer is kept for the caller.
        auto firstSpace = line.find(' ');
        bool hasReason = firstSpace != std::string::npos && line.find(' ', firstSpace + 1) != std::string::npos;
        if (line.empty()) line = "HTTP/1.1 " + std::to_string(t.responseCode);
        if (!hasReason && *ReasonPhrase(t.responseCode)) line += std::string(" ") + ReasonPhrase(t.responseCode);
        t.error = line;
    } else if (t.downloadTexture) {
        DecodeTexture(std::move(hold));
        // Returns without setting done, so the awaiter keeps waiting until the decode callback
        // ends the request.
        return;
    } else {
        t.result = WebRequestResult::Success;
    }
    t.done = true;
}

// By now the transfer is off active_ and has no engine, so the timeouts in Pump no longer apply to
// it. The shared pointer captured by the worker and the callbacks keeps the record alive even if
// the request is destroyed meanwhile.
void WebTransfers::DecodeTexture(std::shared_ptr<detail::WebTransfer> transfer) {
    // A large JPEG takes tens of milliseconds to decode, more than a frame: the picture is
    // decoded on a worker, and the request ends on the main thread once it is there.
    struct Decoded {
        std::shared_ptr<Texture2D> texture;
        std::string error;
    };
    auto fail = [](detail::WebTransfer& t, const std::string& reason) {
        t.result = WebRequestResult::DataProcessingError;
        t.error = "Data processing error, see download handler error";
        t.handlerError = "Failed to decode the picture" + (reason.empty() ? "" : ": " + reason);
        t.done = true;
    };
    // The callbacks hold the counter itself and not the engine, so they can still count down after
    // the engine has gone.
    std::shared_ptr<int> decoding = decoding_;
    ++*decoding;
    // The worker reads the bytes without a lock. That holds because the transfer is finished and
    // an abort in the meantime writes just the result, error and done fields.
    Task<Decoded> work = player_->RunOnWorker([transfer] {
        Decoded decoded;
        decoded.texture = Texture2D::Decode(transfer->bytes, &decoded.error);
        return decoded;
    });
    work.Then(
        [transfer, decoding, fail](const Decoded& decoded) {
            --*decoding;
            if (transfer->done) return;  // aborted while the picture was decoded
            if (!decoded.texture) {
                fail(*transfer, decoded.error);
                return;
            }
            transfer->texture = decoded.texture;
            transfer->result = WebRequestResult::Success;
            transfer->done = true;
        },
        [transfer, decoding, fail](std::exception_ptr) {
            // Runs when the decoding threw. The counter goes down on this path too, and the error
            // text carries no reason.
            --*decoding;
            if (!transfer->done) fail(*transfer, "");
        });
}

}  // namespace Engine
