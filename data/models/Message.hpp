#pragma once
// One message of the user's inbox: a subject for the list row, a dated body with an optional
// picture (the first frame of an animated one) and small picture, web and buy links.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "data/models/ITextAndImageEntity.hpp"
#include "data/models/ImagePosition.hpp"
#include "engine/core/Event.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class Message : public Entry, public ITextAndImageEntity {
public:
    int Id = 0;
    int ClientId = 0;
    std::string Subject;
    std::string SubjectSmall;
    bool ShowDate = true;
    Engine::DateTime DateFromUtc = Engine::DateTime::MinValue();
    std::string Title;
    std::string Body;
    Orvalis::ImagePosition ImagePosition = Orvalis::ImagePosition::Bottom;
    std::optional<std::string> ImagePath;
    std::optional<std::string> Image1Path;
    std::optional<std::string> ImageSmallPath;
    int ImagesCount = 0;  // 0 no picture, 1 a still one, 2 or more an animated one
    std::string WebPageUrl;
    bool DisplayWebPageUrl = false;
    std::string BuyPageUrl;
    bool DisplayBuyPageUrl = false;
    std::string VideoPath;

    // Filled by DownAsync; the events are raised when each download has ended (argument 0).
    std::shared_ptr<Engine::Sprite> Image;
    Engine::Event<int> OnImageReady;
    std::shared_ptr<Engine::Sprite> SmallImage;
    Engine::Event<int> OnSmallImageReady;

    // The picture, then the small picture, one after the other.
    Engine::Task<void> DownAsync() override;

    // ITextAndImageEntity (the variation is ignored)
    // "dd.MM.yyyy." of DateFromUtc, an empty line and the body when ShowDate; else the body.
    std::string GetText(int variation) const override;
    std::shared_ptr<Engine::Sprite> GetImage(int) const override { return Image; }
    std::string GetImage1Path(int) const override { return Image1Path.value_or(""); }
    int GetImageCount(int) const override { return ImagesCount; }
    Orvalis::ImagePosition GetImagePosition(int) const override { return ImagePosition; }
    // DownAsync has already fetched the picture.
    void DownloadDescriptionImage1(int) override {}
    Engine::Event<int>& OnDescriptionImageReady() override { return OnImageReady; }

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Message::Id),
                          Engine::Field("ClientId", &Message::ClientId),
                          Engine::Field("Subject", &Message::Subject),
                          Engine::Field("SubjectSmall", &Message::SubjectSmall),
                          Engine::Field("ShowDate", &Message::ShowDate),
                          Engine::Field("DateFromUtc", &Message::DateFromUtc),
                          Engine::Field("Title", &Message::Title),
                          Engine::Field("Body", &Message::Body),
                          Engine::Field("ImagePosition", &Message::ImagePosition),
                          Engine::Field("ImagePath", &Message::ImagePath),
                          Engine::Field("Image1Path", &Message::Image1Path),
                          Engine::Field("ImageSmallPath", &Message::ImageSmallPath),
                          Engine::Field("ImagesCount", &Message::ImagesCount),
                          Engine::Field("WebPageUrl", &Message::WebPageUrl),
                          Engine::Field("DisplayWebPageUrl", &Message::DisplayWebPageUrl),
                          Engine::Field("BuyPageUrl", &Message::BuyPageUrl),
                          Engine::Field("DisplayBuyPageUrl", &Message::DisplayBuyPageUrl),
                          Engine::Field("VideoPath", &Message::VideoPath)};
    }
};

}  // namespace Orvalis::Database::Models
