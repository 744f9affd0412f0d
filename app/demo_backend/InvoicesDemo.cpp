/*
 * Issues short-lived signed addresses for invoice photographs and carries out the storage requests
 * made on them. Link identifies the account, builds the object's path and signs it with the
 * operation and expiry; Storage rebuilds the same path from the request, signs it again and
 * compares before touching the disk. The two share only the key and the path layout, with no list
 * of issued addresses, so an address can be used repeatedly until it expires. Both take the
 * current time as an argument.
 */
#include "app/demo_backend/InvoicesDemo.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdio>
#include <system_error>

#include "app/demo_backend/OffersDemoCatalog.hpp"
#include "engine/core/AtomicFile.hpp"

namespace Orvalis::DemoBackend {

namespace {

// Two digits per byte, high half first, so the byte 175 becomes "af".
std::string Hex(const unsigned char* bytes, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The key is the text of 64 hex digits made from 32 random bytes, not the bytes themselves.
std::string RandomKey() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    return Hex(bytes, sizeof bytes);
}

// The op of the address for each purpose, and the method it is good for.
std::string OpOf(const std::string& purpose) {
    if (purpose == "upload") return "put";
    if (purpose == "download") return "get";
    if (purpose == "delete") return "delete";
    return {};
}

// The account id becomes one folder name and one URL segment, so dots, slashes and other
// separators are refused.
bool IsPlainName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

InvoicesDemo::Answer Text(int status, std::string body) { return {status, std::move(body)}; }

}  // namespace

// The key is settled once here. With a random key, addresses signed by one instance do not verify
// in another.
InvoicesDemo::InvoicesDemo(std::filesystem::path dataFolder, std::string storageKey, AccountOf accountOf)
    : images_(std::move(dataFolder) / IMAGES_FOLDER), key_(storageKey.empty() ? RandomKey() : std::move(storageKey)),
      accountOf_(std::move(accountOf)) {}

InvoicesDemo::Json InvoicesDemo::Initialization() {
    Json banners = Json::array();
    banners.push_back({{"Id", 9301},
                       {"ClientId", 721},
                       {"Name", "Jamstva na jednom mjestu"},
                       {"Title", "Čuvajte račune i jamstva"},
                       {"Description", "Fotografirajte račun i jamstvo, a mi ćemo ih čuvati za vas."},
                       {"PromoStartDate", "2026-12-01T00:00:00"},
                       {"PromoEndDate", "2027-01-31T00:00:00"},
                       {"BannerImagePath", OffersDemoBannerPath(1)},
                       {"PromoImage1Path", OffersDemoBannerPath(1)},
                       {"PromoImagesCount", 1}});
    return {{"SpecialPromotions", banners}};
}

// Checks the form only: hexadecimal digits of either case, with hyphens at positions 8, 13, 18 and
// 23.
bool InvoicesDemo::IsGuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// 36 characters of GUID plus 4 of ".jpg" make 40. The length is tested first because substr(36)
// throws on a shorter text; the extension must be lower case.
bool InvoicesDemo::IsImageFile(std::string_view text) {
    return text.size() == 40 && text.substr(36) == ".jpg" && IsGuidText(text.substr(0, 36));
}

// Newlines separate the three parts so that text cannot shift from one to the next and still sign
// alike. The result is 64 hex digits, or empty when the HMAC fails, which Storage refuses.
// Changing the order or separators invalidates addresses already handed out.
std::string InvoicesDemo::Signature(std::string_view op, std::string_view path, std::string_view expires) const {
    std::string message;
    message.append(op).append("\n").append(path).append("\n").append(expires);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), digest, &length))
        return {};
    return Hex(digest, length);
}

InvoicesDemo::Answer InvoicesDemo::Link(const std::string& purpose, const std::string& invoiceId,
                                        const std::string& imageFile, const std::string& authorization,
                                        const std::string& baseUrl, std::time_t now) const {
    const std::string op = OpOf(purpose);
    if (op.empty()) return Text(404, "no such link");
    std::optional<std::string> account;
    // The account comes from the callback's reading of the header, so a caller cannot ask for an
    // address in another account's name. Without a header or a callback the answer is 401.
    if (!authorization.empty() && accountOf_) account = accountOf_(authorization);
    if (!account) return Text(401, "Unauthorized");
    if (!IsPlainName(*account)) return Text(500, "the account cannot keep photographs");
    if (!IsGuidText(invoiceId) || !IsImageFile(imageFile)) return Text(400, "invoice and image must be GUIDs");
    const std::string path = std::string(STORAGE_PREFIX) + *account + "/" + invoiceId + "/" + imageFile;
    // The expiry is an absolute time: a link made at 1000 carries 1300.
    const std::string expires = std::to_string(static_cast<long long>(now) + LINK_SECONDS);
    // The base URL is outside the signature, so the check in Storage does not depend on the host
    // name used.
    return Text(200, baseUrl + path + "?op=" + op + "&expires=" + expires + "&sig=" + Signature(op, path, expires));
}

InvoicesDemo::Answer InvoicesDemo::Storage(const std::string& method, const std::string& account,
                                           const std::string& invoiceId, const std::string& imageFile,
                                           const std::string& op, const std::string& expires, const std::string& sig,
                                           const std::string& body, std::time_t now) const {
    // Repeats the form checks of Link because these parts arrive straight from the request and are
    // used below to build a file path.
    if (!IsPlainName(account) || !IsGuidText(invoiceId) || !IsImageFile(imageFile)) return Text(404, "no such object");
    const std::string wanted = method == "PUT" ? "put" : method == "GET" ? "get" : method == "DELETE" ? "delete" : "";
    // Ties the HTTP method to the signed operation, so an address issued for download cannot be
    // used to delete.
    if (wanted.empty() || op != wanted) return Text(403, "the address is not for this request");
    // Eighteen digits fit in a long long, so this check keeps stoll from throwing on non-digits or
    // overflow.
    if (expires.empty() || expires.size() > 18 || expires.find_first_not_of("0123456789") != std::string::npos)
        return Text(403, "the address has no expiry");
    // The expiry second itself still counts as valid: a link for 1300 works at 1300 and fails at
    // 1301.
    if (std::stoll(expires) < static_cast<long long>(now)) return Text(403, "the address has expired");
    // Must match the path built in Link character for character, or no signature would verify.
    const std::string path = std::string(STORAGE_PREFIX) + account + "/" + invoiceId + "/" + imageFile;
    const std::string expected = Signature(op, path, expires);
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both. Its running time does not depend on where the texts differ, unlike an ordinary
    // comparison.
    if (expected.empty() || sig.size() != expected.size() || CRYPTO_memcmp(sig.data(), expected.data(), sig.size()) != 0)
        return Text(403, "the signature does not match");

    const std::filesystem::path file = images_ / account / invoiceId / imageFile;
    if (method == "PUT") {
        if (body.empty()) return Text(400, "no photograph");
        // A photograph of exactly 16777216 bytes is still accepted.
        if (body.size() > MAX_PHOTO_BYTES) return Text(413, "the photograph is too large");
        // A truthy result is an error. Mode 0600 stands for reading and writing by the file's
        // owner alone.
        if (auto error = Engine::AtomicFile::Write(file, body, 0600)) return Text(500, "cannot keep the photograph");
        return Text(200, "");
    }
    if (method == "GET") {
        auto content = Engine::AtomicFile::Read(file);
        if (!content) return Text(404, "no such object");
        return {200, std::move(*content), "image/jpeg"};
    }
    // As object storage does: deleting what is not there is no error.
    std::error_code error;
    // The error_code form is used because the plain one throws on failure.
    std::filesystem::remove(file, error);
    return Text(204, "");
}

}  // namespace Orvalis::DemoBackend
