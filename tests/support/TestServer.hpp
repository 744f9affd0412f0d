#pragma once
// A loopback HTTP server for tests: bound to 127.0.0.1 on a free port, started by its
// constructor on its own thread and stopped by its destructor. It answers each method and path
// with a canned reply, records every request it receives, and injects faults on demand.
//
//   Testing::TestServer server;
//   server.SetJson("GET", "/api/items", R"([{"Id":1}])");
//   ... WebRequest::Get(server.Url("/api/items")) ...
//   EXPECT_EQ(server.Requests().at(0).Param("page"), "2");
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

enum class ServerFault {
    None,
    CloseConnection,  // the connection is closed without an answer
    CutBody,          // headers announce the whole body; half of it is sent, then the connection closes
    MalformedBody,    // half of the body is sent as if it were all of it (broken JSON, a corrupt picture)
};

struct ServerReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    double delaySeconds = 0;  // real time before the answer; ends early when the client leaves
    ServerFault fault = ServerFault::None;
};

struct RecordedRequest {
    std::string method;
    std::string path;   // decoded, without the query
    std::string query;  // raw text after "?", empty when there is none
    std::multimap<std::string, std::string> params;  // decoded query arguments
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // First value of a header (any case) / of a query argument; empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    std::string Param(std::string_view name) const;
};

class TestServer {
public:
    enum class Scheme { Http, Https };

    // Https serves a self-signed certificate for 127.0.0.1, which no client trusts.
    explicit TestServer(Scheme scheme = Scheme::Http);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port>" with no trailing slash.
    std::string BaseUrl() const;
    std::string Url(std::string_view path) const { return BaseUrl() + std::string(path); }

    // Canned answers by method ("GET", "POST", "PUT", "DELETE", "PATCH") and exact path.
    // Requests that match none get 404 "Not Found".
    void Set(std::string method, std::string path, ServerReply reply);
    void SetText(std::string method, std::string path, std::string body, int status = 200);
    void SetJson(std::string method, std::string path, std::string body, int status = 200);
    void SetBytes(std::string method, std::string path, std::vector<unsigned char> body,
                  std::string contentType, int status = 200);
    // Changes one side of an existing answer (a 200 with an empty body when there is none).
    void SetStatus(const std::string& method, const std::string& path, int status);
    void SetDelay(const std::string& method, const std::string& path, double seconds);
    void SetFault(const std::string& method, const std::string& path, ServerFault fault);
    void Remove(const std::string& method, const std::string& path);
    // An answer made for each request (on the server's thread) instead of a canned one: a
    // server whose state changes with what it receives (rotating tokens). Replaces a canned
    // answer of the same method and path; `Remove` drops it.
    using Handler = std::function<ServerReply(const RecordedRequest& request)>;
    void SetHandler(std::string method, std::string path, Handler handler);

    // Every request received so far, in order of arrival.
    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsTo(std::string_view method, std::string_view path) const;
    int RequestCount() const;
    std::optional<RecordedRequest> LastRequest() const;
    void ClearRequests();

    // Clients that closed the connection while their answer was being delayed.
    int DroppedConnections() const;
    // Blocks (real time) until that many clients have left; false when `seconds` pass first.
    bool WaitForDroppedConnections(int count, double seconds) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Testing
