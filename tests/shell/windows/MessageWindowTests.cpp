// The message window's kinds and icon places, its optional action button, and the dialog
// window's buttons made from the template.
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/windows/DialogWindow.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "framework/utilities/ShareUtility.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Views::View;
using Orvalis::UI::Windows::DialogWindow;
using Orvalis::UI::Windows::MessageIconPosition;
using Orvalis::UI::Windows::MessageType;
using Orvalis::UI::Windows::MessageWindow;

// Opens the app's message window with different kinds, icon places and buttons, and checks which
// of its parts are switched on. The fixture starts the app once per test and keeps the window in a
// shared pointer, so repeated opens within a test act on the same window and must undo what the
// previous one showed. The dialog fixture builds on it and reads the buttons back from the
// dialog's holder. The last test reaches the message window indirectly, by sharing a text.
class MessageWindowTest : public ShellFixture {
protected:
    MessageWindowTest() {
        StartApp();
        driver->Step();
        window = windows->GetWindow<MessageWindow>();
    }
    // Reads the object's own flag and ignores its parents, so a part can count as shown while
    // something above it is hidden.
    static bool Shown(Engine::Component* c) { return c->Object()->ActiveSelf(); }
    bool ButtonShown() const { return Shown(window->button.Get()); }

    MessageWindow* window = nullptr;
};

TEST_F(MessageWindowTest, EachKindShowsItsIconInItsPlace) {
    struct Case {
        MessageType type;
        MessageIconPosition position;
        // Expected own flags of the kind image, the loading indicator, the icon holder in the
        // workspace and the title bar icon. They are independent: an Error in the title bar
        // expects the kind image on while the holder is off.
        bool kindImage, loading, holder, titleIcon;
        Engine::Color color;
    };
    // Channels run from 0 to 1, so the warning yellow is 235/255 = 0.92156863 green and 4/255 =
    // 0.015686275 blue.
    const Engine::Color info{0, 1, 1, 1}, success{0, 1, 0, 1}, warning{1, 0.92156863f, 0.015686275f, 1}, error{1, 0, 0, 1};
    // The cast 42 matches no named kind and must behave like Unspecified, with every icon part
    // off.
    const Case cases[] = {
        {MessageType::Info, MessageIconPosition::Workspace, true, false, true, false, info},
        {MessageType::Success, MessageIconPosition::Workspace, true, false, true, false, success},
        {MessageType::Warning, MessageIconPosition::Workspace, true, false, true, false, warning},
        {MessageType::Error, MessageIconPosition::Workspace, true, false, true, false, error},
        {MessageType::Error, MessageIconPosition::TitleBar, true, false, false, true, error},
        {MessageType::Loading, MessageIconPosition::Workspace, false, true, true, false, {}},
        {MessageType::Loading, MessageIconPosition::TitleBar, false, true, false, true, {}},
        {MessageType::Unspecified, MessageIconPosition::Workspace, false, false, false, false, {}},
        {MessageType::Unspecified, MessageIconPosition::TitleBar, false, false, false, false, {}},
        {static_cast<MessageType>(42), MessageIconPosition::Workspace, false, false, false, false, {}},
    };
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->button.Get(), nullptr);
    // The window is not closed between rows, so each Open has to clear the row before. Loading in
    // the workspace, for example, follows Loading's neighbour Error in the title bar and must turn
    // the title icon off and the holder back on.
    for (const Case& c : cases) {
        // The kind fills the tens and the position the units, so the row with kind 42 is traced as
        // 420 plus its position.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.position));
        window->Open("Poruka", c.type, c.position, true);
        EXPECT_TRUE(window->IsOpen());
        EXPECT_EQ(window->MessageText(), "Poruka");
        EXPECT_EQ(Shown(window->messageTypeImage.Get()), c.kindImage);
        EXPECT_EQ(Shown(window->loadingIndicator.Get()), c.loading);
        EXPECT_EQ(window->messageIconHolder->ActiveSelf(), c.holder);
        EXPECT_EQ(Shown(window->titleBarIconImage.Get()), c.titleIcon);
        // Rows without a kind image carry an empty colour only as filler, so the colour is
        // compared just where the image is on.
        if (c.kindImage) {
            EXPECT_EQ(window->messageTypeImage->GetColor(), c.color);
        }
        EXPECT_FALSE(ButtonShown());
    }
}

TEST_F(MessageWindowTest, TheLoadingIndicatorRunsBesideTheText) {
    window->Open("Učitavanje...", MessageType::Loading, true);
    auto* indicator = window->loadingIndicator.Get();
    // Unlike Shown, this also requires every parent to be active. The frame timer moving above
    // zero then proves that the indicator is being updated, not merely visible.
    EXPECT_TRUE(indicator->Object()->ActiveInHierarchy());
    driver->Step(10);
    EXPECT_GT(indicator->FrameTimer(), 0.f);
}

TEST_F(MessageWindowTest, AnOpenWithoutButtonForgetsTheButtonAndItsAction) {
    int runs = 0;
    window->OpenWithButton("Spremljeno", MessageType::Success, "Pogledaj", [&] { ++runs; }, true);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(window->button->Text(), "Pogledaj");
    // OpenWithButton is given no position here, and the icon lands in the workspace holder.
    EXPECT_TRUE(window->messageIconHolder->ActiveSelf());
    EXPECT_FALSE(Shown(window->titleBarIconImage.Get()));
    window->Open("Greška", MessageType::Error, true);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(window->button->Text(), "");
    // Invoking the event directly gets past the hidden button, so a count of 0 proves that the
    // action was removed and not just put out of reach.
    window->button->OnClick().Invoke();
    EXPECT_EQ(runs, 0);
}

TEST_F(MessageWindowTest, TheActionRunsOnEveryTapAndTheWindowStaysOpen) {
    int runs = 0;
    window->OpenWithButton("Nova poruka", MessageType::Info, "Otvori", [&] { ++runs; }, false);
    driver->RunFor(0.5);
    // Two presses with no reopening between them must give two runs, so the action is not used up
    // by the first.
    window->button->button->Press();
    window->button->button->Press();
    EXPECT_EQ(runs, 2);
    driver->RunFor(2);
    EXPECT_TRUE(window->IsOpen()) << "the window never closes itself";
    EXPECT_EQ(windows->GetFocusedWindow(), window);
}

TEST_F(MessageWindowTest, TheFadeArgumentDoesNotDecide) {
    window->Open("Poruka", MessageType::Info, false);
    // The argument was false, yet the window is fading in.
    EXPECT_EQ(window->GetFadeState(), View::FadeState::FadingIn) << "the window's own Fade setting does";
    window->Header()->CloseButton()->button->Press();
    // No step runs after the press: IsOpen turns false at once, without waiting for a fade to end.
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(MessageWindowTest, AMessageWindowWithoutAButtonShowsButtonMessagesWithoutOne) {
    Engine::SceneObject* object = nullptr;
    MessageWindow* bare = nullptr;
    {
        // Only the text control and its engine text are wired inside the scope. The button and the
        // icon parts are left unset, which is the state this test needs.
        Engine::BuildScope scope;
        object = Engine::RectTransform::Create("BareMessageWindow", scene)->Object();
        bare = object->AddComponent<MessageWindow>();
        Engine::SceneObject* text = Engine::RectTransform::Create("Text", object)->Object();
        bare->messageText = text->AddComponent<Nimbrel::UI::Controls::TextControl>();
        bare->messageText->text = text->AddComponent<Engine::Text>();
    }
    int runs = 0;
    // The label and action have nowhere to go and are dropped, while the message itself is still
    // shown.
    bare->OpenWithButton("Bez gumba", MessageType::Warning, "Gumb", [&] { ++runs; }, true);
    EXPECT_TRUE(bare->IsOpen());
    EXPECT_EQ(bare->MessageText(), "Bez gumba");
    EXPECT_EQ(runs, 0);
}

class DialogWindowTest : public MessageWindowTest {
protected:
    // Returns labels in child order. The inactive template is skipped, and so are buttons already
    // marked for destruction that are still among the children.
    std::vector<std::string> Labels(DialogWindow* dialog) {
        std::vector<std::string> out;
        for (Engine::SceneObject* child : dialog->buttonsHolder->Object()->Children())
            if (child->ActiveSelf() && !child->IsDestroyPending())
                if (auto* b = child->GetComponent<ButtonControl>()) out.push_back(b->Text());
        return out;
    }
};

TEST_F(DialogWindowTest, ClearAndThreeNewButtonsShowTheNewOnesInCallOrder) {
    auto* dialog = windows->GetWindow<DialogWindow>();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> tapped;
    // The label is copied into the action because the action outlives this call; the list is
    // captured by reference so that taps reach the test.
    auto add = [&](const std::string& label) {
        return dialog->AddButton(label, nullptr, [&tapped, label] { tapped.push_back(label); });
    };
    dialog->SetTitle("Slika");
    add("Staro");
    dialog->Open(true);
    driver->RunFor(0.5);
    EXPECT_EQ(Labels(dialog), std::vector<std::string>{"Staro"});

    // Clearing while the dialog is open and adding in the same frame puts old and new buttons
    // close together. The new ones must neither vanish with the old nor be listed after them.
    dialog->Clear();
    EXPECT_EQ(dialog->Header()->TitleText(), "");
    ButtonControl* view = add("Pogledaj");
    add("Iz galerije");
    add("Kamera");
    dialog->SetTitle("Račun");
    driver->Step();
    EXPECT_EQ(Labels(dialog), (std::vector<std::string>{"Pogledaj", "Iz galerije", "Kamera"}));
    EXPECT_EQ(dialog->Header()->TitleText(), "Račun");
    // The new buttons are shown, but the template they are made from has to stay hidden.
    EXPECT_FALSE(dialog->buttonTemplate->Object()->ActiveSelf());
    view->button->Press();
    EXPECT_EQ(tapped, std::vector<std::string>{"Pogledaj"});
}

TEST_F(DialogWindowTest, ClearingAClosedDialogRemovesItsButtonsToo) {
    auto* dialog = windows->GetWindow<DialogWindow>();
    // Neither the icon nor the action is required to make a button.
    dialog->AddButton("Jedan", nullptr, nullptr);
    dialog->AddButton("Dva", nullptr, nullptr);
    dialog->Open(true);
    driver->RunFor(0.5);
    dialog->Close(true);
    driver->RunFor(0.5);
    // Guards the premise: the dialog must really be inactive before Clear, since removal from a
    // closed dialog is what is under test.
    ASSERT_FALSE(dialog->Object()->ActiveInHierarchy());
    dialog->Clear();
    dialog->AddButton("Tri", nullptr, nullptr);
    driver->Step();
    EXPECT_EQ(Labels(dialog), std::vector<std::string>{"Tri"});
}

TEST_F(MessageWindowTest, ASharedTextOnTheClipboardIsAnnouncedInTheUsersLanguage) {
    using Orvalis::ApplicationManagement::Locale;
    using Orvalis::ApplicationManagement::LocalizationController;
    struct Case {
        Locale locale;
        const char* message;
    };
    for (const Case& c : {Case{Locale::HR, "Tekst je kopiran u međuspremnik."},
                          Case{Locale::EN, "The text was copied to the clipboard."}}) {
        LocalizationController::Instance->SetLocale(c.locale);
        // Closing first and letting a second pass means that the open window below comes from this
        // round's share, not from the previous language's.
        window->Close(false);
        driver->RunFor(1);
        Orvalis::Utility::Sharing::ShareUtility::ShareText("Kupovna lista", "- Kruh\n");
        // The title "Kupovna lista" is left out: the clipboard gets the text alone, including its
        // line break.
        EXPECT_EQ(Engine::Clipboard::GetText(), "- Kruh\n");
        EXPECT_TRUE(window->IsOpen());
        EXPECT_EQ(window->MessageText(), c.message);
    }
}

}  // namespace
