#pragma once
// What the shell needs of subsystems built on top of it, as interfaces those subsystems
// implement. Each implementer serves its interface through Engine::Service while it lives;
// without one the shell leaves that step out.
#include <string>
#include <vector>

#include "engine/core/Service.hpp"

namespace Nimbrel::UI::Views {
class Window;
}

namespace Orvalis::ApplicationManagement {

// The loyalty module's full-screen code scanner; the back key leaves it.
class ICodeScanScreen {
public:
    virtual ~ICodeScanScreen() = default;
    virtual void Exit() = 0;
};

// The push-message manager: started once the notification permission gallery has been
// passed, and handed over to once the messaging platform is available.
class IPushMessagingManager {
public:
    virtual ~IPushMessagingManager() = default;
    virtual void InitializeCloudMessaging() = 0;
    virtual void PostFCMInitialize() = 0;
};

// The device camera, started once the camera permission gallery has been passed.
class ICameraService {
public:
    virtual ~ICameraService() = default;
    virtual void InitializeCamera() = 0;
};

// The user's location service, started once the location permission gallery has been passed.
class ILocationService {
public:
    virtual ~ILocationService() = default;
    virtual void InitializeLocationService() = 0;
};

// The inbox: the ids of messages already counted as received, kept in the settings file, and
// its window (not opened yet).
class IInbox {
public:
    virtual ~IInbox() = default;
    virtual std::vector<int> ReceivedMessagesIDList() const = 0;
    virtual void SetReceivedMessagesIDList(std::vector<int> ids) = 0;
    virtual Nimbrel::UI::Views::Window* InboxWindow() = 0;
};

// A module view the menu's profile button opens; it puts the module's exit button into its
// header when opened that way.
class IProfileView {
public:
    virtual ~IProfileView() = default;
    virtual void AddExitModuleBackButton() = 0;
};

// The user-data location service: module home views that use the position tell it when they
// open, so that it can ask for the location-permission gallery of their module.
class IModuleViewLocationRequests {
public:
    virtual ~IModuleViewLocationRequests() = default;
    virtual void OnModuleViewOpened(const std::string& moduleViewTag) = 0;
};

}  // namespace Orvalis::ApplicationManagement
