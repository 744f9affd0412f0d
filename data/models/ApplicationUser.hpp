#pragma once
// The signed-in user as the account API returns it: names, e-mail, the profile picture path
// and the account's copy of the settings file. On the device it adds the downloaded picture.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "engine/core/Event.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/Guid.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class ApplicationUser : public Entry {
public:
    Engine::Guid Id;
    std::optional<std::string> UserName;
    std::optional<std::string> Email;
    bool EmailConfirmed = false;
    std::string ProfileImagePath;
    std::string FirstName;
    std::string LastName;
    std::string DisplayName;
    std::optional<std::string> SavedAppData;  // the account's copy of the settings file
    std::optional<Engine::DateTime> LastAppLogInDateTime;
    std::optional<std::string> DeviceIds;

    // Client side only.
    std::shared_ptr<Engine::Sprite> ProfileImage;
    Engine::Event<> OnProfileImageReady;  // a download has set ProfileImage

    // Whether any of the display, first or last name is not blank.
    bool HasAnyName() const;
    // The display name, else "first last" trimmed, else the e-mail address.
    std::string FinalDisplayName() const;

    // Fetches the picture anew (the path with "?t=" + the local time in ticks) unless there is
    // no path; without a path the default picture stands in, once, with no event.
    Engine::Task<void> DownAsync() override;
    // Drops the picture and fetches it again; without a path it stays empty.
    Engine::Task<void> DownAsyncForce();

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &ApplicationUser::Id),
                          Engine::Field("UserName", &ApplicationUser::UserName),
                          Engine::Field("Email", &ApplicationUser::Email),
                          Engine::Field("EmailConfirmed", &ApplicationUser::EmailConfirmed),
                          Engine::Field("ProfileImagePath", &ApplicationUser::ProfileImagePath),
                          Engine::Field("FirstName", &ApplicationUser::FirstName),
                          Engine::Field("LastName", &ApplicationUser::LastName),
                          Engine::Field("DisplayName", &ApplicationUser::DisplayName),
                          Engine::Field("SavedAppData", &ApplicationUser::SavedAppData),
                          Engine::Field("LastAppLogInDateTime", &ApplicationUser::LastAppLogInDateTime),
                          Engine::Field("DeviceIds", &ApplicationUser::DeviceIds)};
    }

private:
    Engine::Task<void> DownloadProfileImage();
};

}  // namespace Orvalis::Database::Models
