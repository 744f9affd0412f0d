#pragma once
// A component that holds user data kept in the settings file. Initialize runs once when the
// settings controller is created, before any pass; each pass handles all of the component's
// keys and reports false when one of them failed.
namespace Orvalis::User {

class IUserSaveable {
public:
    virtual ~IUserSaveable() = default;
    virtual void Initialize() = 0;
    virtual bool OnSaveUserSettings() = 0;
    virtual bool OnLoadUserSettings() = 0;
};

}  // namespace Orvalis::User
