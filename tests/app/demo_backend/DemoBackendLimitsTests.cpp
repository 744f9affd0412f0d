// The demo backend guards the machine it runs on: bounded bodies and headers, slow clients
// dropped, pictures only from inside media/.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "support/PlayerFixture.hpp"

namespace {

namespace fs = std::filesystem;
using Orvalis::DemoBackend::DemoBackend;
using Orvalis::DemoBackend::DemoOptions;

// A raw connection that sends only what it is told, as a slow or hostile client would.
class RawClient {
public:
    // The port and address go into the socket structure in network byte order. A failed connection
    // is only remembered, so callers must check `Connected()` before they send.
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Connected() const { return connected_; }
    // The server may close while a request is still being sent. `MSG_NOSIGNAL` turns that into an
    // error return, where SIGPIPE would end the whole test process; the return value is dropped
    // because the answer and the close are what count.
    void Send(const std::string& text) { (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    // Whether the server has closed the connection (after any answer) within `seconds`.
    bool ClosedWithin(double seconds) {
        // Taken from the steady clock, so a change of the system time can't stretch or cut the
        // wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The time left is worked out anew each round and raised to at least 1 ms: zero would
            // make `poll` spin, and a negative value would make it wait without end. A timeout or
            // an interrupted call goes back to the deadline check.
            if (::poll(&p, 1, static_cast<int>(std::max<long long>(1, left.count()))) <= 0) continue;
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative value an error such as a reset; both count
            // as closed.
            if (n <= 0) return true;
            // An answer may arrive in several pieces, so they are joined until the close.
            answer_.append(buffer, static_cast<std::size_t>(n));
        }
        return false;
    }
    // Filled only while `ClosedWithin` reads, so it is empty until that has been called.
    const std::string& Answer() const { return answer_; }

private:
    // Minus one means no socket, which the destructor skips.
    int fd_ = -1;
    bool connected_ = false;
    std::string answer_;
};

TEST(DemoBackendLimitsTests, SlowClientsAreDroppedAndOthersStillServed) {
    DemoBackend::Limits limits;
    // In seconds, and far below the 2 seconds each slow client is given further down, so a loaded
    // machine has some slack.
    limits.readTimeout = 0.2;
    limits.workers = 4;
    Testing::RunningDemoBackend server(DemoOptions::DefaultRoot(), limits);
    ASSERT_TRUE(server.Ok());
    // More slow clients than workers, each stopping in the middle of its headers.
    std::vector<std::unique_ptr<RawClient>> slow;
    // With 4 workers, 14 connections are 10 more than could be held one per worker.
    for (int i = 0; i < 14; ++i) {
        // Kept behind pointers, so a growing vector moves the pointers and not the objects, whose
        // destructors close the sockets.
        slow.push_back(std::make_unique<RawClient>(server.Port()));
        ASSERT_TRUE(slow.back()->Connected());
        // The last header has no line end and no blank line follows, so the server can't take the
        // request as complete.
        slow.back()->Send("GET /api/messages/get HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Drip: ");
    }
    auto result = server.Client()->Get("/api/messages/get");
    ASSERT_TRUE(result) << "a normal client is served while slow ones wait";
    EXPECT_EQ(result->status, 200);
    // The clients are waited for one after another, each with its own 2 seconds; those already
    // closed return at once.
    for (auto& client : slow) EXPECT_TRUE(client->ClosedWithin(2.0)) << "a quiet client is dropped";
}

TEST(DemoBackendLimitsTests, BodiesAndHeadersAreCapped) {
    Testing::RunningDemoBackend server(DemoOptions::DefaultRoot());
    ASSERT_TRUE(server.Ok());
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    std::string manyHeaders = "GET /api/messages/get HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // 200 short headers: their number is what gets refused, as no single line is long.
    for (int i = 0; i < 200; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
    // The blank line completes the request, so the refusal can't come from headers that were cut
    // off.
    manyHeaders += "\r\n";
    // The 70000-byte case sends the announcement and no body at all, so its 413 has to come from
    // `Content-Length` alone. The spaces around each status keep the search from matching the same
    // digits inside a longer number.
    const Case cases[] = {
        // Announced as 1 GiB: refused on the announcement, nothing buffered.
        {"huge body", "POST /api/messages/get HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1073741824\r\n\r\nxxxx", " 413 "},
        {"body past the cap", "POST /api/messages/get HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 70000\r\n\r\n", " 413 "},
        {"too many headers", manyHeaders, " 431 "},
        {"a fair request", "GET /api/messages/get HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", " 200 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh connection per case, because each one is expected to end with the server closing
        // it.
        RawClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        client.Send(c.request);
        // Comes before `Answer()` is read, as it collects the text. The fair request asks for
        // "Connection: close", so it can pass this check without waiting for an idle connection to
        // end.
        EXPECT_TRUE(client.ClosedWithin(5.0));
        EXPECT_NE(client.Answer().find(c.status), std::string::npos) << client.Answer().substr(0, 200);
    }
}

TEST(DemoBackendLimitsTests, PicturesComeOnlyFromInsideMedia) {
    // A copy of the content whose media/ holds links to files elsewhere in the folder.
    Testing::TempFolder temp;
    fs::path root = temp.Path() / "content";
    fs::copy(DemoOptions::DefaultRoot(), root, fs::copy_options::recursive);
    // A link's relative target starts from the folder the link is in: "../messages.json" in media/
    // is the content folder's messages.json, although the URL looks like an ordinary picture.
    fs::create_symlink("../messages.json", root / "media" / "inbox.png");
    // "up" leads to the content folder itself, so "/media/up/messages.json" gets out of media/
    // without any ".." in the request.
    fs::create_directory_symlink("..", root / "media" / "up");
    // The counterpart: its target is media/slides/initial-1.png, so resolving the link ends inside
    // media/.
    fs::create_symlink("slides/initial-1.png", root / "media" / "inside.png");
    Testing::RunningDemoBackend server(root);
    ASSERT_TRUE(server.Ok());
    for (const char* path : {"/media/inbox.png", "/media/up/messages.json", "/media/up/slidegalleries.json"}) {
        auto result = server.Client()->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        // Both JSON files hold records with an "Id" key, so finding it in the body would mean that
        // the contents leaked in spite of the status.
        EXPECT_EQ(result->body.find("\"Id\""), std::string::npos) << path;
    }
    auto inside = server.Client()->Get("/media/inside.png");
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->status, 200) << "a link that stays inside media/ is a picture";
}

}  // namespace
