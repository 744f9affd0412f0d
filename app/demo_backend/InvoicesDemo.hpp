#pragma once
// The demo backend's invoices: the module's start-up record (its banners) and the photo
// storage behind presigned addresses.
//
// A signed-in account asks for an address per photograph and purpose:
//   GET /api/user/generate-presigned-{upload,download,delete}-url/InvoicesAndGuarantees/<invoice>/<image>.jpg
// and gets, as plain text, an address on this server that works for LINK_SECONDS:
//   /storage/invoices/<account>/<invoice>/<image>.jpg?op=put|get|delete&expires=<unix s>&sig=<hex>
// The signature is an HMAC-SHA256, under the storage key, of the purpose, the path and the
// expiry; the address carries no account token, and the storage requests need none. PUT keeps
// the JPEG in the data folder (invoice-images/<account>/<invoice>/<image>.jpg, written whole and
// atomically), GET gives it back, DELETE removes it. Invoice and image ids must be GUID texts
// and the account id must be a plain name, so nothing outside that folder is ever named.
//
// The storage key is a setting (`--storage-key`, ORVALIS_DEMO_STORAGE_KEY); by default each
// run makes a random one, so addresses never outlive the server that made them.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class InvoicesDemo {
public:
    using Json = nlohmann::ordered_json;
    // The account an "Authorization" header names with its bearer token (the account's id), or
    // nothing for a header it refuses.
    using AccountOf = std::function<std::optional<std::string>(const std::string& authorization)>;

    static constexpr const char* LINK_ROUTE_PATTERN =
        R"(/api/user/generate-presigned-(upload|download|delete)-url/InvoicesAndGuarantees/([^/]+)/([^/]+))";
    static constexpr const char* STORAGE_PREFIX = "/storage/invoices/";
    static constexpr const char* STORAGE_ROUTE_PATTERN = R"(/storage/invoices/([^/]+)/([^/]+)/([^/]+))";
    static constexpr const char* IMAGES_FOLDER = "invoice-images";
    static constexpr long long LINK_SECONDS = 300;
    static constexpr std::size_t MAX_PHOTO_BYTES = 16u * 1024 * 1024;
    static constexpr const char* STORAGE_KEY_VARIABLE = "ORVALIS_DEMO_STORAGE_KEY";

    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
    };

    // `dataFolder` keeps the photographs; an empty `storageKey` makes a random one.
    InvoicesDemo(std::filesystem::path dataFolder, std::string storageKey, AccountOf accountOf);

    static Json Initialization();

    // A link route: `purpose` "upload", "download" or "delete"; `authorization` the request's
    // header; `baseUrl` this server ("http://127.0.0.1:8080").
    Answer Link(const std::string& purpose, const std::string& invoiceId, const std::string& imageFile,
                const std::string& authorization, const std::string& baseUrl, std::time_t now) const;
    // A storage request on a presigned address.
    Answer Storage(const std::string& method, const std::string& account, const std::string& invoiceId,
                   const std::string& imageFile, const std::string& op, const std::string& expires,
                   const std::string& sig, const std::string& body, std::time_t now) const;

    // The signature of one address (lower-case hex).
    std::string Signature(std::string_view op, std::string_view path, std::string_view expires) const;
    static bool IsGuidText(std::string_view text);
    // "<GUID>.jpg".
    static bool IsImageFile(std::string_view text);
    const std::filesystem::path& ImagesFolder() const { return images_; }

private:
    std::filesystem::path images_;
    std::string key_;
    AccountOf accountOf_;
};

}  // namespace Orvalis::DemoBackend
