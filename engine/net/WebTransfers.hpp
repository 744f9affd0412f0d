#pragma once
// The transfer engine behind WebRequest: one libcurl multi handle per player, pumped from the
// player's Early frame hook. Internal to engine/net.
#include <curl/curl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/net/WebRequest.hpp"

namespace Engine {

class Player;
class WebTransfers;

namespace detail {

// Everything about one request: what to send, how far it got, and what came back.
struct WebTransfer {
    // Request.
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<unsigned char> body;
    bool hasBody = false;
    double timeout = 0;
    TransferLimits limits;
    bool downloadTexture = false;
    bool finishBeforeQuit = false;
    WebRequest::CertificateCheck certificateCheck;
    std::string setupError;  // a request that cannot be sent as built

    // Progress.
    bool started = false;
    bool done = false;
    WebTransfers* engine = nullptr;  // set while the transfer is in flight
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    double startTime = 0;
    std::string host;
    bool certificateRefused = false;
    // Stall check: bytes moved when the current window began, and when that was.
    curl_off_t windowBytes = 0;
    double windowStart = 0;
    int redirects = 0;
    curl_off_t redirectBytes = 0;  // moved before the last redirect (the handle counts anew)
    std::string refusal;  // why the transfer was stopped from our side (a limit, a redirect)

    // Answer.
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string statusLine;
    std::string error;
    std::string handlerError;
    std::vector<unsigned char> bytes;
    WebRequest::HeaderMap responseHeaders;
    std::shared_ptr<Texture2D> texture;

    ~WebTransfer();
    void ReleaseHandles();
};

}  // namespace detail

class WebTransfers {
public:
    // The engine of the current player, made on first use; null when there is no player.
    static WebTransfers* ForCurrentPlayer();

    explicit WebTransfers(Player& player);
    ~WebTransfers();
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;

    // Starts the transfer; on a setup failure it ends at once with the reason.
    void Start(const std::shared_ptr<detail::WebTransfer>& transfer);
    // Ends a transfer in flight with the given failure; its callbacks are gone with it.
    void Cancel(detail::WebTransfer& transfer, std::string error);
    // Transfers on the wire, and answers whose pictures are still being decoded.
    int ActiveCount() const { return static_cast<int>(active_.size()) + *decoding_; }

    // Frame work: time-outs, then socket progress for up to a few milliseconds.
    void Pump();

    bool BelongsTo(const Player* player) const;
    bool PlayerAlive() const { return !playerLife_.expired(); }

private:
    void Collect();
    // Decodes the answer's picture on a worker and ends the transfer on the main thread.
    void DecodeTexture(std::shared_ptr<detail::WebTransfer> transfer);
    // Whether the answer is a redirect the request may follow; `refusal` says why not.
    bool FollowRedirect(detail::WebTransfer& transfer);
    void Finish(detail::WebTransfer& transfer, CURLcode code);
    void Detach(detail::WebTransfer& transfer);
    bool Configure(detail::WebTransfer& transfer);

    Player* player_;
    std::weak_ptr<void> playerLife_;
    Connection hook_ = 0;
    Connection quitDrain_ = 0;
    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<detail::WebTransfer>> active_;
    std::shared_ptr<int> decoding_ = std::make_shared<int>(0);
};

}  // namespace Engine
