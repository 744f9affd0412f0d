/*
 * Builds a request in a shared transfer record, hands that record to the current player's
 * WebTransfers on Send, and reads the answer back from it. Setters write to the record until it is
 * started; from then on the engine fills it in and the getters just look. The engine holds its own
 * reference while the transfer runs, so dropping the request does not end it: the destructor, move
 * assignment and a destroyed awaiter each abort it explicitly. A request that was moved from has
 * no record, so each accessor checks for null first.
 */
#include "engine/net/WebRequest.hpp"

#include <algorithm>
#include <cctype>

#include "engine/image/Texture2D.hpp"
#include "engine/net/WebTransfers.hpp"

namespace Engine {

namespace {

// Names of different length are unequal. The casts matter because tolower is undefined for a
// negative char.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A header name is a token; a value may not break the line (that would smuggle in headers).
bool ValidHeader(std::string_view name, std::string_view value) {
    if (name.empty()) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // Refuses control characters, the blank, everything from 127 up, and the colon, which
        // would end the name early on the wire.
        if (u <= 32 || u >= 127 || c == ':') return false;
    }
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

// Built on first use. Each request copies these values when it is constructed, so a later
// SetDefaultLimits changes new requests and leaves existing ones alone.
TransferLimits& Defaults() {
    static TransferLimits limits;
    return limits;
}

// Gives the getters that return references something that outlives the call when the request has
// no record.
const detail::WebTransfer& Empty() {
    static const detail::WebTransfer empty;
    return empty;
}

}  // namespace

const char* ResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return "";
}

const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
    }
    return "";
}

namespace detail {

// A missing record counts as done, so nothing waits for a transfer that can never end.
bool TransferDone(const std::shared_ptr<WebTransfer>& transfer) { return !transfer || transfer->done; }

// A transfer with an engine is on libcurl's multi handle and has to be taken off it through
// Cancel. One without an engine was not sent yet, or its picture is being decoded; it is just
// marked, and the decode callback then finds it done and drops the picture. A finished transfer
// keeps its result.
void AbortTransfer(const std::shared_ptr<WebTransfer>& transfer) {
    if (!transfer || transfer->done) return;
    if (transfer->engine) {
        transfer->engine->Cancel(*transfer, "Request aborted");
        return;
    }
    transfer->result = WebRequestResult::ConnectionError;
    transfer->error = "Request aborted";
    transfer->done = true;
}

}  // namespace detail

// --- building -------------------------------------------------------------------------------

WebRequest::WebRequest() : transfer_(std::make_shared<detail::WebTransfer>()) { transfer_->limits = Defaults(); }

// Delegates to the default constructor so that the record exists and carries the default limits.
WebRequest::WebRequest(HttpMethod method, std::string url) : WebRequest() {
    transfer_->method = method;
    transfer_->url = std::move(url);
}

WebRequest::~WebRequest() { detail::AbortTransfer(transfer_); }

WebRequest::WebRequest(WebRequest&& other) noexcept : transfer_(std::move(other.transfer_)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The old transfer has to end before its pointer is overwritten, as the engine's reference
        // would keep it running with nobody to read it. The self-assignment test keeps a request
        // from aborting itself.
        detail::AbortTransfer(transfer_);
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

WebRequest WebRequest::Get(std::string url) { return WebRequest(HttpMethod::Get, std::move(url)); }

WebRequest WebRequest::GetTexture(std::string url) {
    WebRequest request(HttpMethod::Get, std::move(url));
    request.SetDownloadTexture(true);
    return request;
}

WebRequest WebRequest::Post(std::string url, std::string_view body, std::string contentType) {
    WebRequest request(HttpMethod::Post, std::move(url));
    request.SetBody(body);
    request.SetContentType(std::move(contentType));
    return request;
}

WebRequest WebRequest::Put(std::string url, std::string_view body, std::string contentType) {
    WebRequest request(HttpMethod::Put, std::move(url));
    request.SetBody(body);
    request.SetContentType(std::move(contentType));
    return request;
}

WebRequest WebRequest::Delete(std::string url) { return WebRequest(HttpMethod::Delete, std::move(url)); }

void WebRequest::SetMethod(HttpMethod method) {
    if (transfer_ && !transfer_->started) transfer_->method = method;
}

HttpMethod WebRequest::Method() const { return transfer_ ? transfer_->method : HttpMethod::Get; }

void WebRequest::SetUrl(std::string url) {
    if (transfer_ && !transfer_->started) transfer_->url = std::move(url);
}

const std::string& WebRequest::Url() const { return (transfer_ ? *transfer_ : Empty()).url; }

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (!transfer_ || transfer_->started) return;
    if (!ValidHeader(name, value)) {
        // Refused whole: a request that silently lost a header would be worse than none sent.
        transfer_->setupError = "Invalid request header '" + name + "'";
        return;
    }
    auto& headers = transfer_->headers;
    // A replaced header keeps its first spelling and its place: "accept" set after "Accept"
    // changes the value and leaves the name "Accept".
    auto it = std::ranges::find_if(headers, [&](const auto& h) { return SameName(h.first, name); });
    if (it != headers.end()) it->second = std::move(value);
    else headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::RequestHeader(std::string_view name) const {
    if (!transfer_) return std::nullopt;
    for (auto& [key, value] : transfer_->headers)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

// Ignoring changes after the start is more than a convention here: libcurl reads the body straight
// from this vector while sending, so replacing it would leave libcurl with a dangling pointer.
void WebRequest::SetBody(std::vector<unsigned char> bytes) {
    if (!transfer_ || transfer_->started) return;
    transfer_->body = std::move(bytes);
    // Tells an empty body that was set from none at all. A DELETE sends a body just when this is
    // true; POST and PUT send one regardless.
    transfer_->hasBody = true;
}

void WebRequest::SetBody(std::string_view text) { SetBody(std::vector<unsigned char>(text.begin(), text.end())); }

void WebRequest::SetContentType(std::string contentType) {
    // With an empty type no header is set, and the engine then keeps libcurl from adding a form
    // type of its own.
    if (!contentType.empty()) SetRequestHeader("Content-Type", std::move(contentType));
}

void WebRequest::SetTimeout(double seconds) {
    // Negative values and NaN fail the comparison and become 0, no limit.
    if (transfer_ && !transfer_->started) transfer_->timeout = seconds > 0 ? seconds : 0;
}

double WebRequest::Timeout() const { return transfer_ ? transfer_->timeout : 0; }

void WebRequest::SetLimits(const TransferLimits& limits) {
    if (transfer_ && !transfer_->started) transfer_->limits = limits;
}

const TransferLimits& WebRequest::Limits() const { return transfer_ ? transfer_->limits : Defaults(); }

void WebRequest::SetDefaultLimits(const TransferLimits& limits) { Defaults() = limits; }

const TransferLimits& WebRequest::DefaultLimits() { return Defaults(); }

void WebRequest::SetFinishBeforeQuit(bool finish) {
    if (transfer_ && !transfer_->started) transfer_->finishBeforeQuit = finish;
}

bool WebRequest::FinishesBeforeQuit() const { return transfer_ && transfer_->finishBeforeQuit; }

void WebRequest::SetDownloadTexture(bool downloadTexture) {
    if (transfer_ && !transfer_->started) transfer_->downloadTexture = downloadTexture;
}

bool WebRequest::DownloadsTexture() const { return transfer_ && transfer_->downloadTexture; }

void WebRequest::SetCertificateCheck(CertificateCheck check) {
    if (transfer_ && !transfer_->started) transfer_->certificateCheck = std::move(check);
}

// --- sending --------------------------------------------------------------------------------

WebRequest::SendOperation WebRequest::Send() {
    if (!transfer_) transfer_ = std::make_shared<detail::WebTransfer>();
    // A request aborted before it was sent is done but not started; it stays ended. When already
    // started, the new awaiter watches the same record.
    if (!transfer_->started && !transfer_->done) {
        if (WebTransfers* engine = WebTransfers::ForCurrentPlayer()) {
            engine->Start(transfer_);
        } else {
            // The request ends before Send returns, so await_ready is true and the coroutine goes
            // on without suspending.
            transfer_->started = true;
            transfer_->result = WebRequestResult::ConnectionError;
            transfer_->error = "No player is running to carry the request";
            transfer_->done = true;
        }
    }
    return SendOperation(transfer_);
}

void WebRequest::Abort() { detail::AbortTransfer(transfer_); }

// Asking can create the player's engine when it has none yet.
int WebRequest::ActiveTransfers() {
    WebTransfers* engine = WebTransfers::ForCurrentPlayer();
    return engine ? engine->ActiveCount() : 0;
}

WebRequest::SendOperation::SendOperation(std::shared_ptr<detail::WebTransfer> transfer)
    : transfer_(std::move(transfer)) {}

// The waiting mark moves along with the record, so destroying the emptied source cannot abort the
// transfer.
WebRequest::SendOperation::SendOperation(SendOperation&& other) noexcept
    : transfer_(std::move(other.transfer_)), awaiting_(std::exchange(other.awaiting_, false)) {}

WebRequest::SendOperation::~SendOperation() {
    // Destroyed while its coroutine still waits: the routine was stopped, so nobody will read
    // the answer.
    if (awaiting_) detail::AbortTransfer(transfer_);
}

bool WebRequest::SendOperation::IsDone() const { return detail::TransferDone(transfer_); }
bool WebRequest::SendOperation::await_ready() const noexcept { return detail::TransferDone(transfer_); }
// Clears the mark set by await_suspend. Without this the awaiter's destructor would take a normal
// resume for a stopped routine.
void WebRequest::SendOperation::await_resume() noexcept { awaiting_ = false; }

// --- results --------------------------------------------------------------------------------

bool WebRequest::IsDone() const { return detail::TransferDone(transfer_); }

WebRequestResult WebRequest::Result() const { return transfer_ ? transfer_->result : WebRequestResult::InProgress; }

long WebRequest::ResponseCode() const { return transfer_ ? transfer_->responseCode : 0; }

const std::string& WebRequest::Error() const { return (transfer_ ? *transfer_ : Empty()).error; }

const std::string& WebRequest::DownloadHandlerError() const { return (transfer_ ? *transfer_ : Empty()).handlerError; }

// Until the request is done this can hold part of a body, and its storage may move as more
// arrives.
const std::vector<unsigned char>& WebRequest::Bytes() const { return (transfer_ ? *transfer_ : Empty()).bytes; }

// Copies the bytes as they came; no character set is converted and zero bytes are kept.
std::string WebRequest::Text() const {
    const auto& bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    const auto& headers = ResponseHeaders();
    std::string key(name);
    // The engine stores answer names in lower case, so the name asked for is lowered too: "ETag"
    // finds "etag". Repeated headers come back as one value joined with ", ".
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = headers.find(key);
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

const WebRequest::HeaderMap& WebRequest::ResponseHeaders() const {
    return (transfer_ ? *transfer_ : Empty()).responseHeaders;
}

std::shared_ptr<Texture2D> WebRequest::Texture() const { return transfer_ ? transfer_->texture : nullptr; }

}  // namespace Engine
