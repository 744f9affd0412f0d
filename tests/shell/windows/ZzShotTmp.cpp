/*
 * Saves pictures of an error message, a dialog with three buttons and two onboarding steps, for a
 * person to look at. The one assertion is that localization becomes ready; nothing checks the
 * images. The message and the dialog are closed before the next window opens, and the clock runs
 * on before each picture so that transitions have time to finish.
 */
#include <gtest/gtest.h>
#include "engine/render/Renderer.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "shell/windows/DialogWindow.hpp"
#include "shell/onboarding/OnboardingWindow.hpp"
#include "shell/app/Tutorial.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/shell/app/ShellFixture.hpp"
using namespace ShellTesting;
class ShotTmp : public ShellFixture {};
TEST_F(ShotTmp, Shots) {
    StartApp();
    ASSERT_TRUE(driver->RunUntil([&] { return Orvalis::ApplicationManagement::LocalizationController::Instance->IsInitialized(); }, 600));
    Engine::Renderer r(540, 960);
    auto* m = windows->GetWindow<Orvalis::UI::Windows::MessageWindow>();
    m->OpenWithButton("Došlo je do greške u učitavanju. Molimo pokušajte ponovo.", Orvalis::UI::Windows::MessageType::Error, "Pokušaj ponovo", []{}, true);
    m->Header()->SetTitleText("Greška");
    driver->RunFor(0.6);
    r.SavePNG("/tmp/h9/shots/message.png");
    m->Close(true); driver->RunFor(0.6);
    auto* d = windows->GetWindow<Orvalis::UI::Windows::DialogWindow>();
    d->Clear(); d->SetTitle("Slika računa");
    d->AddButton("Pogledaj", nullptr, []{}); d->AddButton("Iz galerije", nullptr, []{}); d->AddButton("Kamera", nullptr, []{});
    d->Open(true); driver->RunFor(0.6);
    r.SavePNG("/tmp/h9/shots/dialog.png");
    d->Close(true); driver->RunFor(0.6);
    auto* ctx = Engine::RectTransform::Create("Ctx", scene->Find("MainCanvas"));
    ctx->SetAnchors({0,0},{0,0}); ctx->SetSizeDelta({200,100}); ctx->SetAnchoredPosition({300,1600});
    // Painted red so that the picture shows what the second bubble points at.
    ctx->Object()->AddComponent<Engine::Image>()->SetColor({1,0,0,1});
    windows->ShowOnboarding("W", {Orvalis::ApplicationManagement::Tutorial("General.Welcome"), Orvalis::ApplicationManagement::Tutorial("General.LanguageSwiching", ctx->Object(), 0)}, false, nullptr);
    driver->RunFor(0.5);
    r.SavePNG("/tmp/h9/shots/bubble1.png");
    // Moves from the centred first step to the one tied to the red rectangle, so both placements
    // are pictured.
    windows->GetWindow<Orvalis::Onboarding::OnboardingWindow>()->nextButton->button->Press();
    driver->RunFor(0.5);
    r.SavePNG("/tmp/h9/shots/bubble2.png");
}
