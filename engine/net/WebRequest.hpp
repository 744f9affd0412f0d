#pragma once
// An HTTP(S) request in the engine's shape: build it, `co_await request.Send()` inside a routine
// or a task, then read the result. Transfers run on libcurl's multi interface and are pumped once
// per frame by the player (an Early frame hook); nothing runs on another thread.
//
//   WebRequest request = WebRequest::Get(url);
//   co_await request.Send();
//   if (request.Result() == WebRequestResult::Success) Use(request.Text());
//
// A request still in flight is aborted when the WebRequest is destroyed, and when the routine
// awaiting it is stopped (the awaiter lives in the routine's frame). TLS peer and host
// verification are always on; a certificate check can only add a refusal on top.
//
// Redirects: a GET follows up to 32 of them while they stay on the same scheme, host and port;
// one to anywhere else, and any redirect of another method (it would send the body again),
// ends the request as a ConnectionError "Redirect refused", so our headers and bodies only
// ever reach the address they were made for.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.hpp"

namespace Engine {

class Texture2D;

enum class HttpMethod { Get, Post, Put, Delete };

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
const char* ResultName(WebRequestResult result);
// "GET", "POST", "PUT", "DELETE".
const char* MethodName(HttpMethod method);

// What a certificate check sees of the server's own (leaf) certificate. The check runs only
// for a chain that the standard verification has accepted; the host name is checked as usual
// whatever the check answers.
struct CertInfo {
    std::string host;                    // host of the address, as written there
    std::string subject;                 // one-line distinguished names
    std::string issuer;
    std::vector<unsigned char> der;      // the certificate, DER-encoded
    std::string publicKeySha256;         // SHA-256 of its SubjectPublicKeyInfo, lower-case hex
};

namespace detail {
struct WebTransfer;
}

// Limits every request carries unless told otherwise. Times run on the player's real-time
// clock (virtual under the test driver); a request that breaks one ends in its failure path
// as a ConnectionError.
struct TransferLimits {
    // Seconds to reach the server (resolve, connect, TLS handshake): "Cannot connect to
    // destination host".
    double connectTimeout = 15;
    // A transfer that moves fewer than `lowSpeedBytes` bytes a second, averaged over
    // `lowSpeedTime` seconds, is stalled: "Request timeout". 0 seconds turns the check off.
    double lowSpeedTime = 30;
    long lowSpeedBytes = 1;
    // The largest answer body taken in; a bigger one ends as "Answer too large".
    std::size_t maxBodyBytes = 64u * 1024 * 1024;
};

class WebRequest {
public:
    using CertificateCheck = std::function<bool(const CertInfo&)>;
    using HeaderMap = std::map<std::string, std::string>;  // names in lower case

    WebRequest();
    WebRequest(HttpMethod method, std::string url);
    ~WebRequest();  // aborts a transfer still in flight
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static WebRequest Get(std::string url);
    // A GET whose answer is decoded as a PNG or JPEG picture into Texture().
    static WebRequest GetTexture(std::string url);
    static WebRequest Post(std::string url, std::string_view body, std::string contentType);
    static WebRequest Put(std::string url, std::string_view body, std::string contentType);
    static WebRequest Delete(std::string url);

    // Set up before Send; changes afterwards are ignored.
    void SetMethod(HttpMethod method);
    HttpMethod Method() const;
    void SetUrl(std::string url);
    const std::string& Url() const;
    // A second header of the same name (any case) replaces the first.
    void SetRequestHeader(std::string name, std::string value);
    std::optional<std::string> RequestHeader(std::string_view name) const;
    void SetBody(std::vector<unsigned char> bytes);
    void SetBody(std::string_view text);
    void SetContentType(std::string contentType);
    // Seconds the whole request may take, on the player's real-time clock; 0 means no limit
    // (the default). A request that runs out ends as a ConnectionError "Request timeout".
    void SetTimeout(double seconds);
    double Timeout() const;
    // This request's limits; a new request starts from DefaultLimits().
    void SetLimits(const TransferLimits& limits);
    const TransferLimits& Limits() const;
    static void SetDefaultLimits(const TransferLimits& limits);
    static const TransferLimits& DefaultLimits();
    // A request that should still leave when the app quits (the user's data going up): the
    // quit waits for it, within the player's quit grace.
    void SetFinishBeforeQuit(bool finish);
    bool FinishesBeforeQuit() const;
    void SetDownloadTexture(bool downloadTexture);
    bool DownloadsTexture() const;
    // An extra test of the server's certificate; returning false refuses the connection.
    void SetCertificateCheck(CertificateCheck check);

    // Awaitable returned by Send. While a coroutine awaits it, destroying it (the routine was
    // stopped) aborts the request.
    class [[nodiscard]] SendOperation {
    public:
        explicit SendOperation(std::shared_ptr<detail::WebTransfer> transfer);
        SendOperation(SendOperation&& other) noexcept;
        SendOperation& operator=(SendOperation&&) = delete;
        ~SendOperation();
        bool IsDone() const;

        bool await_ready() const noexcept;
        template <class P>
        void await_suspend(std::coroutine_handle<P> h);
        void await_resume() noexcept;

    private:
        std::shared_ptr<detail::WebTransfer> transfer_;
        bool awaiting_ = false;
    };

    // Starts the transfer (once; a second call only returns another awaiter).
    SendOperation Send();
    // Ends a transfer in flight as a ConnectionError "Request aborted".
    void Abort();

    bool IsDone() const;
    WebRequestResult Result() const;
    long ResponseCode() const;  // 0 until a status line has arrived
    // Empty on success; the transport's or the protocol's error text otherwise.
    const std::string& Error() const;
    // The download handler's own error (a picture that does not decode); empty otherwise.
    const std::string& DownloadHandlerError() const;
    const std::vector<unsigned char>& Bytes() const;
    std::string Text() const;
    std::optional<std::string> ResponseHeader(std::string_view name) const;  // any case
    const HeaderMap& ResponseHeaders() const;
    // The decoded picture of a texture download that succeeded; null otherwise.
    std::shared_ptr<Texture2D> Texture() const;

    // Transfers in flight for the current player (tests and diagnostics).
    static int ActiveTransfers();

private:
    std::shared_ptr<detail::WebTransfer> transfer_;
};

namespace detail {
// Readiness of a transfer as the awaiter polls it; true once it has ended in any way.
bool TransferDone(const std::shared_ptr<WebTransfer>& transfer);
void AbortTransfer(const std::shared_ptr<WebTransfer>& transfer);
}  // namespace detail

template <class P>
void WebRequest::SendOperation::await_suspend(std::coroutine_handle<P> h) {
    awaiting_ = true;
    // Checked once per frame by the player, after the transfers have been pumped.
    RoutineWait wait = MakeWait(WaitKind::Condition);
    wait.condition = [transfer = transfer_] { return detail::TransferDone(transfer); };
    WaitAwaiter{std::move(wait)}.await_suspend(h);
}

}  // namespace Engine
