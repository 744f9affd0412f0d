/*
 * Builds a message's display text and fetches its pictures in sequence. Each download delivers its
 * sprite through a callback that stores it in the record before raising the matching event. Since
 * the record can go away while a download is pending, callbacks and resumed code reach it through
 * a Ref and check it first.
 */
#include "data/models/Message.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/image/Sprite.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

std::string Message::GetText(int) const {
    if (!ShowDate) return Body;
    return DateFromUtc.ToString("dd.MM.yyyy.") + "\n\n" + Body;
}

// The callbacks are named locals, not temporaries of the co_await expression: g++ 12 destroys
// such temporaries' captures twice.
Engine::Task<void> Message::DownAsync() {
    if (ImagesCount <= 0) co_return;
    // This overwrites the record's own path: with 3 images, ImagePath becomes Image1Path and stays
    // so.
    if (ImagesCount >= 2) ImagePath = Image1Path;
    Engine::Ref<Message> self(this);
    Engine::Ref<DatabaseContext> client = RecordPictures::Client("Message", Id, "picture download");
    if (!client) co_return;

    DatabaseContext::SpriteCallback onImage = [self](std::shared_ptr<Engine::Sprite> sprite) {
        Message* message = self.Get();
        if (!message) return;
        message->Image = std::move(sprite);
        message->OnImageReady.Raise(0);
    };
    co_await client->DownloadImage(ImagePath.value_or(""), std::move(onImage));

    // Looked up again because the record or the client may have gone during the await.
    Message* message = self.Get();
    if (!message || !message->ImageSmallPath || message->ImageSmallPath->empty() || !client) co_return;
    DatabaseContext::SpriteCallback onSmallImage = [self](std::shared_ptr<Engine::Sprite> sprite) {
        Message* message = self.Get();
        if (!message) return;
        message->SmallImage = std::move(sprite);
        message->OnSmallImageReady.Raise(0);
    };
    co_await client->DownloadImage(*message->ImageSmallPath, std::move(onSmallImage));
}

}  // namespace Orvalis::Database::Models
