/*
 * Keeps a label in the current language and placed over its tile. Paint sets the words, at Awake
 * and on each locale change; LateUpdate projects the tile's position through the menu camera and
 * hides or moves the text. Moving the label needs no new string lookup.
 */
#include "shell/mainmenu/MainMenuTileLabel.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/localization/StringTables.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::ApplicationManagement::MainMenu {

void MainMenuTileLabel::Awake() {
    LocalizationController* localization = LocalizationController::Instance.Get();
    if (localization) {
        localization->OnLocaleChanged.Subscribe(this, &MainMenuTileLabel::Paint);
        subscribedTo_ = localization;
    }
    Paint(localization ? localization->CurrentLocale() : Locale::HR);
}

void MainMenuTileLabel::OnDestroy() {
    if (LocalizationController* localization = subscribedTo_.Get())
        localization->OnLocaleChanged.Unsubscribe(this, &MainMenuTileLabel::Paint);
}

// The locale argument is ignored: it is there to fit OnLocaleChanged, and the lookup goes through
// the controller.
void MainMenuTileLabel::Paint(Locale) {
    if (!text) return;
    LocalizationController* localization = LocalizationController::Instance.Get();
    // Until the tables are ready a lookup gives the entry's key, which is no name to show.
    if (localization && !localization->IsInitialized()) text->SetText("");
    else text->SetText(localization ? localization->GetLocalizedString(TABLE, entry)
                                    : Engine::StringTables::Default().GetLocalizedString(TABLE, entry));
}

void MainMenuTileLabel::LateUpdate() {
    if (!text || !rect || !tile || !menuCamera) return;
    Engine::Vector3 screen = menuCamera->WorldToScreenPoint(tile->Position());
    // A point behind the camera still projects to some x and y, so a positive depth is required.
    bool visible = menuCamera->IsActive() && tile->Object()->ActiveInHierarchy() && screen.z > 0;
    text->SetEnabled(visible);
    if (!visible) return;
    Engine::Canvas* canvas = Object()->GetComponentInParent<Engine::Canvas>();
    // Screen pixels become canvas units: x = 600 at a scale factor of 2 gives 300. A missing
    // canvas or a factor of 0 counts as 1, which avoids dividing by zero.
    float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    Engine::Vector2 position{screen.x / scale, screen.y / scale};
    if (rect->AnchoredPosition() != position) rect->SetAnchoredPosition(position);
}

}  // namespace Orvalis::ApplicationManagement::MainMenu
