/*
 * Builds the demo's banner records, encodes the clip and the numbered frames they point to, and
 * keeps signed analytics records in memory. The record builders are static and hold no state, so
 * their paths and client ids must agree with what Media and Clients answer. The map of encoded
 * media and the list of events share one mutex, so a Collect that arrives during the first media
 * request waits until encoding ends.
 */
#include "app/demo_backend/BannerDemo.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <sstream>

#include "app/demo_backend/OffersDemoCatalog.hpp"
#include "app/demo_backend/PromotionsDemoCatalog.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/video/VideoDecoder.hpp"

namespace Orvalis::DemoBackend {

namespace {

// Parts that are not whole integers are dropped one by one: "601,x,,702" gives 601 and 702. Order
// and duplicates are kept.
std::vector<int> ParseIds(const std::string& text) {
    std::vector<int> ids;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        try {
            std::size_t used = 0;
            // stoi stops at the first character it cannot use, so "12a" reads as 12 with used at
            // 2, and the length check rejects it. Empty or out-of-range parts throw and are
            // swallowed below.
            int id = std::stoi(part, &used);
            if (used == part.size()) ids.push_back(id);
        } catch (...) {
        }
    }
    return ids;
}

// Frame n of the description picture: a band of colour that moves along with n.
std::vector<unsigned char> Frame(int n) {
    constexpr int W = 709, H = 236;
    Engine::Texture2D texture(W, H);
    const Engine::Color32 colours[] = {{229, 57, 53}, {67, 160, 71}, {30, 136, 229}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Strips are 118 pixels wide. Frame 1 colours strips 2 and 5, frame 2 strips 1 and 4,
            // frame 3 strips 0, 3 and 6, so the bands step to the left. n must start at 1, since n
            // - 1 indexes the colours.
            bool band = (x / 118 + n) % 3 == 0;
            texture.SetPixel32(x, y, band ? colours[(n - 1) % 3] : Engine::Color32(245, 245, 245));
        }
    texture.Apply();
    return texture.EncodeToJPG(85);
}

// Four digits with leading zeros, so that n = 1 gives exactly FIRST_FRAME_PATH.
std::string FramePath(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "/media/banners/frame%04d.jpg", n);
    return name;
}

}  // namespace

BannerDemo::BannerDemo() = default;

// The pointer stays valid after the lock is released, because the map is filled once and not
// changed afterwards.
const std::vector<unsigned char>* BannerDemo::Media(const std::string& path) const {
    // Checked before the lock, so that a foreign path neither waits nor starts the encoding.
    if (path.rfind("/media/banners/", 0) != 0) return nullptr;
    // Made on first use: encoding the clip takes a moment that most runs never need.
    std::lock_guard lock(mutex_);
    if (media_.empty()) {
        media_[CLIP_PATH] = Engine::MakeTestClip({.width = 709, .height = 236, .seconds = 4, .framesPerSecond = 25});
        for (int n = 1; n <= FRAME_COUNT; ++n) media_[FramePath(n)] = Frame(n);
    }
    auto it = media_.find(path);
    // An encoder that returned no bytes leaves an empty entry, which is answered like an unknown
    // path.
    return it == media_.end() || it->second.empty() ? nullptr : &it->second;
}

std::string BannerDemo::MediaType(const std::string& path) {
    // The length check comes first because size() - 3 would wrap around on a shorter path.
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".ts") == 0 ? "video/mp2t" : "image/jpeg";
}

BannerDemo::Json BannerDemo::SpecialPromotions(const std::string& module) {
    // Any module other than "offers" gets the promotions set.
    const bool offers = module == "offers";
    const int base = offers ? 9101 : 8101;
    const int client = offers ? 601 : 701;
    auto banner = [&](int i) { return offers ? OffersDemoBannerPath(i % 2) : PromotionsDemoBannerPath(i % 3); };
    Json list = Json::array();
    list.push_back({{"Id", base},
                    {"ClientId", client},
                    {"Name", offers ? "Video ponude" : "Video akcija"},
                    {"Title", "Pogledajte naš video"},
                    {"Description", "Kratki video o ovotjednim akcijama, snimljen samo za demo."},
                    {"PromoStartDate", "2026-12-01T00:00:00"},
                    {"PromoEndDate", "2027-01-31T00:00:00"},
                    {"BannerImagePath", banner(0)},
                    {"ImagesCount", 1},
                    {"BannerVideoPath", CLIP_PATH}});
    list.push_back({{"Id", base + 1},
                    {"ClientId", client + 1},
                    {"Name", offers ? "Tjedan ponuda" : "Vikend popusti"},
                    {"Title", "Osam sekundi popusta"},
                    {"Description", "Ovaj se natpis zadržava osam sekundi."},
                    {"ShowDate", false},
                    {"BannerImagePath", banner(1)},
                    {"ImagesCount", 1},
                    {"BannerVideoLength", 8.0}});
    // The frames are announced by the first path and a count; Media makes the same FRAME_COUNT
    // files, numbered from 1.
    list.push_back({{"Id", base + 2},
                    {"ClientId", client + 2},
                    {"Name", offers ? "Zimska kupovina" : "Blagdanska kupovina"},
                    {"Title", "Kupite na vrijeme"},
                    {"Description", "Sve za blagdane na jednom mjestu. Posjetite nas ili kupite na mreži."},
                    {"PromoStartDate", "2026-12-01T00:00:00"},
                    {"PromoEndDate", "2027-01-06T00:00:00"},
                    {"BannerImagePath", banner(0)},
                    {"ImagesCount", 1},
                    {"PromoImage1Path", FIRST_FRAME_PATH},
                    {"PromoImagesCount", FRAME_COUNT},
                    {"PromoImagePosition", 0},
                    {"WebPageUrl", "https://www.example.com/blagdani"},
                    {"DisplayWebPageUrl", true},
                    {"BuyPageUrl", "https://shop.example.com/blagdani"},
                    {"DisplayBuyPageUrl", true}});
    return list;
}

BannerDemo::Json BannerDemo::Clients(const std::string& ids) {
    Json list = Json::array();
    for (int id : ParseIds(ids)) {
        // These ranges cover the three ClientId values of each set in SpecialPromotions; a further
        // banner needs its id added here.
        bool known = (id >= 601 && id <= 603) || (id >= 701 && id <= 703);
        if (known) list.push_back({{"Id", id}, {"Name", "Demo klijent " + std::to_string(id)}, {"IsEnabled", true}});
    }
    return list;
}

BannerDemo::Json BannerDemo::Retailers(const std::string& ids) {
    Json list = Json::array();
    for (int id : ParseIds(ids)) {
        for (const auto& retailer : OFFERS_DEMO_RETAILERS)
            if (retailer.id == id) list.push_back({{"Id", id}, {"Name", retailer.name}});
        for (const auto& retailer : PROMOTIONS_DEMO_RETAILERS)
            if (retailer.id == id) list.push_back({{"Id", id}, {"Name", retailer.name}});
    }
    return list;
}

// The hash covers the exact bytes of the text, so even a change of spacing in the JSON gives
// another signature.
std::string BannerDemo::Signature(const std::string& json, const std::string& key) {
    std::string text = json + key;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    // Base64 turns 3 bytes into 4 characters: 32 bytes give 4 * 11 = 44, plus one for the
    // terminating zero that EVP_EncodeBlock writes but does not count.
    unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    int written = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
}

BannerDemo::Recorded BannerDemo::Collect(const std::string& json, const std::string& sig) {
    // The signature is checked on the raw text before parsing, so unsigned input is answered with
    // 403 whatever its form.
    if (json.empty() || sig != Signature(json, ANALYTICS_KEY)) return {403, "bad signature"};
    // With exceptions turned off, malformed JSON comes back as a discarded value and ends in a
    // 400.
    Json record = Json::parse(json, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return {400, "the record is not a JSON object"};
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(record));
    return {200, ""};
}

// Returns a copy, so callers can read it while Collect goes on adding records.
std::vector<BannerDemo::Json> BannerDemo::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace Orvalis::DemoBackend
