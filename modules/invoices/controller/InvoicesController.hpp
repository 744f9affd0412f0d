#pragma once
// The controller of the invoices module, on the module resource's root beside its Module. It
// logs the module start, fetches the start-up record (the banners) and reveals the module; it
// is the invoice screens' gateway to the invoice store; and it keeps the records' photographs.
//
// Photographs are kept on the device (InvoiceImageCache) and, while a user is signed in, in the
// backend's object storage, reached through presigned addresses that the backend hands out
// one at a time on the account's authorised request. A photograph is a texture named by its
// image id. The operations check their arguments at once (a refusal or an empty input calls
// back before they return) and go on in the background: encoding, decoding and file work on
// worker threads, requests one after another. Once started they run to their end even when
// the module closes meanwhile, but a callback runs only while its receiver (the component
// given, or else the controller) still lives.
//
// Ids are GUID texts in the 36-character form; other ids are refused before they reach a
// route or a file name. A presigned address is used only when it is an absolute http or https
// address on the backend's own host or a configured storage host, with no blank or control
// character; the requests to it carry no header of ours, so the account's token never leaves
// for the storage.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/models/Entry.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Task.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/singletons/SingletonImplementation.hpp"
#include "modules/invoices/records/Invoice.hpp"
#include "shell/modules/ModuleStartUp.hpp"

namespace Engine {
class Texture2D;
}

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoicesController : public Singletons::SingletonImplementation<InvoicesController>,
                           public ApplicationManagement::Modules::ModuleStartUp {
public:
    using TextureList = std::vector<std::shared_ptr<Engine::Texture2D>>;
    using IdsCallback = std::function<void(std::vector<std::string>)>;
    using TexturesCallback = std::function<void(TextureList)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    static constexpr const char* MODULE_NAME = "invoices_module";
    static constexpr const char* INITIALIZATION_ROUTE = "invoices/initialization_optimized";
    // Croatian in every locale.
    static constexpr const char* LOADING_ERROR_TEXT = "Došlo je do greške u učitavanju. Molimo pokušajte ponovo.";

    static constexpr const char* GENERAL_CATEGORY = "InvoicesAndGuarantees";
    static constexpr const char* IMAGE_EXTENSION = ".jpg";
    static constexpr int IMAGE_QUALITY = 80;
    // Followed by invoice id + "/" + image id + IMAGE_EXTENSION; each answers a presigned address.
    static constexpr const char* UPLOAD_LINK_ROUTE = "/user/generate-presigned-upload-url/InvoicesAndGuarantees/";
    static constexpr const char* DOWNLOAD_LINK_ROUTE = "/user/generate-presigned-download-url/InvoicesAndGuarantees/";
    static constexpr const char* DELETE_LINK_ROUTE = "/user/generate-presigned-delete-url/InvoicesAndGuarantees/";

    static constexpr const char* UPLOAD_SUCCESS = "Image Upload Success!";
    static constexpr const char* DOWNLOAD_SUCCESS = "Image Download Success!";
    static constexpr const char* DELETION_SUCCESS = "Image Deletion Success!";

    // The reply of "invoices/initialization_optimized".
    struct InitializationData : Database::Models::Entry {
        std::vector<std::shared_ptr<Database::Models::SpecialPromotion>> SpecialPromotions;

        // Starts InitAsync without waiting for it.
        void Init() override;
        // Each banner's Init, then the banners' pictures one after another.
        Engine::Task<void> InitAsync();

        static constexpr auto JsonFields() {
            return std::tuple{Engine::Field("SpecialPromotions", &InitializationData::SpecialPromotions)};
        }
    };

    // What one storage step gives: whether it worked, and the address, the success text or
    // the error text.
    struct StorageResult {
        bool ok = false;
        std::string text;
    };
    struct DownloadResult {
        std::shared_ptr<Engine::Texture2D> texture;  // null on failure
        std::string text;
    };

    // The start-up record; null until it has arrived.
    std::shared_ptr<InitializationData> Data;

    // The invoice store's operations; nothing (false, an empty list) without a store.
    void AddOrUpdateInvoice(const Invoice& data);
    bool RemoveInvoice(const std::string& id);
    std::vector<Invoice> GetInvoices(std::optional<InvoiceContentType> typeToGet, const std::string& searchText);

    // Caches the photographs and, signed in, uploads them one after another. OnSuccess gets the
    // ids cached (signed out) or uploaded (signed in), in order; the first failure ends the call
    // with OnError alone (what was cached stays cached).
    void SaveInvoiceImages(const std::string& invoiceID, const TextureList& imageList, IdsCallback OnSuccess,
                           ErrorCallback OnError, Engine::Component* receiver = nullptr);
    // The photographs from the cache and, signed in, the missing ones from the storage (then
    // cached), in list order; missing ones are left out. OnError only for a refused argument.
    void GetInvoiceImages(const std::string& invoiceID, const std::vector<std::string>& imageIDList,
                          TexturesCallback OnSuccess, ErrorCallback OnError, Engine::Component* receiver = nullptr);
    // Removes the photographs from the cache and, signed in, from the storage. OnSuccess gets
    // the remaining ids (signed out) or the ids deleted from the storage (signed in); a failed
    // remote deletion is logged and skipped. OnError only for a refused argument.
    void DeleteInvoiceImages(const std::string& invoiceID, const std::vector<std::string>& imageIDList,
                             IdsCallback OnSuccess, ErrorCallback OnError, Engine::Component* receiver = nullptr);

    // Writes the named textures into the cache as JPEG (quality IMAGE_QUALITY); an entry that
    // already holds exactly those bytes is left alone. Completes with how many were written.
    static Engine::Task<int> SyncLocalSavedImages(std::string invoiceID, TextureList invoiceImageArray);
    // One authorised GET of a link route (UPLOAD_LINK_ROUTE ... + invoice id + "/" + image id
    // + IMAGE_EXTENSION) under the backend's API address: ok with the presigned address as
    // answered, or the error text.
    static Engine::Task<StorageResult> GetPresignedLinkAsync(std::string route);
    // PUT, texture GET and DELETE on a presigned address, with no header of ours.
    static Engine::Task<StorageResult> UploadInvoiceImageAsync(std::string presignedLink,
                                                               std::vector<std::uint8_t> imageByteArray);
    static Engine::Task<DownloadResult> DownloadInvoiceImageAsync(std::string presignedLink);
    static Engine::Task<StorageResult> DeleteInvoiceImageAsync(std::string presignedLink);

    // Whether `id` is a GUID text of 36 characters (8-4-4-4-12 hexadecimal digits, any case).
    static bool IsGuidText(std::string_view id);
    // Whether a presigned address may be used (see above); `reason` says why not.
    static bool IsStorageLink(const std::string& link, std::string* reason = nullptr);

    // Component
    void Start() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override {}
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
