/*
 * Runs the invoices module: its start-up, the passing of records to the data manager, and the
 * photographs of invoices. Save, get and delete calls check their ids at once, then hand over to a
 * coroutine that works on the local cache through OnWorker and, for a signed-in user, on the
 * remote storage. Each remote step first asks the backend for a presigned link and then sends a
 * request to that link, and both steps check the link with IsStorageLink. Results return through
 * callbacks tied to the life of a receiving component.
 */
#include "modules/invoices/controller/InvoicesController.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>
#include <utility>

#include "data/account/IAccountService.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Service.hpp"
#include "engine/image/ImageCodec.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/Guid.hpp"
#include "engine/net/WebRequest.hpp"
#include "modules/invoices/controller/InvoiceImageCache.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

using Database::Controller::DatabaseContext;

namespace {

constexpr const char* EMPTY_INVOICE_ID = "Invoice ID can't be empty!";
constexpr const char* INVALID_INVOICE_ID = "Invoice ID is not a valid ID!";
constexpr const char* NOTHING_TO_SAVE = "Invoice Image ID Byte Array Dictionary is empty!";

// Decides whether an operation goes beyond the device. A missing account service counts as signed
// out.
bool SignedIn() {
    auto* account = Engine::Service<ApplicationManagement::IAccountService>::Get();
    return account && account->User();
}

// Callbacks of one operation, run only while the one who asked lives.
template <class Success>
struct Callbacks {
    // A reference that can turn empty: once the receiver is destroyed, both callbacks are dropped
    // silently. Either callback may also be left unset.
    Engine::Ref<Engine::Component> receiver;
    std::function<void(Success)> onSuccess;
    InvoicesController::ErrorCallback onError;

    void Succeed(Success value) const {
        if (receiver && onSuccess) onSuccess(std::move(value));
    }
    void Fail(const std::string& message) const {
        if (receiver && onError) onError(message);
    }
};

// A photograph taken from its texture on the main thread, to be encoded on a worker.
struct PendingImage {
    std::string id;
    int width = 0;
    int height = 0;
    // A copy of the pixels, so that the worker needs no access to the texture.
    std::vector<Engine::Color32> pixels;
};

// The outcome for one photograph, carried back from the worker. It is usable only when bytes is
// filled and writeError is empty.
struct EncodedImage {
    std::string id;
    std::vector<std::uint8_t> bytes;  // empty: the encoder gave nothing
    std::string writeError;           // the cache file could not be written
};

// Runs `fn` on a worker thread when there is a player, else here.
template <class F>
auto OnWorker(F fn) -> Engine::Task<std::invoke_result_t<F>> {
    // Without a player the function runs right here and the task returned is already complete, so
    // callers can await it the same way in both cases. An exception then leaves this call
    // directly, which is why callers make it inside their try block.
    if (Engine::Player* player = Engine::Player::Current()) return player->RunOnWorker(std::move(fn));
    Engine::TaskSource<std::invoke_result_t<F>> done;
    done.SetResult(fn());
    return done.GetTask();
}

std::string LowerAscii(std::string text) {
    // tolower is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Scheme, host and port of an absolute http or https address; nothing for any other text.
struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;
    bool operator==(const Origin&) const = default;
};

// Two addresses share an origin when scheme, host and effective port agree. An authority of
// "Media:8443" gives the host "media" and the port 8443; path, query and fragment play no part.
std::optional<Origin> OriginOf(const std::string& url) {
    Origin origin;
    // Eight characters are enough for the longer of the two prefixes. Only this copy is lowered,
    // while the positions found in it are valid for the original text too.
    const std::string lower = LowerAscii(url.substr(0, 8));
    std::size_t start = 0;
    if (lower.rfind("https://", 0) == 0) {
        origin.scheme = "https";
        // The scheme's default port is filled in first, so an address that spells out 443 equals
        // one that leaves it out.
        origin.port = 443;
        start = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        origin.scheme = "http";
        origin.port = 80;
        start = 7;
    } else {
        return std::nullopt;
    }
    const std::size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Text before an '@' is user information and not the host, so an address carrying it is
    // refused instead of being taken apart.
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    std::string host = authority, port;
    // A bracketed IPv6 address has colons of its own, so a port is looked for only behind the
    // closing bracket. The brackets stay part of the host; "[]" is refused as empty.
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return std::nullopt;
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty()) {
            if (port.front() != ':') return std::nullopt;
            port.erase(0, 1);
            if (port.empty()) return std::nullopt;
        }
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        // Splits at the first colon. A further colon ends up in the port text and fails the digit
        // test below.
        port = host.substr(colon + 1);
        host.resize(colon);
        if (port.empty()) return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty()) {
        // With at most five digits the number cannot overflow stoi; values such as 0 or 70000 are
        // then refused by the range test.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        origin.port = std::stoi(port);
        if (origin.port < 1 || origin.port > 65535) return std::nullopt;
    }
    origin.host = LowerAscii(host);
    return origin;
}

// Nothing is put between the route and the invoice id, so the route constant has to bring its own
// separator.
std::string IdsRoute(const char* route, const std::string& invoiceId, const std::string& imageId) {
    return std::string(route) + invoiceId + "/" + imageId + InvoicesController::IMAGE_EXTENSION;
}

// The ids of a Get or Delete call that may be used: blanks dropped quietly, ids that are not
// GUID texts and repeats dropped with a warning.
std::vector<std::string> UsableIds(const std::vector<std::string>& ids) {
    std::vector<std::string> usable;
    std::set<std::string> seen;
    for (const std::string& id : ids) {
        if (id.empty()) continue;
        if (!InvoicesController::IsGuidText(id)) {
            Engine::Log::Warning("Invalid ImageID, skipping!");
            continue;
        }
        // Repeats are found by exact text. The first occurrence stays and the order of the request
        // is kept, which decides the order of the results later.
        if (!seen.insert(id).second) {
            Engine::Log::Warning("Duplicate ImageID " + id + ", skipping!");
            continue;
        }
        usable.push_back(id);
    }
    return usable;
}

// ---- the background parts ------------------------------------------------------------------

Engine::Task<void> SaveInBackground(std::string invoiceId, std::vector<PendingImage> pending, InvoiceImageCache cache,
                                    Callbacks<std::vector<std::string>> callbacks) {
    // The caller discards this task, so nobody would see an exception that left it. It is logged
    // below, and in that case neither callback runs. The arguments are taken by value because the
    // coroutine can outlive the call that started it.
    try {
        auto encode = [invoiceId, pending = std::move(pending), cache] {
            std::vector<EncodedImage> out;
            for (const PendingImage& image : pending) {
                EncodedImage result{image.id, Engine::ImageCodec::EncodeJpeg(image.width, image.height, image.pixels,
                                                                             InvoicesController::IMAGE_QUALITY), {}};
                // An empty encoding is not written, so a file already stored under the key stays
                // as it was. Write returns a text only on failure; the empty default therefore
                // means that the file is in place.
                if (!result.bytes.empty())
                    result.writeError = cache.Write(InvoiceImageCache::Key(invoiceId, image.id), result.bytes).value_or("");
                out.push_back(std::move(result));
            }
            return out;
        };
        Engine::Task<std::vector<EncodedImage>> encoding = OnWorker(std::move(encode));
        std::vector<EncodedImage> encoded = co_await encoding;
        // These pointers refer into encoded, which must not grow or be reassigned while they are
        // used. Both vectors live in the coroutine, so they last across the awaits below.
        std::vector<EncodedImage*> collected;
        for (EncodedImage& image : encoded) {
            if (image.bytes.empty()) {
                Engine::Log::Warning("Empty Image Byte Array, skipping!");
                continue;
            }
            // The first file that could not be written ends the operation before any upload, even
            // if other photographs were stored.
            if (!image.writeError.empty()) {
                // Signed out the device is the only place the photograph would be: never report it kept.
                callbacks.Fail("There was an error while saving image " + image.id + " \nError: " + image.writeError);
                co_return;
            }
            collected.push_back(&image);
        }
        // Reached when each of the photographs came out empty from the encoder.
        if (collected.empty()) {
            callbacks.Fail(NOTHING_TO_SAVE);
            co_return;
        }
        std::vector<std::string> ids;
        // Asked only after the encoding, so it reflects the account at this moment. Signed out,
        // being in the cache is enough for an id to be reported as saved.
        if (!SignedIn()) {
            for (EncodedImage* image : collected) ids.push_back(image->id);
            callbacks.Succeed(std::move(ids));
            co_return;
        }
        // Photographs go up one after the other, and the first failure ends the operation with an
        // error. Those already uploaded stay in the storage and all of them stay in the cache, but
        // their ids are not reported.
        for (EncodedImage* image : collected) {
            Engine::Task<InvoicesController::StorageResult> linking =
                InvoicesController::GetPresignedLinkAsync(IdsRoute(InvoicesController::UPLOAD_LINK_ROUTE, invoiceId, image->id));
            InvoicesController::StorageResult link = co_await linking;
            if (!link.ok) {
                callbacks.Fail("There was an error getting the presigned link while uploading image " + image->id +
                               " \nError: " + link.text);
                co_return;
            }
            // The bytes are moved out because the upload is their last use; the id is still needed
            // for the messages.
            Engine::Task<InvoicesController::StorageResult> uploading =
                InvoicesController::UploadInvoiceImageAsync(link.text, std::move(image->bytes));
            InvoicesController::StorageResult upload = co_await uploading;
            if (!upload.ok) {
                callbacks.Fail("There was an error while uploading image " + image->id + " \nError: " + upload.text);
                co_return;
            }
            ids.push_back(image->id);
            Engine::Log::Info(image->id + " " + upload.text);
        }
        callbacks.Succeed(std::move(ids));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("SaveInvoiceImages: ") + e.what());
    }
}

Engine::Task<void> GetInBackground(std::string invoiceId, std::vector<std::string> ids, InvoiceImageCache cache,
                                   Callbacks<InvoicesController::TextureList> callbacks) {
    try {
        auto load = [invoiceId, ids, cache] {
            // One slot for each id, at the same index. A photograph that is absent or cannot be
            // decoded leaves its slot null, which marks it for downloading.
            InvoicesController::TextureList found(ids.size());
            for (std::size_t i = 0; i < ids.size(); ++i) {
                auto bytes = cache.Read(InvoiceImageCache::Key(invoiceId, ids[i]));
                if (!bytes) continue;
                auto texture = std::make_shared<Engine::Texture2D>(2, 2);
                if (!texture->LoadImage(*bytes)) continue;
                // The name carries the photograph's id. SyncLocalSavedImages builds the cache key
                // from it, and the receiver can tell the textures apart by it.
                texture->SetName(ids[i]);
                found[i] = std::move(texture);
            }
            return found;
        };
        Engine::Task<InvoicesController::TextureList> loading = OnWorker(std::move(load));
        InvoicesController::TextureList slots = co_await loading;
        // Apply is called only after the worker's part is finished, not inside the load function.
        for (auto& texture : slots)
            if (texture) texture->Apply();

        InvoicesController::TextureList downloaded;
        // Signed out, whatever the cache gave is the whole answer.
        if (SignedIn()) {
            InvoicesController::TextureList fetched(ids.size());
            for (std::size_t i = 0; i < ids.size(); ++i) {
                // A slot filled from the cache is not asked for again, so only the gaps cost
                // network requests.
                if (slots[i]) continue;
                Engine::Task<InvoicesController::StorageResult> linking = InvoicesController::GetPresignedLinkAsync(
                    IdsRoute(InvoicesController::DOWNLOAD_LINK_ROUTE, invoiceId, ids[i]));
                InvoicesController::StorageResult link = co_await linking;
                if (!link.ok) {
                    Engine::Log::Warning("There was an error getting the presigned link while download image " + ids[i] +
                                         " \nError: " + link.text);
                    // A photograph that cannot be fetched is skipped and the rest go on. Unlike
                    // saving, getting does not report such failures through the error callback.
                    continue;
                }
                Engine::Task<InvoicesController::DownloadResult> downloading =
                    InvoicesController::DownloadInvoiceImageAsync(link.text);
                InvoicesController::DownloadResult download = co_await downloading;
                if (!download.texture) {
                    Engine::Log::Warning("There was an error while download image " + ids[i] + " \nError: " + download.text);
                    continue;
                }
                download.texture->SetName(ids[i]);
                Engine::Log::Info(ids[i] + " " + download.text);
                fetched[i] = download.texture;
            }
            // Fills the gaps and collects the new textures in the same pass. Both lists share the
            // texture objects, so nothing is copied.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (!fetched[i]) continue;
                slots[i] = fetched[i];
                downloaded.push_back(fetched[i]);
            }
        }

        // The empty slots are closed up here: for the ids A, B and C with B missing, the result is
        // A and C. A position in it therefore need not match the position in the request.
        InvoicesController::TextureList result;
        for (auto& texture : slots)
            if (texture) result.push_back(texture);
        // Only what came from the storage is new to the device; what came from the cache is
        // there already and is not encoded once more.
        if (!downloaded.empty()) {
            // Awaited before success is reported, so the attempt to store the new photographs is
            // over when the receiver hears of them. A file that could not be written does not
            // change the result.
            Engine::Task<int> syncing = InvoicesController::SyncLocalSavedImages(invoiceId, std::move(downloaded));
            co_await syncing;
        }
        callbacks.Succeed(std::move(result));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("GetInvoiceImages: ") + e.what());
    }
}

Engine::Task<void> DeleteInBackground(std::string invoiceId, std::vector<std::string> ids, InvoiceImageCache cache,
                                      Callbacks<std::vector<std::string>> callbacks) {
    try {
        // A photograph leaves the device whatever the storage answers later.
        auto remove = [invoiceId, ids, cache] {
            int removed = 0;
            for (const std::string& id : ids)
                if (cache.Remove(InvoiceImageCache::Key(invoiceId, id))) ++removed;
            return removed;
        };
        Engine::Task<int> removing = OnWorker(std::move(remove));
        co_await removing;
        // Signed out, every usable id is reported as deleted, including those that had no file in
        // the cache.
        if (!SignedIn()) {
            callbacks.Succeed(std::move(ids));
            co_return;
        }
        // Signed in, only ids the storage confirmed are reported. The others have lost their
        // cached file all the same, and the caller can tell them by their absence from the list.
        std::vector<std::string> deleted;
        for (const std::string& id : ids) {
            Engine::Task<InvoicesController::StorageResult> linking =
                InvoicesController::GetPresignedLinkAsync(IdsRoute(InvoicesController::DELETE_LINK_ROUTE, invoiceId, id));
            InvoicesController::StorageResult link = co_await linking;
            if (!link.ok) {
                Engine::Log::Warning("There was an error getting the presigned link while deleting image " + id +
                                     " \nSkipping \nError: " + link.text);
                // One failure does not stop the remaining deletions, and the error callback is not
                // used for it.
                continue;
            }
            Engine::Task<InvoicesController::StorageResult> deleting = InvoicesController::DeleteInvoiceImageAsync(link.text);
            InvoicesController::StorageResult removal = co_await deleting;
            if (!removal.ok) {
                Engine::Log::Warning("There was an error while deleting image " + id + " \nSkipping \nError: " + removal.text);
                continue;
            }
            deleted.push_back(id);
            Engine::Log::Info(id + " " + removal.text);
        }
        callbacks.Succeed(std::move(deleted));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("DeleteInvoiceImages: ") + e.what());
    }
}

}  // namespace

// ---- start-up ------------------------------------------------------------------------------

void InvoicesController::InitializationData::Init() { (void)InitAsync(); }

Engine::Task<void> InvoicesController::InitializationData::InitAsync() {
    try {
        // Prepares the promotions' banners with a token bound to the life of this data.
        Engine::Task<void> banners = Database::Models::SpecialPromotion::InitAll(SpecialPromotions, LifeToken());
        co_await banners;
    } catch (const std::exception&) {
        // The banners stay without pictures; the module works on.
    }
}

void InvoicesController::Start() {
    // What is particular to this module goes into the request; RunModuleStartUp is shared code,
    // run here as a routine of this component.
    Request startUp{.moduleName = MODULE_NAME,
                    .startedEvent = "invoices_module_started",
                    .route = INITIALIZATION_ROUTE,
                    .loadingErrorText = LOADING_ERROR_TEXT,
                    .showDecoderMessage = true};
    StartRoutine(RunModuleStartUp(this, std::move(startUp), Data), "StartUp");
}

void InvoicesController::OnDestroy() {
    // Cleared only while it still points here, so that destroying an old controller does not
    // unhook one that has taken its place.
    if (Instance.Get() == this) Instance = nullptr;
    Engine::Resources::UnloadUnusedAssets();
}

// ---- records -------------------------------------------------------------------------------

void InvoicesController::AddOrUpdateInvoice(const Invoice& data) {
    // Without a data manager the record is dropped and the caller is not told.
    if (auto* store = User::InvoicesDataManager::Instance.Get()) store->AddOrUpdateInvoice(data);
}

bool InvoicesController::RemoveInvoice(const std::string& id) {
    auto* store = User::InvoicesDataManager::Instance.Get();
    // A missing data manager gives the same false as a removal the manager did not carry out.
    return store && store->RemoveInvoice(id);
}

std::vector<Invoice> InvoicesController::GetInvoices(std::optional<InvoiceContentType> typeToGet,
                                                     const std::string& searchText) {
    auto* store = User::InvoicesDataManager::Instance.Get();
    // A missing data manager reads as an empty list, so callers need no case of their own for it.
    return store ? store->GetInvoices(typeToGet, searchText) : std::vector<Invoice>{};
}

// ---- photographs ---------------------------------------------------------------------------

void InvoicesController::SaveInvoiceImages(const std::string& invoiceID, const TextureList& imageList,
                                           IdsCallback OnSuccess, ErrorCallback OnError, Engine::Component* receiver) {
    // Without a receiver the callbacks hang on this controller's life. This is built first because
    // the refusals below already report through it, before the call returns.
    Callbacks<std::vector<std::string>> callbacks{receiver ? receiver : this, std::move(OnSuccess), std::move(OnError)};
    if (invoiceID.empty()) return callbacks.Fail(EMPTY_INVOICE_ID);
    if (!IsGuidText(invoiceID)) return callbacks.Fail(INVALID_INVOICE_ID);
    // An empty list is a success with no ids, while a list in which nothing proves usable ends in
    // an error further down.
    if (imageList.empty()) return callbacks.Succeed({});

    std::vector<PendingImage> pending;
    std::set<std::string> seen;
    for (const auto& texture : imageList) {
        // The photograph's id travels as the name of its texture. A null texture gets an empty id
        // and leaves through the next test.
        const std::string id = texture ? texture->Name() : std::string();
        if (id.empty()) {
            Engine::Log::Warning("Empty ImageID, skipping!");
            continue;
        }
        if (!IsGuidText(id)) {
            Engine::Log::Warning("Invalid ImageID, skipping!");
            continue;
        }
        // Only tested here and inserted further down, after the texture has proved usable. An
        // unreadable texture therefore does not block a good one with the same id later in the
        // list.
        if (seen.contains(id)) {
            Engine::Log::Warning("Duplicate ImageID " + id + ", skipping!");
            continue;
        }
        if (!texture->IsReadable() || texture->Width() <= 0 || texture->Height() <= 0) {
            Engine::Log::Warning("Empty Image Byte Array, skipping!");
            continue;
        }
        seen.insert(id);
        // Size and pixels are taken now, before the background part starts, because that part
        // works without the textures.
        pending.push_back({id, texture->Width(), texture->Height(), texture->GetPixels32()});
    }
    if (pending.empty()) return callbacks.Fail(NOTHING_TO_SAVE);
    (void)SaveInBackground(invoiceID, std::move(pending), InvoiceImageCache::Default(), std::move(callbacks));
}

void InvoicesController::GetInvoiceImages(const std::string& invoiceID, const std::vector<std::string>& imageIDList,
                                          TexturesCallback OnSuccess, ErrorCallback OnError, Engine::Component* receiver) {
    Callbacks<TextureList> callbacks{receiver ? receiver : this, std::move(OnSuccess), std::move(OnError)};
    if (invoiceID.empty()) return callbacks.Fail(EMPTY_INVOICE_ID);
    if (!IsGuidText(invoiceID)) return callbacks.Fail(INVALID_INVOICE_ID);
    std::vector<std::string> ids = UsableIds(imageIDList);
    // With no usable id there is nothing to fetch, and that counts as success even if ids were
    // dropped as invalid.
    if (ids.empty()) return callbacks.Succeed({});
    (void)GetInBackground(invoiceID, std::move(ids), InvoiceImageCache::Default(), std::move(callbacks));
}

void InvoicesController::DeleteInvoiceImages(const std::string& invoiceID, const std::vector<std::string>& imageIDList,
                                             IdsCallback OnSuccess, ErrorCallback OnError, Engine::Component* receiver) {
    Callbacks<std::vector<std::string>> callbacks{receiver ? receiver : this, std::move(OnSuccess), std::move(OnError)};
    if (invoiceID.empty()) return callbacks.Fail(EMPTY_INVOICE_ID);
    if (!IsGuidText(invoiceID)) return callbacks.Fail(INVALID_INVOICE_ID);
    std::vector<std::string> ids = UsableIds(imageIDList);
    // As when getting, a request left without usable ids succeeds with an empty list and touches
    // neither cache nor storage.
    if (ids.empty()) return callbacks.Succeed({});
    (void)DeleteInBackground(invoiceID, std::move(ids), InvoiceImageCache::Default(), std::move(callbacks));
}

// Writes the given textures to the cache and returns how many files it wrote. Unusable textures
// are skipped without a warning, and unchanged files are not counted. The arguments are taken by
// value so that they last across the await.
Engine::Task<int> InvoicesController::SyncLocalSavedImages(std::string invoiceID, TextureList invoiceImageArray) {
    std::vector<PendingImage> pending;
    for (const auto& texture : invoiceImageArray) {
        if (!texture || texture->Name().empty() || !IsGuidText(texture->Name())) continue;
        if (!texture->IsReadable() || texture->Width() <= 0 || texture->Height() <= 0) continue;
        pending.push_back({texture->Name(), texture->Width(), texture->Height(), texture->GetPixels32()});
    }
    // The invoice id becomes part of a file name, so it is checked here too and not left to the
    // caller.
    if (pending.empty() || !IsGuidText(invoiceID)) co_return 0;
    InvoiceImageCache cache = InvoiceImageCache::Default();
    auto write = [invoiceID, pending = std::move(pending), cache] {
        int count = 0;
        for (const PendingImage& image : pending) {
            auto bytes = Engine::ImageCodec::EncodeJpeg(image.width, image.height, image.pixels, IMAGE_QUALITY);
            if (bytes.empty()) continue;
            const std::string key = InvoiceImageCache::Key(invoiceID, image.id);
            // The comparison is made on the encoded bytes, so it spares a write only when encoding
            // again gives the identical file.
            if (cache.Holds(key, bytes)) continue;
            // Write returns an error text, so an empty result means success and is what gets
            // counted.
            if (!cache.Write(key, bytes)) ++count;
        }
        return count;
    };
    Engine::Task<int> writing = OnWorker(std::move(write));
    int written = co_await writing;
    co_return written;
}

// Asks the backend for the link that allows one action on one photograph. On success text holds
// the link, otherwise the reason for the failure.
Engine::Task<InvoicesController::StorageResult> InvoicesController::GetPresignedLinkAsync(std::string route) {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (!backend) co_return StorageResult{false, "no backend client"};
    auto* account = Engine::Service<ApplicationManagement::IAccountService>::Get();
    if (!account) co_return StorageResult{false, "No account"};
    // The account's one authorised request: an expired token is refreshed once and the route asked again.
    ApplicationManagement::IAccountService::RequestMaker make = [url = backend->ApiUrl() + route] {
        // The maker builds a fresh request each time it is called, which the repeat after a token
        // refresh relies on. It holds its own copy of the address.
        return Engine::WebRequest::Get(url);
    };
    Engine::Task<ApplicationManagement::AuthorisedReply> sending = account->SendAuthorised(std::move(make));
    ApplicationManagement::AuthorisedReply reply = co_await sending;
    if (!reply.IsSuccess()) {
        std::string error = reply.Error;
        // A server refusal may come without an error text; the status then stands in, for example
        // "HTTP 404".
        if (error.empty()) error = "HTTP " + std::to_string(reply.ResponseCode);
        co_return StorageResult{false, std::move(error)};
    }
    std::string reason;
    // The whole reply has to be the bare link. Quotes around it or a line break at its end make
    // the check fail.
    if (!IsStorageLink(reply.Text, &reason)) co_return StorageResult{false, reason};
    co_return StorageResult{true, std::move(reply.Text)};
}

Engine::Task<InvoicesController::StorageResult> InvoicesController::UploadInvoiceImageAsync(
    std::string presignedLink, std::vector<std::uint8_t> imageByteArray) {
    std::string reason;
    // Checked again although GetPresignedLinkAsync has done so, because this method accepts a link
    // from any caller. The download and delete methods do the same.
    if (!IsStorageLink(presignedLink, &reason)) co_return StorageResult{false, reason};
    Engine::WebRequest request(Engine::HttpMethod::Put, presignedLink);
    request.SetBody(std::move(imageByteArray));
    // The request is a local of the coroutine and so stays alive until the sending is finished.
    co_await request.Send();
    if (request.Result() != Engine::WebRequestResult::Success) co_return StorageResult{false, request.Error()};
    co_return StorageResult{true, UPLOAD_SUCCESS};
}

Engine::Task<InvoicesController::DownloadResult> InvoicesController::DownloadInvoiceImageAsync(std::string presignedLink) {
    std::string reason;
    if (!IsStorageLink(presignedLink, &reason)) co_return DownloadResult{nullptr, reason};
    Engine::WebRequest request = Engine::WebRequest::GetTexture(presignedLink);
    co_await request.Send();
    // A transfer can succeed and still bring no picture, so both are required.
    if (request.Result() != Engine::WebRequestResult::Success || !request.Texture()) {
        std::string error = request.Error();
        // When the transfer itself went well the request has no error to tell, and the reason is
        // taken from the handler that reads the picture.
        if (error.empty()) error = request.DownloadHandlerError();
        co_return DownloadResult{nullptr, error};
    }
    co_return DownloadResult{request.Texture(), DOWNLOAD_SUCCESS};
}

Engine::Task<InvoicesController::StorageResult> InvoicesController::DeleteInvoiceImageAsync(std::string presignedLink) {
    std::string reason;
    if (!IsStorageLink(presignedLink, &reason)) co_return StorageResult{false, reason};
    Engine::WebRequest request = Engine::WebRequest::Delete(presignedLink);
    co_await request.Send();
    if (request.Result() != Engine::WebRequestResult::Success) co_return StorageResult{false, request.Error()};
    co_return StorageResult{true, DELETION_SUCCESS};
}

// The length admits only the form with 32 hexadecimal digits and four hyphens. Ids that pass are
// used in file names and routes as they are.
bool InvoicesController::IsGuidText(std::string_view id) { return id.size() == 36 && Engine::Guid::Parse(id).has_value(); }

// Accepts a link only if its origin equals that of the backend or of one of its storage addresses.
// The reason is optional and is written only on refusal.
bool InvoicesController::IsStorageLink(const std::string& link, std::string* reason) {
    auto refuse = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    // Compared as unsigned, since bytes above 127 would otherwise be negative and pass for control
    // characters. A backslash is refused because some address parsers read it as a slash and would
    // find a different host.
    for (char c : link)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\')
            return refuse("The presigned link holds a blank or control character");
    auto origin = OriginOf(link);
    if (!origin) return refuse("The presigned link is not an absolute http or https address");
    // Stays empty without a backend client, so every link is then refused.
    std::vector<std::string> allowed;
    if (DatabaseContext* backend = DatabaseContext::Instance.Get()) {
        allowed.push_back(backend->ApiUrl());
        allowed.insert(allowed.end(), backend->storageUrls.begin(), backend->storageUrls.end());
    }
    // A configured address that cannot be parsed gives no origin, which cannot equal the link's,
    // so it permits nothing. Scheme and port must match as well as the host.
    for (const std::string& url : allowed)
        if (OriginOf(url) == origin) return true;
    return refuse("The presigned link names a host that is not the backend's or its storage's");
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
