#pragma once
// One gallery request waiting to be shown: what was asked for, the pictures of every gallery
// the backend sent for it (paths, background colours and, once downloaded, the pictures, in
// parallel lists) and the ids of those galleries. An item without ids stands for a request
// that found no gallery.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/onboarding/Enums.hpp"

namespace Engine {
class Sprite;
}

class QueuedOnboarding {
public:
    using SlideGalleryTypeValue = Orvalis::PermissionOnboarding::Enums::SlideGalleryType;
    using SlideGalleryModuleTypeValue = Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;

    QueuedOnboarding(SlideGalleryTypeValue type, std::optional<SlideGalleryModuleTypeValue> moduleType)
        : SlideGalleryType(type), SlideGalleryModuleType(moduleType) {}

    SlideGalleryTypeValue SlideGalleryType;
    std::optional<SlideGalleryModuleTypeValue> SlideGalleryModuleType;
    std::vector<std::string> SlideGalleryImageList;
    std::vector<std::string> SlideGalleryImageBackgroundHexCodeList;
    std::vector<int> SlideGalleryIdList;
    // Null where a download failed.
    std::vector<std::shared_ptr<Engine::Sprite>> SlideGallerySpriteList;

    bool IsIdLess() const { return SlideGalleryIdList.empty(); }
};
