#pragma once
// A gallery of pictures as the backend serves it under "slidegalleries": its id (what is
// recorded as seen) and its slides in showing order.
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::PermissionOnboarding {

struct Slide {
    std::string ImageUrl;            // a path under the backend's content address
    std::string BackgroundColorHex;  // six hex digits without "#", or empty

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("ImageUrl", &Slide::ImageUrl),
                          Engine::Field("BackgroundColorHex", &Slide::BackgroundColorHex)};
    }
};

struct SlideGallery {
    int Id = 0;
    std::string GalleryName;
    std::vector<Slide> Slides;  // null reads as empty: a gallery without pictures

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &SlideGallery::Id), Engine::Field("GalleryName", &SlideGallery::GalleryName),
                          Engine::Field("Slides", &SlideGallery::Slides)};
    }
};

}  // namespace Orvalis::PermissionOnboarding
