/*
 * Drives web requests against a local test server while the test steps the player's frames. In
 * most tests a routine on the Sender component awaits the request and marks a shared Outcome when
 * it resumes; the test steps frames until that mark appears, then inspects the request and what
 * the server recorded. Routes, faults and delays must be set on the server before the request is
 * sent. Frame limits bound the waiting, and time limits are measured on the player's clock.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Task.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/net/WebRequest.hpp"
#include "support/PlayerFixture.hpp"
#include "support/TestServer.hpp"

using namespace Engine;
using Testing::ServerFault;
using Testing::ServerReply;

namespace {

// Loopback answers must arrive within this many frames.
constexpr int MAX_FRAMES = 30;

// Written by a routine and read by the test. It is held by shared pointer so that it can still be
// read after the routine or its component has been destroyed.
struct Outcome {
    bool finished = false;
    double finishedAt = 0;  // real time of the player
};

// Sends requests from its own routines, as the backend client does.
class Sender : public Component {
public:
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();

    // The request stays with the caller; only the awaiting is the routine's.
    Routine Await(WebRequest& request) {
        // The routine keeps its own pointer, because the member is replaced for the next request
        // while this one may still be waiting.
        auto out = outcome;
        co_await request.Send();
        // Reached only when the await resumes. A routine that is stopped or destroyed while
        // waiting leaves this false, which the abort tests rely on.
        out->finished = true;
        out->finishedAt = Time::RealtimeSinceStartup();
    }
    // The request lives and dies in the routine's frame.
    Routine Owned(std::string url) {
        // The address is taken by value so that it lives in the routine's frame; a reference could
        // dangle once the caller's statement ends.
        auto out = outcome;
        WebRequest request = WebRequest::Get(std::move(url));
        co_await request.Send();
        out->finished = true;
    }
};

class WebRequestTest : public Testing::PlayerFixture {
protected:
    Testing::TestServer server;
    // A plain pointer to a component that belongs to its object. Once that object is destroyed it
    // must not be used, so tests copy the outcome out first.
    Sender* sender = MakeObject("Sender")->AddComponent<Sender>();

    // Sends from a routine and steps frames until it has finished.
    void Run(WebRequest& request, int maxFrames = MAX_FRAMES) {
        // A fresh outcome for every call. With the old one, a second Run in the same test would
        // see finished already true and return without waiting.
        sender->outcome = std::make_shared<Outcome>();
        sender->StartRoutine(sender->Await(request));
        auto out = sender->outcome;
        // A failed assertion here leaves only Run, not the test that called it, so the checks
        // after the call still execute.
        ASSERT_TRUE(driver->RunUntil([&] { return out->finished; }, maxFrames))
            << "no answer within " << maxFrames << " frames";
        EXPECT_TRUE(request.IsDone());
    }
};

// A port on which nothing listens: bound once by us, then closed.
int UnusedPort() {
    // The port in the address stays 0, which asks the system to pick a free one; getsockname then
    // tells which it was. It comes back in network byte order, hence ntohs.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Red follows x and green follows y in steps of 40, so a pixel tells where it came from: (4, 2) is
// 160, 80, 7. From x = 7 the value wraps, 280 becoming 24, which does not matter where only a
// valid picture is needed.
std::vector<unsigned char> MakePng(int width, int height) {
    Texture2D texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.SetPixel32(x, y, Color32{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 7, 255});
    auto png = texture.EncodeToPNG();
    return {png.begin(), png.end()};
}

TEST_F(WebRequestTest, GetDeliversTextBytesStatusAndHeaders) {
    // The length has to be given explicitly below, since a string built from the pointer alone
    // would end at the inner NUL, after "binary ". The space after \xff also ends the hex escape.
    static constexpr char RAW[] = "line one\nbinary \0\x01\xff end";
    const std::string body(RAW, sizeof RAW - 1);  // the inner NUL included, the final one not
    ServerReply reply;
    reply.body = body;
    reply.contentType = "application/octet-stream";
    reply.headers = {{"X-Trace", "abc"}};
    server.Set("GET", "/items", reply);

    // The route is registered without the query, so the server must match on the path alone.
    WebRequest request = WebRequest::Get(server.Url("/items?page=2&q=a%20b"));
    Run(request);

    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.Text(), body);
    EXPECT_EQ(request.Bytes(), std::vector<unsigned char>(body.begin(), body.end()));
    // Header names are looked up without regard to case, here lower and upper against what the
    // server sent.
    EXPECT_EQ(request.ResponseHeader("x-trace"), "abc");
    EXPECT_EQ(request.ResponseHeader("CONTENT-TYPE"), "application/octet-stream");
    // A missing header is nullopt, which keeps it distinct from one that is present but empty.
    EXPECT_EQ(request.ResponseHeader("X-Missing"), std::nullopt);
    EXPECT_EQ(request.Texture(), nullptr);

    auto seen = server.RequestsTo("GET", "/items");
    ASSERT_EQ(seen.size(), 1u);
    // The raw query keeps its escapes as sent, which shows that the client did not encode it
    // twice; Param decodes %20 to a space.
    EXPECT_EQ(seen[0].query, "page=2&q=a%20b");
    EXPECT_EQ(seen[0].Param("q"), "a b");
    // The request object is still alive here: a transfer stops counting when it finishes, not when
    // its request is destroyed.
    EXPECT_EQ(WebRequest::ActiveTransfers(), 0);
}

TEST_F(WebRequestTest, StatusDecidesSuccessAndProtocolErrorKeepsTheBody) {
    struct Case {
        int status;
        WebRequestResult result;
        std::string error;
    };
    // 399 and 400 are the two sides of the border. For failures the error text is the status line
    // of the answer.
    const Case cases[] = {
        {200, WebRequestResult::Success, ""},
        {204, WebRequestResult::Success, ""},
        {399, WebRequestResult::Success, ""},
        {400, WebRequestResult::ProtocolError, "HTTP/1.1 400 Bad Request"},
        {404, WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
        {500, WebRequestResult::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
        {503, WebRequestResult::ProtocolError, "HTTP/1.1 503 Service Unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The same route is overwritten in each round. Status 204 gets an empty body because HTTP
        // allows none with it.
        server.SetJson("GET", "/status", c.status == 204 ? "" : R"({"message":"m"})", c.status);
        WebRequest request = WebRequest::Get(server.Url("/status"));
        Run(request);
        EXPECT_EQ(request.Result(), c.result);
        EXPECT_EQ(request.ResponseCode(), c.status);
        EXPECT_EQ(request.Error(), c.error);
        if (c.status != 204) {
            EXPECT_EQ(request.Text(), R"({"message":"m"})");
        }
    }
}

TEST_F(WebRequestTest, UnknownRouteIsProtocolError404) {
    // Nothing was registered for this path, so the server itself answers 404.
    WebRequest request = WebRequest::Get(server.Url("/nowhere"));
    Run(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request.ResponseCode(), 404);
    EXPECT_EQ(std::string(ResultName(request.Result())), "ProtocolError");
}

TEST_F(WebRequestTest, TransportFailuresAreConnectionErrors) {
    // The body is long enough to be cut partway: the client has a valid status and still must
    // report a connection error.
    server.SetText("GET", "/cut", std::string(4000, 'x'));
    server.SetFault("GET", "/cut", ServerFault::CutBody);
    server.SetText("GET", "/closed", "never sent");
    server.SetFault("GET", "/closed", ServerFault::CloseConnection);
    struct Case {
        std::string url;
        std::string error;  // start of the error text
    };
    // In order: no listener, a body that ends early, a connection closed without an answer, a
    // scheme that is not allowed, and text that cannot be parsed. The last two fail without any
    // server, yet end through the same await.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x", "Cannot connect to destination host"},
        {server.Url("/cut"), "Failed to receive data"},
        {server.Url("/closed"), "Received no data in response"},
        {"file:///etc/hostname", "Unsupported protocol"},
        {"not a url", "Malformed URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request = WebRequest::Get(c.url);
        Run(request);
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
        // rfind with position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(request.Error().rfind(c.error, 0), 0u) << request.Error();
        EXPECT_EQ(std::string(ResultName(request.Result())), "ConnectionError");
    }
    // Nothing of the local file may come back.
    WebRequest file = WebRequest::Get("file:///etc/hostname");
    Run(file);
    EXPECT_TRUE(file.Bytes().empty());
}

TEST_F(WebRequestTest, PostArrivesWithHeadersAndBodyAsSent) {
    server.SetJson("POST", "/api/promotions/generatepromopdf", R"({"Url":"/f.pdf"})");
    // The text holds escaped quotes and a letter of more than one byte, so any re-encoding or
    // wrong length on the way would show in the comparison below.
    const std::string json = R"({"Ids":[1,2],"Name":"Čokolada \"x\"","Missing":null})";
    WebRequest request = WebRequest::Post(server.Url("/api/promotions/generatepromopdf"), json, "application/json");
    request.SetRequestHeader("X-Language", "en-US");
    request.SetRequestHeader("x-language", "hr-HR");  // same header, any case: replaced
    Run(request);

    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.Text(), R"({"Url":"/f.pdf"})");
    auto seen = server.LastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    EXPECT_EQ(seen->path, "/api/promotions/generatepromopdf");
    EXPECT_EQ(seen->body, json);
    EXPECT_EQ(seen->Header("Content-Type"), "application/json");
    EXPECT_EQ(seen->Header("X-Language"), "hr-HR");
    // An Expect header would ask the server for a go-ahead before the body is sent, costing an
    // extra round trip.
    EXPECT_FALSE(seen->HasHeader("Expect"));
}

TEST_F(WebRequestTest, PutAndDeleteUseTheirMethods) {
    server.SetText("PUT", "/upload", "stored");
    server.SetText("DELETE", "/upload", "", 204);
    // Contains a zero byte, so a body treated as a C string would arrive cut short.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 0, 1, 2};

    WebRequest put(HttpMethod::Put, server.Url("/upload"));
    put.SetBody(bytes);
    put.SetContentType("image/png");
    Run(put);
    WebRequest del = WebRequest::Delete(server.Url("/upload"));
    Run(del);

    EXPECT_EQ(put.Result(), WebRequestResult::Success);
    EXPECT_EQ(put.Text(), "stored");
    EXPECT_EQ(del.Result(), WebRequestResult::Success);
    EXPECT_EQ(del.ResponseCode(), 204);
    // Both requests went to the same path; the list is in order of arrival, and Run waits for
    // each, so PUT is first.
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].body, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(seen[0].Header("Content-Type"), "image/png");
    EXPECT_EQ(seen[1].method, "DELETE");
    EXPECT_EQ(seen[1].body, "");
}

TEST_F(WebRequestTest, HeaderThatWouldBreakTheLineFailsTheRequestUnsent) {
    server.SetText("GET", "/h", "ok");
    WebRequest request = WebRequest::Get(server.Url("/h"));
    // Sent as it stands, the line break would end this header and begin a second one. The request
    // finishes with an error instead of throwing, so Run can await it as usual.
    request.SetRequestHeader("X-Name", "a\r\nX-Injected: 1");
    Run(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Invalid request header 'X-Name'");
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(WebRequestTest, RedirectsAreFollowed) {
    ServerReply moved;
    // The Location is only a path and is resolved against the server that sent it. The request
    // then reports the final answer, 200, and not the 302.
    moved.status = 302;
    moved.headers = {{"Location", "/new"}};
    server.Set("GET", "/old", moved);
    server.SetText("GET", "/new", "here");
    WebRequest request = WebRequest::Get(server.Url("/old"));
    Run(request);
    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), "here");
}

TEST_F(WebRequestTest, DestroyingTheOwnerAbortsTheRequestItAwaits) {
    server.SetText("GET", "/slow", "late");
    server.SetDelay("GET", "/slow", 10);
    // The request belongs to the test and outlives the routine, so its result can be read after
    // the owner is gone.
    WebRequest request = WebRequest::Get(server.Url("/slow"));
    sender->StartRoutine(sender->Await(request));
    auto out = sender->outcome;
    // Waits until the server has the request, so that the destruction hits a transfer in flight
    // and not one still to be sent.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestCount() == 1; }, MAX_FRAMES));

    Destroy(sender->Object());
    driver->Step(2);

    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_EQ(WebRequest::ActiveTransfers(), 0);
    EXPECT_TRUE(server.WaitForDroppedConnections(1, 5.0));
    // The await never resumed: the routine went with its owner, although the request itself counts
    // as done.
    EXPECT_FALSE(out->finished);
}

TEST_F(WebRequestTest, StoppingTheRoutineDropsARequestItOwns) {
    server.SetText("GET", "/slow", "late");
    server.SetDelay("GET", "/slow", 10);
    // Here the request is a local of the routine, so the test cannot ask it for a result and
    // watches the transfer count and the server instead.
    auto handle = sender->StartRoutine(sender->Owned(server.Url("/slow")));
    auto out = sender->outcome;
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestCount() == 1; }, MAX_FRAMES));
    EXPECT_EQ(WebRequest::ActiveTransfers(), 1);

    sender->StopRoutine(handle);
    // No frame is stepped between the stop and this check: stopping destroys the routine's frame,
    // and the request in it, at once.
    EXPECT_EQ(WebRequest::ActiveTransfers(), 0);
    EXPECT_TRUE(server.WaitForDroppedConnections(1, 5.0));
    // Two more frames give a routine that was wrongly kept the chance to resume.
    driver->Step(2);
    EXPECT_FALSE(out->finished);
}

TEST_F(WebRequestTest, AbortEndsARequestInFlight) {
    server.SetText("GET", "/slow", "late");
    server.SetDelay("GET", "/slow", 10);
    WebRequest request = WebRequest::Get(server.Url("/slow"));
    sender->StartRoutine(sender->Await(request));
    auto out = sender->outcome;
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestCount() == 1; }, MAX_FRAMES));
    request.Abort();
    // Unlike destroying the owner, Abort leaves the routine alive, so its await must resume, and
    // within 3 frames.
    ASSERT_TRUE(driver->RunUntil([&] { return out->finished; }, 3));
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_TRUE(server.WaitForDroppedConnections(1, 5.0));
}

TEST_F(WebRequestTest, TimeOutFiresOnlyWhenSet) {
    server.SetText("GET", "/slow", "late");
    server.SetDelay("GET", "/slow", 1.0);

    WebRequest limited = WebRequest::Get(server.Url("/slow"));
    limited.SetTimeout(0.25);
    const double start = Time::RealtimeSinceStartup();
    // The wait is longer than for a plain answer, so it gets 60 frames in place of the usual 30.
    Run(limited, 60);
    EXPECT_EQ(limited.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(limited.Error(), "Request timeout");
    const double took = sender->outcome->finishedAt - start;
    EXPECT_GE(took, 0.25);
    // The limit is noticed on a frame, so the end may come a little late, but by less than three
    // frames; it may never come early.
    EXPECT_LT(took, 0.25 + 3 * driver->FrameLength());

    // Without a limit (and the stall check off), long frames of the player's clock never end
    // it; only the answer does.
    driver->SetFrameLength(20.0);
    WebRequest unlimited = WebRequest::Get(server.Url("/slow"));
    TransferLimits noStallCheck;
    noStallCheck.lowSpeedTime = 0;
    unlimited.SetLimits(noStallCheck);
    const double unlimitedStart = Time::RealtimeSinceStartup();
    // The server's delay does not follow the player's clock, so many frames can pass before the
    // answer comes, and the limit is set far above that.
    Run(unlimited, 2000);
    EXPECT_EQ(unlimited.Result(), WebRequestResult::Success);
    EXPECT_EQ(unlimited.Text(), "late");
    // More than 60 player seconds means more than three frames of 20 were waited through, so the
    // lack of a limit was really put to the test.
    EXPECT_GT(sender->outcome->finishedAt - unlimitedStart, 60.0);
}

TEST_F(WebRequestTest, TextureDownloadDecodesPng) {
    server.SetBytes("GET", "/logo.png", MakePng(5, 3), "image/png");
    WebRequest request = WebRequest::GetTexture(server.Url("/logo.png"));
    Run(request);
    // An assertion, as the pixel checks below need a decoded texture.
    ASSERT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
    auto texture = request.Texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 5);
    EXPECT_EQ(texture->Height(), 3);
    EXPECT_TRUE(texture->IsReadable());
    // The corner farthest from (0, 0). Were the rows flipped, green would be 0 and not 80; were
    // they mirrored sideways, red would be 0 and not 160.
    Color32 pixel = texture->GetPixel32(4, 2);
    EXPECT_EQ(pixel.r, 160);
    EXPECT_EQ(pixel.g, 80);
    EXPECT_EQ(pixel.b, 7);
}

TEST_F(WebRequestTest, TextureFailuresNameTheirKind) {
    server.SetBytes("GET", "/broken.png", MakePng(8, 8), "image/png");
    server.SetFault("GET", "/broken.png", ServerFault::MalformedBody);
    server.SetText("GET", "/text.png", "<html>not a picture</html>");
    struct Case {
        std::string path;
        WebRequestResult result;
        bool handlerError;
    };
    // The first two arrive whole but cannot be decoded, so the download handler has the error. The
    // third fails by its status, and the handler reports nothing although no texture exists.
    const Case cases[] = {
        {"/broken.png", WebRequestResult::DataProcessingError, true},
        {"/text.png", WebRequestResult::DataProcessingError, true},
        {"/missing.png", WebRequestResult::ProtocolError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequest request = WebRequest::GetTexture(server.Url(c.path));
        Run(request);
        EXPECT_EQ(request.Result(), c.result);
        EXPECT_EQ(request.Texture(), nullptr);
        EXPECT_FALSE(request.Error().empty());
        EXPECT_EQ(!request.DownloadHandlerError().empty(), c.handlerError) << request.DownloadHandlerError();
    }
}

TEST_F(WebRequestTest, ATaskCanAwaitARequest) {
    server.SetText("GET", "/t", "from task");
    // The address is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, whereas captures stay in the lambda object and must outlive the task.
    auto fetch = [](std::string url) -> Task<std::string> {
        WebRequest request = WebRequest::Get(std::move(url));
        co_await request.Send();
        co_return request.Text();
    };
    Task<std::string> task = fetch(server.Url("/t"));
    // No component or routine is involved; stepping the player's frames alone brings the task to
    // its end.
    ASSERT_TRUE(driver->RunUntil([&] { return task.IsCompleted(); }, MAX_FRAMES));
    EXPECT_EQ(task.Result(), "from task");
}

TEST_F(WebRequestTest, ManyRequestsInFlightAllFinish) {
    // Each route answers with its own number, so an answer delivered to the wrong request is
    // noticed.
    for (int i = 0; i < 8; ++i) server.SetText("GET", "/n" + std::to_string(i), std::to_string(i));
    std::vector<WebRequest> requests;
    requests.reserve(8);  // the routines hold on to them
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 8; ++i) {
        requests.push_back(WebRequest::Get(server.Url("/n" + std::to_string(i))));
        sender->outcome = std::make_shared<Outcome>();
        outcomes.push_back(sender->outcome);
        // The routine holds a reference into the vector. Growing past the reserved 8 would move
        // the requests and leave it dangling, so the reserve and the loop count must change
        // together.
        sender->StartRoutine(sender->Await(requests.back()));
    }
    // The frame limit covers all eight together, not each in turn.
    ASSERT_TRUE(driver->RunUntil(
        [&] { return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o->finished; }); },
        MAX_FRAMES));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(requests[i].Text(), std::to_string(i));
}

TEST_F(WebRequestTest, RedirectsLeaveNeitherTheHostNorTheMethod) {
    // Another server on the machine stands for another host: its port differs.
    Testing::TestServer other;
    // The other server would answer both methods, so a redirect that was followed would succeed
    // and be counted there.
    other.SetText("GET", "/land", "elsewhere");
    other.SetText("POST", "/land", "elsewhere");
    server.SetText("GET", "/same", "here");
    server.SetText("POST", "/same", "here");
    auto redirect = [](int status, std::string location) {
        ServerReply reply;
        reply.status = status;
        reply.headers = {{"Location", std::move(location)}};
        return reply;
    };
    // Each target differs from the origin in one part: /away in the port, /https in the scheme,
    // /byname in the host. The name localhost reaches the same machine but still counts as another
    // host. /loop stays on the same origin and so gets as far as the redirect limit.
    server.Set("GET", "/away", redirect(302, other.Url("/land")));
    server.Set("GET", "/https", redirect(301, "https://127.0.0.1:" + std::to_string(server.Port()) + "/same"));
    server.Set("GET", "/byname", redirect(302, "http://localhost:" + std::to_string(server.Port()) + "/same"));
    server.Set("GET", "/loop", redirect(302, "/loop"));
    // These stay on the same server, so only the method can be the reason for refusal, whichever
    // redirect status is used.
    for (int status : {301, 302, 303, 307, 308}) server.Set("POST", "/post" + std::to_string(status), redirect(status, "/same"));

    struct Case {
        HttpMethod method;
        std::string path;
        const char* error;  // start of the error; empty: followed
    };
    const Case cases[] = {
        {HttpMethod::Get, "/away", "Redirect refused (to another scheme, host or port"},
        {HttpMethod::Get, "/https", "Redirect refused (to another scheme, host or port"},
        {HttpMethod::Get, "/byname", "Redirect refused (to another scheme, host or port"},
        {HttpMethod::Get, "/loop", "Redirect limit exceeded"},
        {HttpMethod::Post, "/post301", "Redirect refused (a POST request is not sent again)"},
        {HttpMethod::Post, "/post302", "Redirect refused (a POST request is not sent again)"},
        {HttpMethod::Post, "/post303", "Redirect refused (a POST request is not sent again)"},
        {HttpMethod::Post, "/post307", "Redirect refused (a POST request is not sent again)"},
        {HttpMethod::Post, "/post308", "Redirect refused (a POST request is not sent again)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebRequest request(c.method, server.Url(c.path));
        // The headers and the body stand for credentials that must not travel along with a
        // redirect.
        request.SetRequestHeader("X-Api-Key", "secret-key");
        request.SetRequestHeader("X-Language", "hr");
        if (c.method == HttpMethod::Post) request.SetBody(R"({"refreshToken":"secret-token"})");
        // The loop makes several round trips before it gives up, so more frames are allowed.
        Run(request, 200);
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request.Error().rfind(c.error, 0), 0u) << request.Error();
        EXPECT_TRUE(request.Bytes().empty());
    }
    EXPECT_EQ(other.RequestCount(), 0) << "our headers and body never reached the other host";
    // Covers /https and /byname, whose targets lead back to this server and would not show in the
    // other one's count.
    EXPECT_TRUE(server.RequestsTo("GET", "/same").empty());
    EXPECT_TRUE(server.RequestsTo("POST", "/same").empty()) << "a POST is never sent twice";
}

TEST_F(WebRequestTest, StalledAnswerEndsInTheFailurePath) {
    // The server takes the request and says nothing; only the stall check ends the wait.
    server.SetText("GET", "/silent", "never");
    server.SetDelay("GET", "/silent", 60.0);
    WebRequest request = WebRequest::Get(server.Url("/silent"));
    TransferLimits limits;
    // Only the duration is changed; the threshold keeps its default of 1 byte a second, as the
    // error text shows.
    limits.lowSpeedTime = 5;
    request.SetLimits(limits);
    // With frames of half a second the 5 seconds take 10 frames. The 40 allowed below are 20
    // seconds, and the upper bound comes to 5 + 3 * 0.5 = 6.5.
    driver->SetFrameLength(0.5);
    const double start = Time::RealtimeSinceStartup();
    Run(request, 40);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request timeout (less than 1 bytes a second for 5 s)");
    EXPECT_GE(sender->outcome->finishedAt - start, 5.0);
    EXPECT_LT(sender->outcome->finishedAt - start, 5.0 + 3 * driver->FrameLength());
    EXPECT_TRUE(server.WaitForDroppedConnections(1, 5.0));

    // Every request carries limits unless told otherwise.
    const TransferLimits& defaults = WebRequest::DefaultLimits();
    EXPECT_GT(defaults.connectTimeout, 0);
    EXPECT_GT(defaults.lowSpeedTime, 9) << "longer than the app's own waits";
    EXPECT_GT(defaults.lowSpeedBytes, 0);
    EXPECT_EQ(defaults.maxBodyBytes, 64u * 1024 * 1024);
    // A request that is never sent is enough to show that new ones start with the defaults.
    EXPECT_EQ(WebRequest::Get("http://127.0.0.1/").Limits().lowSpeedTime, defaults.lowSpeedTime);
}

TEST_F(WebRequestTest, OversizedAnswersFailClearly) {
    server.SetText("GET", "/big", std::string(5000, 'x'));
    server.SetText("GET", "/fits", std::string(1000, 'x'));
    ServerReply chunky;
    chunky.body = "ok";
    // The body is tiny and the header has 204800 characters. This request keeps the default
    // limits, whose 64 MiB for the body it cannot reach, so the refusal must come from the size of
    // the headers.
    chunky.headers = {{"X-Huge", std::string(200 * 1024, 'h')}};
    server.Set("GET", "/header", chunky);
    TransferLimits small;
    small.maxBodyBytes = 1000;

    WebRequest big = WebRequest::Get(server.Url("/big"));
    big.SetLimits(small);
    Run(big);
    EXPECT_EQ(big.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(big.Error(), "Answer too large (more than 1000 bytes)");
    EXPECT_TRUE(big.Bytes().empty()) << "nothing of a refused answer is kept";

    // Exactly 1000 bytes against a limit of 1000: the limit itself is still allowed, and only more
    // than that is refused.
    WebRequest fits = WebRequest::Get(server.Url("/fits"));
    fits.SetLimits(small);
    Run(fits);
    EXPECT_EQ(fits.Result(), WebRequestResult::Success);
    EXPECT_EQ(fits.Bytes().size(), 1000u);

    WebRequest header = WebRequest::Get(server.Url("/header"));
    Run(header);
    EXPECT_EQ(header.Result(), WebRequestResult::ConnectionError);
    // Only the start is compared, since the limit that applies to headers is not the body limit
    // set in this test.
    EXPECT_EQ(header.Error().rfind("Answer too large", 0), 0u) << header.Error();
}

}  // namespace
