#pragma once
// The fictional retailers of the demo offers and the pictures drawn for them: one table that
// the demo backend's offer routes and the picture tool share, so that every path the routes
// name is a picture the tool draws.
#include <array>
#include <string>

namespace Orvalis::DemoBackend {

struct OffersDemoRetailer {
    int id;
    const char* name;
    unsigned colour;  // 0xRRGGBB, the logo's background
    double latitude, longitude;
    bool mall;  // a shopping centre: its offers carry the brand logos of its shops
};

// Around Zagreb (the demo's fixed position), with a few in Split and Rijeka beyond any radius.
inline constexpr std::array<OffersDemoRetailer, 25> OFFERS_DEMO_RETAILERS{{
    {101, "Kvart Market", 0xE53935, 45.8150, 15.9819, false},
    {102, "Luka Shopping Centar", 0x3949AB, 45.7790, 15.9460, true},
    {103, "Zvonko Sport", 0x43A047, 45.8010, 16.0040, false},
    {104, "Mala Ljekarna", 0x00897B, 45.8120, 15.9700, false},
    {105, "Tehnoplus", 0x546E7A, 45.7960, 15.9300, false},
    {106, "Bosiljak Dom", 0x6D4C41, 45.8300, 16.0200, false},
    {107, "Mjesec Moda", 0xD81B60, 45.8080, 15.9650, false},
    {108, "Pčelica Kids", 0xFB8C00, 45.8200, 15.9500, false},
    {109, "Repić Ljubimci", 0x8E24AA, 45.7900, 16.0500, false},
    {110, "Vidik Optika", 0x1E88E5, 45.8130, 15.9780, false},
    {111, "Galerija Sava", 0x5E35B1, 45.7760, 15.9720, true},
    {112, "Zrno Bio", 0x7CB342, 45.8400, 15.9900, false},
    {113, "Ribar Outdoor", 0x00838F, 45.7650, 15.9100, false},
    {114, "Kutak Drogerija", 0xC2185B, 45.8050, 15.9950, false},
    {115, "Stolarija Hrast", 0x795548, 45.8600, 16.0300, false},
    {116, "Bit i Bajt", 0x37474F, 45.8010, 15.9550, false},
    {117, "Lavanda Kozmetika", 0x9575CD, 45.8170, 15.9880, false},
    {118, "Mrvica Pekara", 0xF4511E, 45.8110, 15.9720, false},
    {119, "Oaza Wellness", 0x26A69A, 45.7850, 15.9850, false},
    {120, "Plavi Val Centar", 0x0277BD, 45.8250, 15.9400, true},
    {121, "Sokol Bicikli", 0x2E7D32, 45.7990, 15.9210, false},
    {122, "Jadran Market Split", 0x0288D1, 43.5081, 16.4402, false},
    {123, "Marjan Moda Split", 0xAD1457, 43.5110, 16.4300, false},
    {124, "Kvarner Dom Rijeka", 0x4E342E, 45.3271, 14.4422, false},
    {125, "Učka Sport Rijeka", 0x558B2F, 45.3300, 14.4500, false},
}};

inline constexpr int OFFERS_DEMO_OFFER_PICTURES = 8;
// Its first offer plays the demo clip above and below its text.
inline constexpr int OFFERS_DEMO_VIDEO_RETAILER = 101;
inline constexpr int OFFERS_DEMO_BANNERS = 2;

inline std::string OffersDemoLogoPath(int retailerId) { return "/media/offers/logos/" + std::to_string(retailerId) + ".png"; }
inline std::string OffersDemoPicturePath(int index) {
    return "/media/offers/pictures/" + std::to_string(index % OFFERS_DEMO_OFFER_PICTURES + 1) + ".png";
}
inline std::string OffersDemoBannerPath(int index) { return "/media/offers/banner-" + std::to_string(index + 1) + ".png"; }
inline const char* OFFERS_DEMO_SEASON_PATH = "/media/offers/season.png";

}  // namespace Orvalis::DemoBackend
