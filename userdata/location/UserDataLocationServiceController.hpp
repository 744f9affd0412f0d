#pragma once
// Finds where the user is, from the device's location (through the map view) or from the
// public IP address. It starts once the location gallery has been passed, and asks for that
// gallery when a module view that uses the position opens.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "shell/app/ShellServices.hpp"

namespace Orvalis::UserData {

class UserDataLocationServiceController : public Engine::Component,
                                          public ApplicationManagement::ILocationService,
                                          public ApplicationManagement::IModuleViewLocationRequests {
public:
    static inline Engine::Ref<UserDataLocationServiceController> Instance;

    // Set on the scene.
    bool useIpLocation = false;
    bool useMapLocation = true;
    std::string googleApiKey;
    Engine::Ref<Engine::SceneObject> mapRoot;

    // Once per run, and only once the service really starts: not while the object is inactive.
    void InitializeLocationService() override;
    void OnModuleViewOpened(const std::string& moduleViewTag) override;

    bool IsServiceStarted() const { return started_; }
    bool IsMapInitialized() const { return mapInitialized_; }

    // Component
    void Awake() override {
        Instance = this;
        Engine::Service<ApplicationManagement::ILocationService>::Provide(this);
        Engine::Service<ApplicationManagement::IModuleViewLocationRequests>::Provide(this);
    }

private:
    Engine::Routine IpLookupRoutine();

    bool started_ = false;
    bool mapInitialized_ = false;
};

}  // namespace Orvalis::UserData
