#include "support/TestServer.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Testing {

namespace {

// Compares without regard to case, as HTTP header names require. The casts are needed because
// tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Table keys are stored and looked up in this form, so "get" and "GET" name the same route.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    // Other socket families, such as Unix sockets, have no port; -1 matches no real one.
    return -1;
}

// httplib does not hand the connection's socket to handlers; find it by its two ports. The
// client may live in this process too, so the local side must be the server's port.
int FindConnectionSocket(int localPort, int remotePort) {
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty loop and the result -1
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        // Plain files fail here. The listening socket passes, as it has the server's port, but
        // fails the next check because it has no peer.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        if (PortOf(local) == localPort && PortOf(peer) == remotePort) return fd;
    }
    return -1;
}

// Peeks without waiting, so a byte that has arrived stays for httplib to read. Zero means that the
// peer closed its side; an error counts as closed unless it only says that nothing has arrived yet
// or that the call was interrupted.
bool PeerClosed(int fd) {
    char byte;
    ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) return true;
    return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

struct SelfSignedCertificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    SelfSignedCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) throw std::runtime_error("cannot make a test certificate");
        // The field counts from zero, so 2 means version 3, which extensions require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago until a day from now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // Clients match the address against this list, so it names the host used by BaseUrl.
        if (X509_EXTENSION* ext =
                X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Comes last, because the signature covers everything set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

}  // namespace

// --- RecordedRequest ------------------------------------------------------------------------

std::string RecordedRequest::Header(std::string_view name) const {
    for (auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    // A missing header and an empty one both give an empty string; HasHeader tells them apart.
    return {};
}

bool RecordedRequest::HasHeader(std::string_view name) const {
    return std::ranges::any_of(headers, [&](const auto& h) { return SameName(h.first, name); });
}

std::string RecordedRequest::Param(std::string_view name) const {
    auto it = params.find(std::string(name));
    return it == params.end() ? std::string() : it->second;
}

// --- TestServer -----------------------------------------------------------------------------

struct TestServer::Impl {
    Scheme scheme = Scheme::Http;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Lets the constructor stop waiting if the accept loop ends before it was ever seen running.
    std::atomic<bool> listenEnded{false};
    int port = 0;

    // Guards the tables, the requests, the drop count and the stopping flag below, which test and
    // server threads share.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::pair<std::string, std::string>, ServerReply> routes;
    std::map<std::pair<std::string, std::string>, TestServer::Handler> handlers;
    std::vector<RecordedRequest> requests;
    // Counts clients that left during a delay, not connections that the server broke itself
    // through a fault.
    int dropped = 0;
    bool stopping = false;

    void Handle(const httplib::Request& req, httplib::Response& res);
    // Waits out the delay; false when the client left (or the server stops) first.
    bool Delay(const httplib::Request& req, double seconds);
};

TestServer::TestServer(Scheme scheme) : impl_(std::make_unique<Impl>()) {
    impl_->scheme = scheme;
    if (scheme == Scheme::Https) {
        // The SSL context takes its own references to the key and certificate, so this pair may be
        // freed at the end of the block.
        SelfSignedCertificate certificate;
        impl_->server = std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key);
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *impl_->server;
    // One request per connection: no idle keep-alive threads hold up the shutdown.
    server.set_keep_alive_max_count(1);
    auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
    // Every path matches here; the choice by path is made in Handle, so routes can change while
    // the server runs.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    int listening = -1;
    // Called during the bind below, while the local variable is still alive. It is also the way to
    // get hold of the listening socket, whose backlog is raised afterwards.
    server.set_socket_options([&listening](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    // The system picks a free port, so several servers and test processes can run side by side.
    impl_->port = server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("the test server cannot bind to 127.0.0.1");
    // httplib listens with a backlog of 5; a burst of parallel requests would overflow it and
    // wait a second for the SYN to be sent again.
    if (listening >= 0) ::listen(listening, 128);
    impl_->thread = std::thread([impl = impl_.get()] {
        impl->server->listen_after_bind();
        impl->listenEnded = true;
    });
    // httplib's stop() is a no-op until the accept loop runs, so a server stopped before that
    // would never end: wait for it to start.
    while (!server.is_running() && !impl_->listenEnded) std::this_thread::yield();
}

TestServer::~TestServer() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set before the server is stopped, so that requests in a delay give up at once. Otherwise
        // the join below could last as long as the longest delay.
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int TestServer::Port() const { return impl_->port; }

std::string TestServer::BaseUrl() const {
    return std::string(impl_->scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

// Replaces the whole reply, including a delay or fault set earlier for the same route. A handler
// for that route stays and takes precedence in Handle.
void TestServer::Set(std::string method, std::string path, ServerReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{Upper(std::move(method)), std::move(path)}] = std::move(reply);
}

void TestServer::SetText(std::string method, std::string path, std::string body, int status) {
    ServerReply reply;
    reply.status = status;
    reply.body = std::move(body);
    Set(std::move(method), std::move(path), std::move(reply));
}

void TestServer::SetJson(std::string method, std::string path, std::string body, int status) {
    ServerReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "application/json";
    Set(std::move(method), std::move(path), std::move(reply));
}

void TestServer::SetBytes(std::string method, std::string path, std::vector<unsigned char> body,
                          std::string contentType, int status) {
    ServerReply reply;
    reply.status = status;
    reply.body.assign(body.begin(), body.end());
    reply.contentType = std::move(contentType);
    Set(std::move(method), std::move(path), std::move(reply));
}

void TestServer::SetStatus(const std::string& method, const std::string& path, int status) {
    std::lock_guard lock(impl_->mutex);
    // Creates the route with an otherwise default reply if there is none yet; SetDelay and
    // SetFault do the same.
    impl_->routes[{Upper(method), path}].status = status;
}

void TestServer::SetDelay(const std::string& method, const std::string& path, double seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{Upper(method), path}].delaySeconds = seconds;
}

void TestServer::SetFault(const std::string& method, const std::string& path, ServerFault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{Upper(method), path}].fault = fault;
}

void TestServer::Remove(const std::string& method, const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.erase({Upper(method), path});
    impl_->handlers.erase({Upper(method), path});
}

void TestServer::SetHandler(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    std::pair<std::string, std::string> key{Upper(std::move(method)), std::move(path)};
    // Erased before the key is moved from in the next line.
    impl_->routes.erase(key);
    impl_->handlers[std::move(key)] = std::move(handler);
}

std::vector<RecordedRequest> TestServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

// The path must match exactly and has no query in it; "/a?x=1" is found as "/a".
std::vector<RecordedRequest> TestServer::RequestsTo(std::string_view method, std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> out;
    for (auto& r : impl_->requests)
        if (SameName(r.method, method) && r.path == path) out.push_back(r);
    return out;
}

int TestServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->requests.size());
}

std::optional<RecordedRequest> TestServer::LastRequest() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->requests.empty()) return std::nullopt;
    return impl_->requests.back();
}

// Leaves the count of dropped connections as it is.
void TestServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

int TestServer::DroppedConnections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->dropped;
}

// Returns true at once if the count was reached earlier, since it is never reset. The mutex is
// released while waiting, which lets Delay raise the count.
bool TestServer::WaitForDroppedConnections(int count, double seconds) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [&] { return impl_->dropped >= count; });
}

bool TestServer::Impl::Delay(const httplib::Request& req, double seconds) {
    // If the socket isn't found, the delay still runs to its end but a client that leaves goes
    // unnoticed.
    const int fd = FindConnectionSocket(req.local_port, req.remote_port);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::unique_lock lock(mutex);
    while (!stopping && std::chrono::steady_clock::now() < until) {
        if (fd >= 0 && PeerClosed(fd)) {
            ++dropped;
            changed.notify_all();
            return false;
        }
        // Nothing signals that a client has left, so the socket is looked at about every 5 ms. A
        // notification only makes the loop check sooner.
        changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    return !stopping;
}

void TestServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record;
    record.method = req.method;
    record.path = req.path;
    // Kept as it was sent: "/a?x=1&y=2" gives "x=1&y=2", while params holds the separate values.
    if (auto q = req.target.find('?'); q != std::string::npos) record.query = req.target.substr(q + 1);
    for (auto& [key, value] : req.params) record.params.emplace(key, value);
    for (auto& [key, value] : req.headers) record.headers.emplace_back(key, value);
    record.body = req.body;

    std::optional<ServerReply> reply;
    TestServer::Handler handler;
    // A copy for the handler, because the record itself is moved into the list.
    RecordedRequest seen = record;
    {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(record));
        auto it = routes.find({Upper(req.method), req.path});
        // Copied under the lock, so a later Set doesn't alter an answer already under way.
        if (it != routes.end()) reply = it->second;
        if (auto h = handlers.find({Upper(req.method), req.path}); h != handlers.end()) handler = h->second;
    }
    // Runs without the lock, so a handler may call the server's own methods, which lock the same
    // mutex. Handlers for parallel requests can therefore run at the same time.
    if (handler) reply = handler(seen);
    changed.notify_all();

    // The request was recorded above, so tests can also see calls to routes that were never set.
    if (!reply) {
        res.status = 404;
        res.set_content("Not Found", "text/plain");
        return;
    }
    if (reply->delaySeconds > 0 && !Delay(req, reply->delaySeconds)) {
        res.status = 500;  // nobody is left to read it
        return;
    }

    res.status = reply->status;
    for (auto& [key, value] : reply->headers) res.set_header(key, value);
    switch (reply->fault) {
        case ServerFault::None: res.set_content(reply->body, reply->contentType); break;
        case ServerFault::CloseConnection: {
            int fd = FindConnectionSocket(req.local_port, req.remote_port);
            // Shut down but not closed: httplib still owns the descriptor and closes it later.
            if (fd >= 0) shutdown(fd, SHUT_RDWR);
            break;
        }
        case ServerFault::CutBody: {
            // Shared with the content provider, which runs after this function has returned. For
            // "abcd" the reply announces 4 bytes, sends 2 and breaks off; an empty body becomes
            // "xx", so there is something to cut.
            auto body = std::make_shared<std::string>(reply->body.empty() ? std::string("xx") : reply->body);
            res.set_content_provider(body->size(), reply->contentType,
                                     [body](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(body->data(), body->size() / 2);
                                         return false;
                                     });
            break;
        }
        case ServerFault::MalformedBody: {
            // Unlike CutBody, the transfer itself succeeds and only the content is broken: {"a":1}
            // has 7 characters and arrives as {"a. A body of one character or none leaves nothing,
            // so a lone brace is sent.
            std::string half = reply->body.substr(0, reply->body.size() / 2);
            res.set_content(half.empty() ? std::string("{") : half, reply->contentType);
            break;
        }
    }
}

}  // namespace Testing
