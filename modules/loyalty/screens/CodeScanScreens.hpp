#pragma once
// The loyalty module's scan screen resource and its code view.
#include "engine/core/SceneObject.hpp"

namespace Orvalis::UI::Views::Loyalty {
class CodeView;
}

namespace Orvalis::Loyalty {

// Sorts above the camera preview's canvas and below the windows, so that message windows
// show over a scan.
inline constexpr int SCAN_SCREEN_SORTING_ORDER = 60;
inline constexpr int CAMERA_PREVIEW_SORTING_ORDER = 50;

// "Screens/CodeScan": a full-screen canvas of its own at the scene root.
Engine::SceneObject* BuildCodeScanScreen(Engine::SceneObject* parent);
// The code view over the module's views, closed until a card is shown.
UI::Views::Loyalty::CodeView* BuildCodeView(Engine::SceneObject* views);

}  // namespace Orvalis::Loyalty
