/*
 * Works out the name to show for a user and fetches the profile picture. DownAsync and
 * DownAsyncForce both lead to DownloadProfileImage when there is a path and differ in what happens
 * to the picture before that and without one. The download stores its result in ProfileImage and
 * then raises OnProfileImageReady.
 */
#include "data/models/ApplicationUser.hpp"

#include <string_view>

#include "data/account/IAccountService.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/image/Sprite.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

namespace {

// Empty text counts as blank too, since the search then finds nothing.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

std::string_view Trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

std::shared_ptr<Engine::Sprite> DefaultPicture() {
    auto* account = Engine::Service<ApplicationManagement::IAccountService>::Get();
    return account ? account->DefaultProfileImage() : nullptr;
}

}  // namespace

bool ApplicationUser::HasAnyName() const { return !IsBlank(DisplayName) || !IsBlank(FirstName) || !IsBlank(LastName); }

std::string ApplicationUser::FinalDisplayName() const {
    if (!IsBlank(DisplayName)) return DisplayName;
    // Trimming the joined text covers a missing part: an empty first name and "Ana" give " Ana",
    // then "Ana". With both blank nothing is left and the e-mail is used.
    std::string full(Trimmed(FirstName + " " + LastName));
    if (!full.empty()) return full;
    return Email.value_or("");
}

Engine::Task<void> ApplicationUser::DownAsync() {
    if (!IsBlank(ProfileImagePath)) return DownloadProfileImage();
    if (!ProfileImage) ProfileImage = DefaultPicture();
    return Engine::CompletedTask();
}

Engine::Task<void> ApplicationUser::DownAsyncForce() {
    // Dropped before the download, so the old picture is not shown while the new one is on its
    // way.
    ProfileImage = nullptr;
    if (IsBlank(ProfileImagePath)) return Engine::CompletedTask();
    return DownloadProfileImage();
}

Engine::Task<void> ApplicationUser::DownloadProfileImage() {
    DatabaseContext* client = RecordPictures::Client("ApplicationUser", 0, "profile picture download");
    if (!client) co_return;
    // The time stamp makes every sign-in fetch the picture anew rather than from a cache.
    // A path that already carries a query takes the stamp as one more argument.
    const char* joiner = ProfileImagePath.find('?') == std::string::npos ? "?t=" : "&t=";
    std::string url = ProfileImagePath + joiner + std::to_string(Engine::DateTime::Now().Ticks());
    // The download can outlast the user, so the callback holds a weak handle and does nothing once
    // it is null.
    Engine::Ref<ApplicationUser> self(this);
    DatabaseContext::SpriteCallback onLoaded = [self](std::shared_ptr<Engine::Sprite> sprite) {
        ApplicationUser* user = self.Get();
        if (!user) return;
        // A failed download still ends in the default picture and the event, so listeners get an
        // answer.
        user->ProfileImage = sprite ? std::move(sprite) : DefaultPicture();
        user->OnProfileImageReady.Raise();
    };
    co_await client->DownloadImage(std::move(url), std::move(onLoaded));
}

}  // namespace Orvalis::Database::Models
