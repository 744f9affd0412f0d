/*
 * Switches between two child views and keeps the tab buttons' active flags in step with the one
 * that is open. Both the tab clicks and the first opening go through the same two Show methods.
 * The alphabetical tab puts its controls in the module header under this view's pointer, which is
 * why closing this view also has to remove them.
 */
#include "modules/catalogs/views/CatalogsHomeView.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Alphabetically.hpp"
#include "modules/catalogs/views/CatalogsHomeView_Category.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::UI::Views::Catalogs {

void CatalogsHomeView::Awake() {
    View::Awake();
    if (auto* tab = alphabeticalTabButton.Get()) tab->OnClick().AddListener([this] { ShowAlphabetical(); });
    if (auto* tab = categoryTabButton.Get()) tab->OnClick().AddListener([this] { ShowCategories(); });
}

void CatalogsHomeView::OnViewOpened() {
    View::OnViewOpened();
    PermissionOnboarding::OnboardingManagerSingleton::Request(
        PermissionOnboarding::Enums::SlideGalleryType::ModuleOnboarding,
        PermissionOnboarding::Enums::SlideGalleryModuleType::CatalogsModule);
    // A tab that is still open is kept; the alphabetical one is just the choice when neither is.
    bool alphabeticalOpen = alphabeticalView && alphabeticalView->IsOpen();
    bool categoriesOpen = categoryView && categoryView->IsOpen();
    if (!alphabeticalOpen && !categoriesOpen) ShowAlphabetical();
}

void CatalogsHomeView::ShowAlphabetical() {
    if (auto* tab = categoryView.Get()) tab->Close(false);
    if (auto* tab = alphabeticalView.Get()) tab->Open(false);
    if (auto* button = alphabeticalTabButton.Get()) button->SetActive(true);
    if (auto* button = categoryTabButton.Get()) button->SetActive(false);
}

void CatalogsHomeView::ShowCategories() {
    // Closing the alphabetical tab also takes its side menu toggle out of the header.
    if (auto* tab = alphabeticalView.Get()) tab->Close(false);
    if (auto* tab = categoryView.Get()) tab->Open(false);
    if (auto* button = alphabeticalTabButton.Get()) button->SetActive(false);
    if (auto* button = categoryTabButton.Get()) button->SetActive(true);
}

void CatalogsHomeView::Close(bool fade) {
    View::Close(fade);
    if (auto* module = Nimbrel::UI::Views::IModuleHost::Current()) module->RemoveControlsFromHeader(this);
}

}  // namespace Orvalis::UI::Views::Catalogs
