#pragma once
// The one client of the backend: JSON GET and POST under ApiUrl, picture and file downloads
// under CmsUrl. Requests and file downloads are routines of this component, so stopping its
// routines (closing a module) drops every pending answer without a callback; picture
// downloads are tasks that go on and call back, so their callbacks check their receiver.
// No authentication, caching, time-out or retry of its own.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/controller/EnvironmentMode.hpp"
#include "data/controller/ILocaleReader.hpp"
#include "data/models/Day.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/net/WebRequest.hpp"

namespace Engine {
class Texture2D;
class Sprite;
}  // namespace Engine

namespace Orvalis::Database::Controller {

class DatabaseContext : public Engine::Component {
public:
    using TextureCallback = std::function<void(std::shared_ptr<Engine::Texture2D>)>;
    // The texture and the bytes it was decoded from (both empty on a failure).
    using PictureCallback = std::function<void(std::shared_ptr<Engine::Texture2D>, std::vector<unsigned char>)>;
    using SpriteCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    // Gets the downloaded file's full path, or nothing when there was no address.
    using FileCallback = std::function<void(std::optional<std::string>)>;

    static inline Engine::Ref<DatabaseContext> Instance;

    // Configuration, set on the scene before the component is created (BackendConfig).
    EnvironmentMode environmentMode = EnvironmentMode::Development;
    std::string productionWebUrl = "https://www.example.invalid";
    std::string productionBackendUrl = "https://api.example.invalid";
    std::string stagingWebUrl = "https://www.example.invalid:90";
    std::string stagingBackendUrl = "https://www.example.invalid:82";
    // The map web-service key the location maps carry; no default.
    std::string googleApiKey;
    // Object storage (scheme, host and port of each address) that the backend's presigned
    // addresses may name besides the backend's own host.
    std::vector<std::string> storageUrls;

    // The week, Monday first. Screens may sort it in place; later readers see that order.
    std::array<Models::Day, 7> Days;

    static inline const Engine::Decimal EUR_TO_KN_CONVERSION_RATIO = Engine::Decimal::FromParts(753450, 5);
    static constexpr int IMAGE_DOWNLOAD_RETRY_COUNT = 12;
    static constexpr int IMAGE_DOWNLOAD_RETRY_MILLISECONDS_DELAY = 500;
    // Answers from this size on are decoded on a worker thread: a page of products decodes at
    // some 40 MB/s, so a reply of a megabyte would hold up a frame for about 25 ms.
    static constexpr std::size_t WORKER_DECODE_BYTES = 64 * 1024;

    // Base addresses of the active environment, set at creation.
    const std::string& WebUrl() const { return webUrl_; }
    const std::string& CmsUrl() const { return cmsUrl_; }
    const std::string& ApiUrl() const { return apiUrl_; }

    // ApiUrl + "/" + route, then "?" + args unless args are blank; one leading '&' of args
    // is dropped. The callers build and escape args.
    std::string BuildGetAddress(const std::string& route, const std::string& args) const;

    // GET of a JSON answer decoded as T (a record, or a list or array of them). Either
    // callback may be empty; without onComplete the answer is not decoded.
    template <class T>
    void GET(std::string route, std::function<void(T)> onComplete, ErrorCallback onError) {
        GET<T>(std::move(route), std::string(), std::move(onComplete), std::move(onError));
    }
    template <class T>
    void GET(std::string route, std::string args, std::function<void(T)> onComplete, ErrorCallback onError) {
        GET<T>(std::move(route), std::move(args), std::move(onComplete), std::move(onError), ErrorCallback());
    }
    // The same, with answers that do not decode reported to `onUndecodable` (with the
    // decoder's message) instead of `onError`, for callers that tell the user something else
    // then.
    template <class T>
    void GET(std::string route, std::string args, std::function<void(T)> onComplete, ErrorCallback onError,
             ErrorCallback onUndecodable) {
        StartRoutine(GetRoutine<T>(BuildGetAddress(route, args), std::move(onComplete), std::move(onError),
                                   std::move(onUndecodable)),
                     "GET");
    }

    // POST of `requestObject` as JSON, with the request language in "X-Language". A failed
    // request or an answer that does not decode is logged and, when given, reported to
    // onError with its text.
    template <class T, class U>
    void POST(std::string route, const T& requestObject, std::function<void(U)> onComplete,
              ErrorCallback onError = {}) {
        std::string body = Engine::JsonRecord::ToText(requestObject, Engine::JsonEncodeOptions{.writeNulls = true});
        StartRoutine(PostRoutine<U>(apiUrl_ + "/" + route, std::move(body), RequestLanguage(), std::move(onComplete),
                                    std::move(onError)),
                     "POST");
    }

    // A picture under CmsUrl as a texture (pixels stay readable). Calls back exactly once:
    // with the texture, or with null for a blank or foreign path or a failed download; the
    // task's result says whether a texture came.
    Engine::Task<bool> DownloadImage(std::string url, TextureCallback onComplete);
    // The same as a sprite of the whole texture (pivot in the centre, 100 pixels per unit).
    Engine::Task<void> DownloadImage(std::string url, SpriteCallback onComplete);
    // The same, also handing over the picture's file bytes, for callers that keep a picture
    // compressed while it is out of sight.
    Engine::Task<bool> DownloadPicture(std::string url, PictureCallback onComplete);

    // A file under CmsUrl saved into the persistent data folder as the last component of
    // `name`. A blank address calls back with nothing. A failure is logged and, when given,
    // reported to onError (a foreign address too; without onError it calls back with
    // nothing, as a blank one). The app's settings and preferences files are never written
    // over.
    void DownloadFile(std::string url, std::string name, FileCallback onComplete, ErrorCallback onError = {});

    // Stops every pending request and file download; none of them calls back.
    void StopAllRequests() { StopAllRoutines(); }

    // Whether a path from the backend may be appended to CmsUrl: it starts with a single '/'
    // and holds no backslash or control character, so it cannot name another host.
    static bool IsBackendPath(const std::string& path);
    // The file name DownloadFile writes for `name`, or nothing when it is refused.
    static std::optional<std::string> DownloadFileName(const std::string& name, std::string* reason = nullptr);

    // Component
    void Awake() override;

private:
    static bool IsBlank(const std::string& text);
    static std::string RequestLanguage() { return ILocaleReader::EnglishNow() ? "en-US" : "hr-HR"; }

    template <class T>
    Engine::Routine GetRoutine(std::string address, std::function<void(T)> onComplete, ErrorCallback onError,
                               ErrorCallback onUndecodable);
    template <class U>
    Engine::Routine PostRoutine(std::string address, std::string body, std::string language,
                                std::function<void(U)> onComplete, ErrorCallback onError);
    Engine::Routine DownloadFileRoutine(std::string url, std::string name, FileCallback onComplete,
                                        ErrorCallback onError);
    Engine::Task<bool> DownloadImageAsync_Internal(std::string url, PictureCallback onComplete);

    std::string webUrl_;
    std::string cmsUrl_;
    std::string apiUrl_;
};

template <class T>
Engine::Routine DatabaseContext::GetRoutine(std::string address, std::function<void(T)> onComplete,
                                            ErrorCallback onError, ErrorCallback onUndecodable) {
    Engine::WebRequest request = Engine::WebRequest::Get(address);
    co_await request.Send();
    if (request.Result() != Engine::WebRequestResult::Success) {
        std::string error = request.Error();
        Engine::Log::Error("--> GET request error (" + address + "): " + error, Object());
        if (onError) onError(error);
        co_return;
    }
    if (!onComplete) co_return;
    using Decoded = std::shared_ptr<Engine::JsonResult<T>>;
    Decoded decoded;
    Engine::Player* player = Engine::Player::Current();
    if (player && request.Text().size() >= WORKER_DECODE_BYTES) {
        // The records are plain data until the callback gets them back on the main thread.
        Engine::Task<Decoded> decoding = player->RunOnWorker(
            [text = std::string(request.Text())] { return std::make_shared<Engine::JsonResult<T>>(Engine::JsonRecord::Decode<T>(text)); });
        decoded = co_await decoding;
    } else {
        decoded = std::make_shared<Engine::JsonResult<T>>(Engine::JsonRecord::Decode<T>(request.Text()));
    }
    if (!*decoded) {
        // An answer that does not decode is reported like a failed request, never dropped.
        std::string error = decoded->Error();
        Engine::Log::Error("--> GET request error (" + address + "): " + error, Object());
        if (onUndecodable)
            onUndecodable(error);
        else if (onError)
            onError(error);
        co_return;
    }
    onComplete(std::move(*decoded).Value());
}

template <class U>
Engine::Routine DatabaseContext::PostRoutine(std::string address, std::string body, std::string language,
                                             std::function<void(U)> onComplete, ErrorCallback onError) {
    Engine::WebRequest request = Engine::WebRequest::Post(address, body, "application/json");
    request.SetRequestHeader("X-Language", language);
    co_await request.Send();
    if (request.Result() != Engine::WebRequestResult::Success) {
        std::string error = request.Error();
        Engine::Log::Error("--> POST request error (" + address + "): " + error, Object());
        if (onError) onError(error);
        co_return;
    }
    if (!onComplete) co_return;
    auto decoded = Engine::JsonRecord::Decode<U>(request.Text());
    if (!decoded) {
        std::string error = decoded.Error();
        Engine::Log::Error("--> POST request error (" + address + "): " + error, Object());
        if (onError) onError(error);
        co_return;
    }
    onComplete(std::move(decoded).Value());
}

}  // namespace Orvalis::Database::Controller
