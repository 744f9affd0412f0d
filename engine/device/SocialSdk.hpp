#pragma once
// The social-network SDK: initialised once, told when the app is activated, and able to cover
// the app with its own screens (it then calls the hide callback with false, and with true when
// the app shows again). Initialisation completes on the main thread in the next frame.
#include <functional>

namespace Engine {

class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isShown)>;

    static bool IsInitialized();
    static void Init(InitCallback onInitComplete = {}, HideCallback onHideApp = {});
    static void ActivateApp();
    static int ActivationCount();

    // Tests, for the current player: the initialisation fails; the SDK covers (false) or
    // uncovers (true) the app.
    static void SetFailInitialization(bool fail);
    static void SimulateAppShown(bool isShown);
};

}  // namespace Engine
