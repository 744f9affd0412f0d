/*
 * Works out the backend's addresses and runs the downloads that turn a backend path into a
 * texture, a sprite or a saved file. Awake has to run first, since every address is put together
 * from the bases it sets. The picture entry points bring their callbacks to one shape and hand
 * over to DownloadImageAsync_Internal, while DownloadFile starts a routine on the component. Both
 * ways put the path through IsBackendPath before a request is made.
 */
#include "data/controller/DatabaseContext.hpp"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "framework/utilities/ShareUtility.hpp"

namespace Orvalis::Database::Controller {

using Engine::DayOfWeek;
using Engine::Log;
using Models::Day;

namespace {

// Files of the app's own that a download must never replace: the settings file and the
// local preferences.
constexpr const char* RESERVED_FILE_NAMES[] = {"UserPrefs.orvalis", "prefs.json"};

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    // Sizes are compared first because this form of std::equal reads as many characters of b as a
    // has. The unsigned char parameters keep bytes above 0x7F from reaching std::tolower as
    // negative values, which it does not accept.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The inner exception's message when there is one, else the exception's own.
std::string ExceptionText(const std::exception& e) {
    // std::nested_exception is a separate base that std::throw_with_nested mixes in, so it takes a
    // cross cast to find it. A null pointer in it, or an inner object that is no std::exception,
    // falls back to the outer message. Only one level is unwrapped.
    if (auto* nested = dynamic_cast<const std::nested_exception*>(&e); nested && nested->nested_ptr()) {
        try {
            std::rethrow_exception(nested->nested_ptr());
        } catch (const std::exception& inner) {
            return inner.what();
        } catch (...) {
        }
    }
    return e.what();
}

}  // namespace

void DatabaseContext::Awake() {
    Instance = this;

    Days = {
        Day(1, DayOfWeek::Monday, "Ponedjeljak", "Pon", "Monday", "Mon"),
        Day(2, DayOfWeek::Tuesday, "Utorak", "Uto", "Tuesday", "Tue"),
        Day(3, DayOfWeek::Wednesday, "Srijeda", "Sri", "Wednesday", "Wed"),
        Day(4, DayOfWeek::Thursday, "Četvrtak", "Čet", "Thursday", "Thu"),
        Day(5, DayOfWeek::Friday, "Petak", "Pet", "Friday", "Fri"),
        Day(6, DayOfWeek::Saturday, "Subota", "Sub", "Saturday", "Sat"),
        Day(7, DayOfWeek::Sunday, "Nedjelja", "Ned", "Sunday", "Sun"),
    };

    if (environmentMode == EnvironmentMode::Staging) {
        webUrl_ = stagingWebUrl;
        cmsUrl_ = stagingBackendUrl;
    } else {
        // Written back so that code reading environmentMode later sees the environment in force,
        // whatever was configured.
        environmentMode = EnvironmentMode::Production;
        webUrl_ = productionWebUrl;
        cmsUrl_ = productionBackendUrl;
    }
    apiUrl_ = cmsUrl_ + "/api";
}

bool DatabaseContext::IsBlank(const std::string& text) { return ExtensionMethods::TryTrim(text).empty(); }

std::string DatabaseContext::BuildGetAddress(const std::string& route, const std::string& args) const {
    std::string address = apiUrl_ + "/" + route;
    if (IsBlank(args)) return address;
    // front() can be read because blank args, the empty string among them, have returned already.
    // Args of "&page=2&size=5" end up as "?page=2&size=5".
    return address + "?" + (args.front() == '&' ? args.substr(1) : args);
}

bool DatabaseContext::IsBackendPath(const std::string& path) {
    // Appended to the backend's address, a path that starts with one '/' can only name a path
    // and a query on that host; "//" would start a new host, a backslash is read as '/' by
    // some, and control characters could end the request line.
    if (path.empty() || path.front() != '/' || path.starts_with("//")) return false;
    for (char c : path) {
        // char may be signed, and then a UTF-8 byte such as 0xC4 would be negative and count as
        // below 0x20; as unsigned it is 196 and passes.
        auto u = static_cast<unsigned char>(c);
        if (c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::optional<std::string> DatabaseContext::DownloadFileName(const std::string& name, std::string* reason) {
    // Both separators count on every platform: "a/b\c.pdf" gives "c.pdf", while "docs/" leaves an
    // empty last part and is refused below.
    std::size_t cut = name.find_last_of("/\\");
    std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    auto refuse = [&](std::string why) -> std::optional<std::string> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    if (IsBlank(last) || last == "." || last == "..") return refuse("no file name in \"" + name + "\"");
    // Case is ignored because some file systems take "PREFS.JSON" and "prefs.json" for the same
    // file.
    for (const char* reserved : RESERVED_FILE_NAMES)
        if (EqualsIgnoreCase(last, reserved)) return refuse("the file name \"" + last + "\" is reserved by the app");
    return last;
}

Engine::Task<bool> DatabaseContext::DownloadImage(std::string url, TextureCallback onComplete) {
    // An empty callback stays empty, so the shared coroutine can skip it; a wrapper around it
    // would be called and throw std::bad_function_call.
    PictureCallback withoutBytes;
    if (onComplete)
        withoutBytes = [onComplete](std::shared_ptr<Engine::Texture2D> texture, std::vector<unsigned char>) {
            onComplete(std::move(texture));
        };
    return DownloadImageAsync_Internal(std::move(url), std::move(withoutBytes));
}

Engine::Task<bool> DatabaseContext::DownloadPicture(std::string url, PictureCallback onComplete) {
    return DownloadImageAsync_Internal(std::move(url), std::move(onComplete));
}

Engine::Task<void> DatabaseContext::DownloadImage(std::string url, SpriteCallback onComplete) {
    // The callback and the task are built before co_await: a capturing lambda made inside a
    // co_await expression is destroyed twice by this compiler (GCC 12).
    PictureCallback toSprite = [onComplete](std::shared_ptr<Engine::Texture2D> texture, std::vector<unsigned char>) {
        if (!onComplete) return;
        // A failed download still calls back, with a null sprite. That is how the caller learns of
        // it, as this task carries no result.
        onComplete(texture ? Engine::Sprite::Create(texture) : nullptr);
    };
    Engine::Task<bool> download = DownloadImageAsync_Internal(std::move(url), std::move(toSprite));
    co_await download;
}

Engine::Task<bool> DatabaseContext::DownloadImageAsync_Internal(std::string url, PictureCallback onComplete) {
    // Nothing of this component is touched after the first suspension: the task outlives it.
    auto finish = [&](std::shared_ptr<Engine::Texture2D> texture, std::vector<unsigned char> bytes = {}) {
        if (!onComplete) return;
        // A std::exception from the callback is logged and goes no further, so the task's result
        // still tells whether the picture came, not whether the callback coped with it.
        try {
            onComplete(std::move(texture), std::move(bytes));
        } catch (const std::exception& e) {
            Log::Error("--> DownloadImage error (" + url + "): " + ExceptionText(e));
        }
    };

    // A blank path counts as having no picture and is not logged, unlike a path refused below.
    if (IsBlank(url)) {
        finish(nullptr);
        co_return false;
    }
    if (!IsBackendPath(url)) {
        Log::Error("--> DownloadImage error (" + url + "): not a path on the backend host");
        finish(nullptr);
        co_return false;
    }

    std::shared_ptr<Engine::Texture2D> texture;
    std::vector<unsigned char> bytes;
    bool failed = false;
    try {
        std::string address = cmsUrl_ + url;
        Engine::WebRequest request = Engine::WebRequest::GetTexture(address);
        co_await request.Send();
        // A successful answer without a texture goes to the error branch too. Texture and bytes
        // are taken out here because the request ends with the try block.
        if (request.Result() == Engine::WebRequestResult::Success && request.Texture()) {
            texture = request.Texture();
            bytes = request.Bytes();
        } else {
            Log::Error("--> DownloadImage error (" + address + "): " + Engine::ResultName(request.Result()) + " | " +
                       request.Error() + " | " + request.DownloadHandlerError() + ".");
        }
    } catch (const std::exception& e) {
        Log::Error("--> DownloadImage error (" + url + "): " + ExceptionText(e));
        failed = true;
    }
    // The flag also covers a throw after texture was set, for instance while the bytes were being
    // copied; the caller then gets null, not half a result.
    if (failed || !texture) {
        finish(nullptr);
        co_return false;
    }
    finish(texture, std::move(bytes));
    co_return true;
}

void DatabaseContext::DownloadFile(std::string url, std::string name, FileCallback onComplete, ErrorCallback onError) {
    StartRoutine(DownloadFileRoutine(std::move(url), std::move(name), std::move(onComplete), std::move(onError)),
                 "DownloadFile");
}

Engine::Routine DatabaseContext::DownloadFileRoutine(std::string url, std::string name, FileCallback onComplete,
                                                     ErrorCallback onError) {
    auto fail = [&](const std::string& address, const std::string& error) {
        Log::Error("--> File download error (" + address + "): " + error, Object());
        if (onError) onError(error);
    };
    // The answer is not awaited: the download goes on either way.
    Utility::Sharing::ShareUtility::RequestReadWritePermission();
    // Every outcome is reported after this wait, so neither callback runs inside the DownloadFile
    // call itself.
    co_await Engine::NextFrame();

    if (IsBlank(url)) {
        if (onComplete) onComplete(std::nullopt);
        co_return;
    }
    if (!IsBackendPath(url)) {
        fail(url, "not a path on the backend host");
        // Only this refusal falls back to onComplete. The failures further down are just logged
        // when there is no onError.
        if (!onError && onComplete) onComplete(std::nullopt);
        co_return;
    }
    std::string address = cmsUrl_ + url;
    std::string reason;
    auto fileName = DownloadFileName(name, &reason);
    if (!fileName) {
        fail(address, reason);
        co_return;
    }

    Engine::WebRequest request = Engine::WebRequest::Get(address);
    co_await request.Send();
    if (request.Result() != Engine::WebRequestResult::Success) {
        fail(address, std::string(Engine::ResultName(request.Result())) + " " + request.Error());
        co_return;
    }
    // operator/ would drop the folder if its right side were absolute, which is why the name was
    // cut to its last component first.
    std::filesystem::path path = Engine::Paths::PersistentDataPath() / *fileName;
    const auto& bytes = request.Bytes();
    // A value returned here is the error text, so the branch is the failure case. The view copies
    // nothing and relies on request, which stays in the routine's frame until the end.
    if (auto error = Engine::AtomicFile::Write(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        fail(address, *error);
        co_return;
    }
    if (onComplete) onComplete(path.string());
}

}  // namespace Orvalis::Database::Controller
