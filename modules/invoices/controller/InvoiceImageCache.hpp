#pragma once
// The photographs of the invoices on the device: one JPEG file per photograph in the folder
// "InvoiceImages" of the persistent data folder, named by its key (invoice id + "_" + image
// id) and ".jpg". Each file is written whole and atomically, so a photograph is either there
// as saved or not there at all, and saving one never rewrites the others.
//
// Keys are made only of checked GUID texts (InvoicesController checks them), so a key is
// always a plain file name. A cache is a folder value: make it on the main thread (Default)
// and hand copies to worker threads; one lock covers every cache's files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoiceImageCache {
public:
    static constexpr const char* FOLDER_NAME = "InvoiceImages";
    static constexpr const char* FILE_EXTENSION = ".jpg";

    explicit InvoiceImageCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // FOLDER_NAME in the persistent data folder as it is now.
    static InvoiceImageCache Default();

    static std::string Key(std::string_view invoiceId, std::string_view imageId);
    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path PathOf(std::string_view key) const;

    // The stored bytes; nothing when the entry is absent, empty or unreadable.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view key) const;
    // Replaces the entry; the error text when the file could not be written (the old one, if
    // any, is then still there).
    std::optional<std::string> Write(std::string_view key, std::span<const std::uint8_t> bytes) const;
    // Whether the entry holds exactly these bytes.
    bool Holds(std::string_view key, std::span<const std::uint8_t> bytes) const;
    // Removes the entry; whether there was one.
    bool Remove(std::string_view key) const;
    bool Contains(std::string_view key) const;

private:
    std::filesystem::path folder_;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
