#pragma once
// What the shell needs of subsystems built on top of it, as interfaces those subsystems
// implement. Each implementer puts itself into the matching slot when it is created; a slot
// whose component was destroyed reads empty.
#include <string>
#include <vector>

#include "shell/app/ServiceRef.hpp"

namespace Orvalis::ApplicationManagement {

// The loyalty module's full-screen code scanner; the back key leaves it.
class ICodeScanScreen {
public:
    virtual ~ICodeScanScreen() = default;
    virtual void Exit() = 0;
    static inline ServiceRef<ICodeScanScreen> Current;
};

// The push-message manager, handed over to once the messaging platform is available.
class IPushMessagingManager {
public:
    virtual ~IPushMessagingManager() = default;
    virtual void PostFCMInitialize() = 0;
};

// The ids of inbox messages already counted as received, kept in the settings file.
class IReceivedMessagesStore {
public:
    virtual ~IReceivedMessagesStore() = default;
    virtual std::vector<int> ReceivedMessagesIDList() const = 0;
    virtual void SetReceivedMessagesIDList(std::vector<int> ids) = 0;
    static inline ServiceRef<IReceivedMessagesStore> Current;
};

// The user-data location service: module home views that use the position tell it when they
// open, so that it can ask for the location-permission gallery of their module.
class IModuleViewLocationRequests {
public:
    virtual ~IModuleViewLocationRequests() = default;
    virtual void OnModuleViewOpened(const std::string& moduleViewTag) = 0;
    static inline ServiceRef<IModuleViewLocationRequests> Current;
};

}  // namespace Orvalis::ApplicationManagement
