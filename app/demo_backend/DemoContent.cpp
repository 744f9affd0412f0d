/*
 * Loads the sample messages and galleries into memory, refusing the whole set at the first
 * structural error, and then answers gallery queries from that copy. Load reads and checks the
 * messages first, then turns each gallery record into a Gallery whose type and module type are
 * already numbers, so Galleries can compare them directly with a parsed query. The original JSON
 * record is kept beside those numbers and is what gets served. Once both lists are filled, Load
 * runs PicturePaths over them and turns unserved pictures into warnings.
 */
#include "app/demo_backend/DemoContent.hpp"

#include <algorithm>
#include <cctype>
#include <set>

namespace Orvalis::DemoBackend {

namespace {

using Json = DemoContent::Json;

// The message members PicturePaths reads; a picture member left out here would never be checked by
// Load.
const char* const MESSAGE_PICTURE_FIELDS[] = {"ImagePath", "Image1Path", "ImageSmallPath"};

std::optional<Json> ReadJson(const ContentFolder& folder, const char* name, std::string& error) {
    auto text = ContentFolder::ReadFile(folder.Root() / name);
    if (!text) {
        error = "cannot read " + (folder.Root() / name).string();
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad text gives a discarded value to test for
    // instead of a throw.
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        error = std::string(name) + " is not valid JSON";
        return std::nullopt;
    }
    if (!json.is_array()) {
        error = std::string(name) + " must hold an array";
        return std::nullopt;
    }
    return json;
}

// The record's integer "Id", unique within its file.
std::optional<int> CheckId(const Json& record, const std::string& where, std::set<int>& seen, std::string& error) {
    if (!record.is_object()) {
        error = where + " is not an object";
        return std::nullopt;
    }
    auto id = record.find("Id");
    if (id == record.end() || !id->is_number_integer()) {
        error = where + " has no integer \"Id\"";
        return std::nullopt;
    }
    int value = id->get<int>();
    // insert reports false when the id is already in the set, which makes one call both the
    // duplicate check and the record for later entries.
    if (!seen.insert(value).second) {
        error = where + " repeats the id " + std::to_string(value);
        return std::nullopt;
    }
    return value;
}

// A type given by name or by number; nothing for anything else.
template <class FromText>
std::optional<int> TypeOf(const Json& value, FromText fromText) {
    // A number goes back through text so that both forms meet the same range check: 6 becomes "6"
    // and, for a gallery type, gives the same 6 as "ModuleOnboarding".
    if (value.is_string()) return fromText(value.get<std::string>());
    if (value.is_number_integer()) return fromText(std::to_string(value.get<long long>()));
    return std::nullopt;
}

// A missing member and one that is not a string both come back empty, and callers take empty as
// "not given".
std::string TextOf(const Json& record, const char* member) {
    auto it = record.find(member);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Six or eight digits with no leading "#". The lambda takes unsigned char because isxdigit is
// undefined for negative values.
bool IsHexColour(const std::string& text) {
    return (text.size() == 6 || text.size() == 8) &&
           std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::optional<DemoContent> DemoContent::Load(const ContentFolder& folder, std::string& error) {
    DemoContent content;
    auto messages = ReadJson(folder, MESSAGES_FILE, error);
    if (!messages) return std::nullopt;
    std::set<int> messageIds;
    for (std::size_t i = 0; i < messages->size(); ++i) {
        // Entries count from 0, so the first message is reported as "messages.json entry 0".
        std::string where = std::string(MESSAGES_FILE) + " entry " + std::to_string(i);
        if (!CheckId((*messages)[i], where, messageIds, error)) return std::nullopt;
    }
    content.messages_ = std::move(*messages);

    auto galleries = ReadJson(folder, GALLERIES_FILE, error);
    if (!galleries) return std::nullopt;
    std::set<int> galleryIds;
    for (std::size_t i = 0; i < galleries->size(); ++i) {
        Json& record = (*galleries)[i];
        std::string where = std::string(GALLERIES_FILE) + " entry " + std::to_string(i);
        auto id = CheckId(record, where, galleryIds, error);
        if (!id) return std::nullopt;
        Gallery gallery;
        gallery.id = *id;
        auto type = record.find("Type");
        auto typeValue = type == record.end() ? std::nullopt : TypeOf(*type, GalleryQuery::TypeFromText);
        if (!typeValue) {
            error = where + " needs a \"Type\", one of the gallery type names";
            return std::nullopt;
        }
        gallery.type = *typeValue;
        // A null module type counts as absent and leaves the optional empty; an unknown one stops
        // the load.
        if (auto moduleType = record.find("ModuleType"); moduleType != record.end() && !moduleType->is_null()) {
            gallery.moduleType = TypeOf(*moduleType, GalleryQuery::ModuleTypeFromText);
            if (!gallery.moduleType) {
                error = where + " has an unknown \"ModuleType\"";
                return std::nullopt;
            }
        }
        if (auto slides = record.find("Slides"); slides != record.end() && !slides->is_null()) {
            if (!slides->is_array() || !std::ranges::all_of(*slides, [](const Json& s) { return s.is_object(); })) {
                error = where + " has \"Slides\" that are not an array of objects";
                return std::nullopt;
            }
            for (const Json& slide : *slides) {
                std::string colour = TextOf(slide, "BackgroundColorHex");
                if (!colour.empty() && !IsHexColour(colour)) {
                    content.warnings_.push_back(where + " has a slide colour that is not hexadecimal: " + colour);
                }
            }
        }
        // The move comes last because the iterators for the type, module type and slides all point
        // into this record.
        gallery.record = std::move(record);
        content.galleries_.push_back(std::move(gallery));
    }

    for (const std::string& path : content.PicturePaths()) {
        // Dropping the leading slash makes the path relative to the content folder: "/media/a.jpg"
        // is resolved as "media/a.jpg".
        bool served = path.starts_with(MEDIA_PREFIX) && folder.Resolve(path.substr(1));
        if (!served) content.warnings_.push_back("picture not served: " + path);
    }
    return content;
}

DemoContent::Json DemoContent::Galleries(const GalleryQuery& query) const {
    Json answer = Json::array();
    for (const Gallery& gallery : galleries_) {
        // Two empty optionals compare equal and an empty one differs from any value, so a gallery
        // without a module type matches only a query without one.
        if (gallery.type != query.type || gallery.moduleType != query.moduleType) continue;
        if (std::ranges::find(query.excludedIds, gallery.id) != query.excludedIds.end()) continue;
        answer.push_back(gallery.record);
    }
    return answer;
}

std::vector<std::string> DemoContent::PicturePaths() const {
    std::vector<std::string> paths;
    for (const Json& message : messages_) {
        for (const char* field : MESSAGE_PICTURE_FIELDS) {
            if (std::string path = TextOf(message, field); !path.empty()) paths.push_back(path);
        }
    }
    for (const Gallery& gallery : galleries_) {
        auto slides = gallery.record.find("Slides");
        // Load accepts galleries whose slides are absent or null, so both must be skipped here.
        if (slides == gallery.record.end() || !slides->is_array()) continue;
        for (const Json& slide : *slides) {
            if (std::string path = TextOf(slide, "ImageUrl"); !path.empty()) paths.push_back(path);
        }
    }
    return paths;
}

}  // namespace Orvalis::DemoBackend
