#pragma once
// What the text-and-image viewer needs of a record: a text and an illustration for a variation
// (0 is the first pair; records with one pair ignore it), the illustration's frames, where it
// stands, and an event when it has downloaded (raised with the variation it belongs to).
#include <memory>
#include <string>

#include "data/models/ImagePosition.hpp"
#include "engine/core/Event.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis {

class ITextAndImageEntity {
public:
    virtual ~ITextAndImageEntity() = default;

    virtual std::string GetText(int variation) const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetImage(int variation) const = 0;
    virtual std::string GetImage1Path(int variation) const = 0;
    // 0 or less: no illustration.
    virtual int GetImageCount(int variation) const = 0;
    virtual ImagePosition GetImagePosition(int variation) const = 0;
    // Starts the illustration's download without waiting for it.
    virtual void DownloadDescriptionImage1(int variation) = 0;
    // The record's own ready event of the illustration: subscribing here subscribes there.
    virtual Engine::Event<int>& OnDescriptionImageReady() = 0;
};

}  // namespace Orvalis
