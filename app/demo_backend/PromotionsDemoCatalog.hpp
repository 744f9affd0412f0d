#pragma once
// The fictional retailers, categories and banners of the demo promotions and the pictures drawn
// for them: one table that the demo backend's promotion routes and the picture tool share, so
// that every path the routes name is a picture the tool draws.
#include <array>
#include <string>

namespace Orvalis::DemoBackend {

struct PromotionsDemoRetailer {
    int id;
    const char* name;
    unsigned colour;  // 0xRRGGBB, the logo's background
    double latitude, longitude;  // its one store
};

struct PromotionsDemoCategory {
    int id;
    const char* nameHr;
    const char* nameEn;
    unsigned colour;
    const char* productsHr[5];  // the category's product names
};

// Four around Zagreb (the demo's fixed position), one in Split and one in Rijeka.
inline constexpr std::array<PromotionsDemoRetailer, 6> PROMOTIONS_DEMO_RETAILERS{{
    {201, "Košarica", 0xE53935, 45.8040, 15.9680},
    {202, "Svježe Polje", 0x43A047, 45.7960, 15.9950},
    {203, "Mega Dućan", 0x1E88E5, 45.8290, 16.0120},
    {204, "Drogerija Iris", 0x8E24AA, 45.8120, 15.9600},
    {205, "Jadranka Split", 0x00838F, 43.5081, 16.4402},
    {206, "Kvarner Market", 0xF4511E, 45.3271, 14.4422},
}};

inline constexpr std::array<PromotionsDemoCategory, 6> PROMOTIONS_DEMO_CATEGORIES{{
    {11, "Mliječni proizvodi", "Dairy", 0x42A5F5, {"Mlijeko 2,8%", "Jogurt", "Sir gauda", "Maslac", "Vrhnje"}},
    {12, "Pekarski proizvodi", "Bakery", 0xFFA726, {"Kruh polubijeli", "Kroasan", "Pecivo", "Burek", "Integralni kruh"}},
    {13, "Voće i povrće", "Fruit and vegetables", 0x66BB6A, {"Jabuke", "Banane", "Rajčica", "Krumpir", "Naranče"}},
    {14, "Pića", "Drinks", 0xEF5350, {"Sok od naranče", "Mineralna voda", "Ledeni čaj", "Kava mljevena", "Čaj od mente"}},
    {15, "Kozmetika", "Cosmetics", 0xAB47BC, {"Šampon", "Krema za ruke", "Pasta za zube", "Gel za tuširanje", "Dezodorans"}},
    {16, "Kućanstvo", "Household", 0x8D6E63, {"Deterdžent", "Papirnati ručnici", "Spužve", "Omekšivač", "Vreće za smeće"}},
}};

inline constexpr int PROMOTIONS_DEMO_BANNERS = 3;
inline constexpr int PROMOTIONS_DEMO_PRODUCTS = 150;

inline std::string PromotionsDemoLogoPath(int retailerId) {
    return "/media/promotions/logos/" + std::to_string(retailerId) + ".png";
}
inline std::string PromotionsDemoProductPath(int categoryId, int variant) {
    return "/media/promotions/products/" + std::to_string(categoryId) + "-" + std::to_string(variant % 5 + 1) + ".png";
}
inline std::string PromotionsDemoBannerPath(int index) {
    return "/media/promotions/banner-" + std::to_string(index + 1) + ".png";
}

}  // namespace Orvalis::DemoBackend
