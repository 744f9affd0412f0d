/*
 * Builds the account window in code: a header bar and, below it, four forms laid over each other
 * in one area. Small builders at the top make the captions, buttons and inputs; the Build
 * functions call them in the order the rows appear and store each control in the form's public
 * fields, which is how the form classes reach their controls. The forms start inactive and carry a
 * kind, by which AccountWindow picks the one to show. The two functions at the end hook the window
 * builder and the account manager into the application.
 */
#include "account/screens/AccountScreens.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "account/windows/AccountWindow_LogInForm.hpp"
#include "account/windows/AccountWindow_RegisterForm.hpp"
#include "account/windows/AccountWindow_ResetPasswordForm.hpp"
#include "account/windows/AccountWindow_SettingsForm.hpp"
#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/PasswordInputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/localization/LocaleText.hpp"

namespace Orvalis::Account {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using S = Nimbrel::UI::Screens::StyleSheet;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::InputFieldControl;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::TextStyle;
using UI::Windows::AccountWindowForm;

constexpr float FIELD_HEIGHT = 130;
constexpr Engine::Color FIELD{0.94f, 0.95f, 0.97f, 1};
constexpr Engine::Color DANGER{0.82f, 0.2f, 0.2f, 1};
constexpr TextStyle NOTE{36, Engine::FontStyle::Normal, Engine::TextAnchor::MiddleCenter, {0.4f, 0.4f, 0.4f, 1}};

// Puts a LocaleText beside the text and hands it both wordings. The Croatian text comes before the
// English one here and in the builders below, and swapping two arguments would still compile. A
// null text is ignored, so callers can pass the result of a Get() unchecked.
void Localize(Engine::Text* text, const std::string& hr, const std::string& en) {
    if (!text) return;
    auto* localized = text->Object()->AddComponent<ApplicationManagement::LocaleText>();
    localized->text = text;
    localized->hr = hr;
    localized->en = en;
}

Engine::Text* Heading(Engine::SceneObject* parent, const std::string& hr, const std::string& en) {
    Engine::Text* text = Kit::Label(parent, "Title", {.cell = Cell::Size(-1, 110), .text = S::TITLE}, hr);
    Localize(text, hr, en);
    return text;
}

// The height is fixed by the caller and doesn't follow the text: the "or" divider takes 80, the
// default is 120, and the longer explanations in the settings pass 160.
Engine::Text* Note(Engine::SceneObject* parent, const std::string& name, const std::string& hr, const std::string& en,
                   float height = 120) {
    Engine::Text* text = Kit::Label(parent, name, {.cell = Cell::Size(-1, height), .text = NOTE}, hr);
    Localize(text, hr, en);
    return text;
}

// A filled button: the module's colour inside a module, the window's over the main menu.
ButtonControl* MainButton(Engine::SceneObject* parent, const std::string& name, const std::string& hr,
                          const std::string& en, bool applyAppearance = true, Engine::Color color = S::ACCENT) {
    auto* button = Kit::Button(parent, name,
                               {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                .background = color,
                                .label = S::BUTTON.Coloured(S::PANEL),
                                .applyAppearanceChanges = applyAppearance},
                               hr);
    // Of the button builders here only this one turns on a disabled colour, so a main button that
    // can't be pressed goes grey instead of keeping its fill.
    button->SetApplyDisabledColor(true);
    button->disabledColor = {0.75f, 0.75f, 0.75f, 1};
    Localize(button->text.Get(), hr, en);
    return button;
}

// A secondary button (links between the forms, cancel): filled like the main one, lower.
ButtonControl* LinkButton(Engine::SceneObject* parent, const std::string& name, const std::string& hr,
                          const std::string& en) {
    auto* button = Kit::Button(parent, name,
                               {.cell = Cell::Size(-1, 90),
                                .background = S::ACCENT,
                                .label = S::BUTTON.Coloured(S::PANEL),
                                .applyAppearanceChanges = true},
                               hr);
    Localize(button->text.Get(), hr, en);
    return button;
}

// A button that opts out of appearance changes: it keeps the light fill and the default label
// colour when the window hands its forms another appearance. Used for the external sign-ins, the
// settings menu and the picture buttons.
ButtonControl* LightButton(Engine::SceneObject* parent, const std::string& name, const std::string& hr,
                           const std::string& en) {
    auto* button = Kit::Button(parent, name,
                               {.cell = Cell::Size(-1, S::BUTTON_HEIGHT),
                                .background = S::LIGHT_BUTTON,
                                .label = S::BUTTON,
                                .applyAppearanceChanges = false},
                               hr);
    Localize(button->text.Get(), hr, en);
    return button;
}

// T is the control class put on the field's object; it needs an inputField member, which is set
// here. The password flag only chooses the content type of the field, so a password control has to
// pass true as well, as PasswordInput does.
template <class T = InputFieldControl>
T* Input(Engine::SceneObject* parent, const std::string& name, const std::string& hr, const std::string& en,
         bool password = false) {
    Engine::InputField* field =
        Kit::InputField(parent, name,
                        {.cell = Cell::Size(-1, FIELD_HEIGHT),
                         .background = FIELD,
                         .contentType = password ? Engine::InputField::ContentType::Password
                                                 : Engine::InputField::ContentType::Standard},
                        hr);
    // The placeholder is held as a more general type, so only one that really is a Text gets the
    // two wordings.
    if (auto* placeholder = dynamic_cast<Engine::Text*>(field->Placeholder())) Localize(placeholder, hr, en);
    T* control = field->Object()->AddComponent<T>();
    control->inputField = field;
    return control;
}

// A password input with its show button at the right end.
Nimbrel::UI::Controls::PasswordInputFieldControl* PasswordInput(Engine::SceneObject* parent, const std::string& name,
                                                                const std::string& hr, const std::string& en) {
    auto* control = Input<Nimbrel::UI::Controls::PasswordInputFieldControl>(parent, name, hr, en, true);
    // Anchored to the middle of the field's right edge and moved 60 inwards, so it stays at that
    // end whatever width the field gets. The image has to be a raycast target, since it is also
    // the surface the button added below is pressed on.
    Engine::Image* eye = Kit::Image(control->Object(), "ShowButton",
                                    {.place = Placement::At({1, 0.5f}, {56, 56}, {-60, 0}),
                                     .color = S::ACCENT,
                                     .sprite = Nimbrel::UI::Screens::ShapeSprites::Disc(56),
                                     .raycastTarget = true});
    control->showButton = eye->Object()->AddComponent<Engine::Button>();
    control->showIconImage = eye;
    // Hidden: a full dot; shown: a small one.
    control->isHiddenIcon = Nimbrel::UI::Screens::ShapeSprites::Disc(56);
    control->isShownIcon = Nimbrel::UI::Screens::ShapeSprites::Disc(28);
    return control;
}

// A form: a column over the window below its header, hidden until the window shows it.
template <class F>
F* Form(Engine::SceneObject* area, const std::string& name, AccountWindowForm kind) {
    Engine::SceneObject* column = Kit::Column(area, name,
                                              {.place = Placement::Fill(),
                                               .padding = {S::PADDING, S::PADDING, S::PADDING, S::PADDING},
                                               .gap = S::GAP,
                                               .expandHeight = false})
                                      ->Object();
    F* form = column->AddComponent<F>();
    form->form = kind;
    // Switched off last, after the component and its kind are in place; AccountWindow::ShowForm
    // opens it later.
    column->SetActive(false);
    return form;
}

// Covers a whole form while it waits. The form is a column, so without ignoreLayout the overlay
// would become one more row of it; both callers also add it after the other children so that it
// lies over them. It is returned inactive, and the form that stores it decides when to show it.
Engine::SceneObject* LoadingOverlay(Engine::SceneObject* form) {
    Engine::RectTransform* overlay =
        Kit::Panel(form, "LoadingOverlay", {.place = Placement::Fill(), .cell = {.ignoreLayout = true}, .color = S::FROSTED});
    // Makes the overlay take the pointer, so the fields and buttons under it can't be used while
    // it shows.
    if (auto* image = overlay->Object()->GetComponent<Engine::Image>()) image->SetRaycastTarget(true);
    Engine::Text* text = Kit::Label(overlay->Object(), "Text",
                                    {.place = Placement::Fill(), .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)},
                                    "…");
    Localize(text, "Učitavanje…", "Loading…");
    overlay->Object()->SetActive(false);
    return overlay->Object();
}

// The rows appear in the order of these calls. The three external sign-ins are light buttons under
// the "or" note, apart from the e-mail path above it.
UI::Windows::AccountWindow_LogInForm* BuildLogInForm(Engine::SceneObject* area) {
    auto* form = Form<UI::Windows::AccountWindow_LogInForm>(area, "LogInForm", AccountWindowForm::LogIn);
    Engine::SceneObject* column = form->Object();
    Heading(column, "Prijava", "Sign in");
    form->userNameInputField = Input(column, "UserNameInput", "E-mail adresa", "E-mail address");
    form->passwordInputField = PasswordInput(column, "PasswordInput", "Lozinka", "Password");
    form->submitButton = MainButton(column, "SubmitButton", "Prijavi se", "Sign in");
    form->resetPasswordButton = LinkButton(column, "ResetPasswordButton", "Zaboravljena lozinka?", "Forgot your password?");
    // The form's cancel slot holds the link to registration here: leaving the sign-in means going
    // to the other form. BuildRegisterForm uses the same slot for the way back.
    form->cancelButton = LinkButton(column, "RegisterButton", "Nemate račun? Registrirajte se",
                                    "No account yet? Register");
    Note(column, "Or", "ili", "or", 80);
    form->logInWithGoogleButton = LightButton(column, "GoogleButton", "Nastavi s Googleom", "Continue with Google");
    form->logInWithAppleButton = LightButton(column, "AppleButton", "Nastavi s Appleom", "Continue with Apple");
    form->logInWithFacebookButton = LightButton(column, "FacebookButton", "Nastavi s Facebookom", "Continue with Facebook");
    form->loadingOverlay = LoadingOverlay(column);
    return form;
}

// Address and password are each entered twice, in separate controls; the builder only creates the
// pairs, and nothing here compares them.
UI::Windows::AccountWindow_RegisterForm* BuildRegisterForm(Engine::SceneObject* area) {
    auto* form = Form<UI::Windows::AccountWindow_RegisterForm>(area, "RegisterForm", AccountWindowForm::Register);
    Engine::SceneObject* column = form->Object();
    Heading(column, "Registracija", "Register");
    form->userNameInputField = Input(column, "UserNameInput", "E-mail adresa", "E-mail address");
    form->confirmUserNameInputField = Input(column, "ConfirmUserNameInput", "Ponovite e-mail adresu", "Repeat the e-mail address");
    form->passwordInputField = PasswordInput(column, "PasswordInput", "Lozinka", "Password");
    form->confirmPasswordInputField = PasswordInput(column, "ConfirmPasswordInput", "Ponovite lozinku", "Repeat the password");
    form->submitButton = MainButton(column, "SubmitButton", "Registriraj se", "Register");
    form->cancelButton = LinkButton(column, "LogInButton", "Već imate račun? Prijavite se",
                                    "Already registered? Sign in");
    form->loadingOverlay = LoadingOverlay(column);
    return form;
}

// Needs only the address, since the new password is set through a mailed link. The cancel slot is
// the way back to the sign-in.
UI::Windows::AccountWindow_ResetPasswordForm* BuildResetPasswordForm(Engine::SceneObject* area) {
    auto* form =
        Form<UI::Windows::AccountWindow_ResetPasswordForm>(area, "ResetPasswordForm", AccountWindowForm::ResetPassword);
    Engine::SceneObject* column = form->Object();
    Heading(column, "Nova lozinka", "Reset the password");
    Note(column, "Explanation", "Poslat ćemo vam e-mail s poveznicom za novu lozinku.",
         "We will send you an e-mail with a link to set a new password.");
    form->userNameInputField = Input(column, "UserNameInput", "E-mail adresa", "E-mail address");
    form->submitButton = MainButton(column, "SubmitButton", "Pošalji", "Send");
    form->cancelButton = LinkButton(column, "CancelButton", "Natrag na prijavu", "Back to sign in");
    return form;
}

// Makes one page of the settings as two nested objects: an outer node that is switched on and off,
// and a column inside it that holds the rows. The column is returned because callers fill it next;
// they get the outer node from its Parent().
Engine::SceneObject* SubForm(Engine::SceneObject* settings, const std::string& name) {
    Engine::RectTransform* rect = Kit::Node(settings, name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The node is stretched over the settings form, and its top edge is then pulled down by 300 to
    // leave room for the user details. In a form 1500 high the page gets the lower 1200.
    rect->SetOffsetMax({0, -300});
    Engine::SceneObject* column =
        Kit::Column(rect->Object(), "Column",
                    {.place = Placement::Fill(), .padding = {S::PADDING, S::PADDING, 0, S::PADDING}, .gap = S::GAP, .expandHeight = false})
            ->Object();
    rect->Object()->SetActive(false);
    return column;
}

// Doesn't use Form, because the settings are no single column: the user details stay at the top
// and four pages share the space below. So the kind and the inactive start, which Form gives the
// others, are set by hand here.
UI::Windows::AccountWindow_SettingsForm* BuildSettingsForm(Engine::SceneObject* area) {
    Engine::RectTransform* rect = Kit::Node(area, "SettingsForm", Placement::Fill());
    auto* form = rect->Object()->AddComponent<UI::Windows::AccountWindow_SettingsForm>();
    form->form = AccountWindowForm::Settings;
    Engine::SceneObject* root = rect->Object();
    // Stretched along the top edge: the width is the form's less one padding on each side, the
    // height 220, and the top lies one padding down. It therefore ends at padding + 220, which
    // must stay within the 300 that SubForm keeps free; a padding above 80 would make it overlap
    // the pages.
    form->userDetailsText = Kit::Label(root, "UserDetails",
                                       {.place = {{0, 1}, {1, 1}, {0.5f, 1}, {-2.f * S::PADDING, 220}, {0, -S::PADDING}},
                                        .text = S::TITLE.Aligned(Engine::TextAnchor::MiddleCenter)});

    Engine::SceneObject* main = SubForm(root, "RootSubForm");
    // The form must get the outer node, as that is the object SubForm switched off. Activating
    // just the column would show nothing while its parent is inactive. The same holds for the
    // other three pages.
    form->rootSubForm = main->Parent();
    form->personalDetailsButton = LightButton(main, "PersonalDetailsButton", "Osobni podaci", "Personal details");
    form->changePasswordButton = LightButton(main, "ChangePasswordButton", "Promjena lozinke", "Change the password");
    form->deleteAccountButton = LightButton(main, "DeleteAccountButton", "Brisanje računa", "Delete the account");
    form->logOutButton = MainButton(main, "LogOutButton", "Odjava", "Sign out");

    Engine::SceneObject* details = SubForm(root, "PersonalDetailsSubForm");
    form->personalDetailsSubForm = details->Parent();
    // Three levels with a task each: the frame is the 360 high row in the column, the node inside
    // it stays a 360 by 360 square however wide the row is, and the mask on that square cuts off
    // whatever part of the preview reaches past it.
    Engine::RectTransform* frame = Kit::Node(details, "PictureFrame", {}, Cell::Size(-1, 360));
    Engine::RectTransform* window = Kit::Node(frame->Object(), "Picture", Placement::Sized({360, 360}));
    window->Object()->AddComponent<Engine::RectMask2D>();
    Engine::Image* preview = Kit::Image(window->Object(), "Preview", {.place = Placement::Fill(), .preserveAspect = true});
    form->personalDetailsSubForm_SelectProfileImagePreviewImage = preview;
    // The fitter sits on the preview, not on the masked square, so fitting a picture's proportions
    // changes the preview's size and leaves the square as it is.
    form->personalDetailsSubForm_SelectProfileImageAspectRatioFitter = preview->Object()->AddComponent<Engine::AspectRatioFitter>();
    // A nested row, so the two picture buttons stand side by side and use up one button height of
    // the column.
    Engine::SceneObject* pictureButtons = Kit::Row(details, "PictureButtons", {.cell = Cell::Size(-1, S::BUTTON_HEIGHT), .gap = S::GAP})->Object();
    form->personalDetailsSubForm_SelectProfileImageButton =
        LightButton(pictureButtons, "SelectPictureButton", "Odaberi sliku", "Choose a picture");
    form->personalDetailsSubForm_RemoveProfileImageButton =
        LightButton(pictureButtons, "RemovePictureButton", "Ukloni sliku", "Remove the picture");
    form->personalDetailsSubForm_NicknameInputField = Input(details, "NicknameInput", "Nadimak", "Nickname");
    form->personalDetailsSubForm_SubmitButton = MainButton(details, "SaveButton", "Spremi", "Save");
    form->personalDetailsSubForm_CancelButton = LinkButton(details, "CancelButton", "Odustani", "Cancel");

    // Has no password fields: as the explanation says, the change is made through a mailed link,
    // so the page only needs to send or cancel.
    Engine::SceneObject* password = SubForm(root, "ChangePasswordSubForm");
    form->changePasswordSubForm = password->Parent();
    Note(password, "Explanation", "Poslat ćemo vam e-mail s poveznicom za promjenu lozinke.",
         "We will send you an e-mail with a link to change your password.", 160);
    form->changePasswordSubForm_SubmitButton = MainButton(password, "SubmitButton", "Pošalji e-mail", "Send the e-mail");
    form->changePasswordSubForm_CancelButton = LinkButton(password, "CancelButton", "Odustani", "Cancel");

    Engine::SceneObject* removal = SubForm(root, "DeleteAccountSubForm");
    form->deleteAccountSubForm = removal->Parent();
    Note(removal, "Explanation", "Račun i njegovi podaci bit će trajno obrisani. Upišite lozinku za potvrdu.",
         "The account and its data will be deleted for good. Type your password to confirm.", 160);
    form->deleteAccountSubForm_PasswordInputField = PasswordInput(removal, "PasswordInput", "Lozinka", "Password");
    // The red fill comes with applyAppearance off. Otherwise the appearance that
    // AccountWindow::Awake passes to the forms, or a module's colour, could replace the warning
    // colour.
    form->deleteAccountSubForm_SubmitButton = MainButton(removal, "SubmitButton", "Obriši račun",
                                                         "Delete the account", false, DANGER);
    form->deleteAccountSubForm_CancelButton = LinkButton(removal, "CancelButton", "Odustani", "Cancel");
    // Like the pages inside it, the form itself starts inactive. A page is visible only when both
    // the form and that page are active.
    root->SetActive(false);
    return form;
}

Engine::SceneObject* BuildAccountWindow(Engine::SceneObject* parent) {
    // Lives until the return, so the whole tree is built within it. AccountWindow::Awake goes
    // through the header and the forms, which are filled in only further down, so they have to be
    // complete before it runs.
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::AccountWindow>("AccountWindow", parent);
    Engine::SceneObject* root = window->Object();

    // With expandWidth off the close button keeps its square cell, and the wide title cell takes
    // the rest of the bar.
    Engine::SceneObject* bar = Kit::Row(root, "Header",
                                        {.place = Placement::Top(S::BUTTON_HEIGHT),
                                         .padding = {S::PADDING, S::PADDING, 0, 0},
                                         .gap = S::GAP,
                                         .alignment = Engine::TextAnchor::MiddleLeft,
                                         .expandWidth = false})
                                   ->Object();
    // The header component goes on the window's root, while the title and the button it refers to
    // are children of the bar.
    auto* header = root->AddComponent<Nimbrel::UI::Views::WindowHeader>();
    header->titleText = Kit::TextLabel(bar, "Title", {.cell = Cell::Wide(S::BUTTON_HEIGHT), .text = S::TITLE});
    Localize(header->titleText->text.Get(), "Račun", "Account");
    header->closeButton = Kit::Button(bar, "CloseButton",
                                      {.cell = Cell::Size(S::BUTTON_HEIGHT, S::BUTTON_HEIGHT),
                                       .background = S::CLEAR,
                                       .label = S::GLYPH,
                                       .applyAppearanceChanges = false},
                                      "×");

    Engine::RectTransform* area = Kit::Node(root, "Forms", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Lowers the top edge by the height of the bar, so no form reaches under the header.
    area->SetOffsetMax({0, -S::BUTTON_HEIGHT});
    // The order has no effect on which form opens, since ShowForm searches by kind. Each kind
    // should be here once: of two alike, only the first would ever be opened.
    window->forms = {BuildLogInForm(area->Object()), BuildRegisterForm(area->Object()),
                     BuildResetPasswordForm(area->Object()), BuildSettingsForm(area->Object())};
    return root;
}

// The picture of a user who has none: a head and shoulders on a soft blue.
std::shared_ptr<Engine::Sprite> DefaultProfilePicture() {
    constexpr int SIZE = 256;
    auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
    const Engine::Color background{0.80f, 0.86f, 0.93f, 1}, figure{1, 1, 1, 1};
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // y runs up: the head at 62 % of the height, the shoulders rising from the bottom.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Distance inside a circle of radius 52 around (128, 158): positive within, negative
            // outside. At pixel (128, 209) the centre is about 51.5 away, which gives 0.5, a
            // half-covered edge pixel.
            const float head = 52 - std::hypot(px - 128, py - 158);
            // The same idea for an ellipse around (128, 20) with half axes 96 and 82, but in
            // relative units: 1 at the centre, 0 on the outline. Its top is at y = 102 and the
            // head's lowest point at 106, so a narrow gap separates them.
            const float shoulders = 1 - std::hypot((px - 128) / 96, (py - 20) / 82);
            // The larger value joins the two shapes, and clamping leaves a soft edge. The factor
            // 40 brings the relative shoulder value near the pixel scale of the head: at the top
            // of the ellipse one pixel is 1/82, times 40 about 0.49, so that edge fades over about
            // two pixels. Pixel (0, 0) gives about -151 and -14, thus 0 and plain background.
            const float cover = std::clamp(std::max(head, shoulders * 40), 0.f, 1.f);
            texture->SetPixel(x, y, Engine::Color::Lerp(background, figure, cover));
        }
    // Must follow the last SetPixel, so that the finished picture is what the sprite shows.
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

}  // namespace

// Only adds a step to the list; the manager and its default picture are created when the main
// scene runs its service steps. The manager's object becomes a child of the context's services
// object.
void AddToMainScene(MainSceneParts& parts) {
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject::Create("AccountManager", context.servicesObject)
            ->AddComponent<ApplicationManagement::AccountManager>()
            ->defaultProfileImage = DefaultProfilePicture();
    });
}

// Passes the builder itself and doesn't call it, so no window is built at this point. The path is
// the key by which the window is looked up and has to match the one its users ask for.
void RegisterAccountScreens() { Engine::Resources::RegisterScreen("Windows/AccountWindow", BuildAccountWindow); }

}  // namespace Orvalis::Account
