// The input controls: integer checking with its buttons, the typed text kept on a cancelled
// keyboard, the password's show button, the money sanitiser, the dropdown's ids and the
// long-press copy and paste pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/Dropdown.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/CurrencyInputFieldControl.hpp"
#include "framework/controls/DropdownControl.hpp"
#include "framework/controls/InputFieldActions.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/PasswordInputFieldControl.hpp"

namespace {

using Engine::InputField;
using Engine::Key;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::CurrencyInputFieldControl;
using Nimbrel::UI::Controls::DropdownControl;
using Nimbrel::UI::Controls::InputFieldActions;
using Nimbrel::UI::Controls::InputFieldControl;
using Nimbrel::UI::Controls::PasswordInputFieldControl;
using ContentType = InputField::ContentType;

// Builders for the controls under test. MakeField and MakeButton open no build scope themselves,
// so the caller must hold one while it adds components and fills in the control's fields;
// otherwise a control could wake before its references are set.
class InputControlsTest : public Testing::InputFixture {
protected:
    // `validated` is destroyed after this body has run. Releasing the player here means that the
    // listener writing to that vector cannot outlive it.
    ~InputControlsTest() override { player.reset(); }

    // A field with its label on a new object; the control is added by the caller in the scope.
    InputField* MakeField(const std::string& name, Engine::Rect area, ContentType type) {
        Engine::Image* background = PlaceImage(name, CanvasObject(), area);
        auto* field = background->Object()->AddComponent<InputField>();
        auto* label = Place("Text", background->Object(), {0, 0, area.width, area.height})->Object()->AddComponent<Engine::Text>();
        // The label covers the whole field, so it must let taps through to the background, which
        // carries the input field.
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetContentType(type);
        return field;
    }
    ButtonControl* MakeButton(const std::string& name, Engine::Rect area) {
        Engine::Image* image = PlaceImage(name, CanvasObject(), area);
        auto* control = image->Object()->AddComponent<ButtonControl>();
        control->image = image;
        control->button = image->Object()->AddComponent<Engine::Button>();
        // These tests start no application controller, so the buttons do not follow module
        // colours.
        control->applyAppearanceChanges = false;
        return control;
    }
    InputFieldControl* MakeIntegerField(int min, int max) {
        Engine::BuildScope scope;
        InputField* field = MakeField("Count", {100, 100, 400, 80}, ContentType::IntegerNumber);
        auto* control = field->Object()->AddComponent<InputFieldControl>();
        control->inputField = field;
        control->minValue = min;
        control->maxValue = max;
        control->addButton = MakeButton("Plus", {520, 100, 80, 80});
        control->subtractButton = MakeButton("Minus", {620, 100, 80, 80});
        return control;
    }
    // The control's fields are filled in before the scope ends. The currency sign includes its
    // leading space, which is why the placeholder reads "0,0 €".
    CurrencyInputFieldControl* MakeMoneyField() {
        Engine::BuildScope scope;
        InputField* field = MakeField("Amount", {100, 300, 400, 80}, ContentType::Standard);
        auto* control = field->Object()->AddComponent<CurrencyInputFieldControl>();
        control->_inputField = field;
        auto* placeholder = Place("Placeholder", field->Object(), {0, 0, 400, 80})->Object()->AddComponent<Engine::Text>();
        control->_inputFieldPlaceholderText = placeholder;
        control->_currencyCharacter = " €";
        control->OnCurrencyInputFieldValidated.AddListener([this](const std::string& s) { validated.push_back(s); });
        return control;
    }
    void Tap(Engine::SceneObject* object) { input->Tap(object); }

    std::vector<std::string> validated;
};

// Typed text that is no integer falls back to 1, but a typed 150 stays although the maximum is 99;
// only the buttons clamp. Plus on 150 gives 99, minus on 1 stays at 1, and plus on an empty field
// gives 1, not 2.
TEST_F(InputControlsTest, IntegerFieldFallsBackAndItsButtonsClamp) {
    InputFieldControl* control = MakeIntegerField(1, 99);
    InputField* field = control->InputField();
    ButtonControl* plus = control->addButton.Get();
    ButtonControl* minus = control->subtractButton.Get();
    struct Case {
        const char* before;
        ButtonControl* button;  // null: the text is set as if typed; else set silently, then tapped
        const char* after;
    };
    const Case cases[] = {
        {"5", nullptr, "5"},   {"", nullptr, "1"},    {"abc", nullptr, "1"}, {"150", nullptr, "150"},
        {"150", plus, "99"},   {"", plus, "1"},       {"1", minus, "1"},     {"50", minus, "49"},
        {"-", nullptr, "1"},   {"99", plus, "99"},
    };
    for (const Case& c : cases) {
        // Seven is neither an input nor a result in the table, so a text left over from the
        // previous case cannot make the next one pass.
        field->SetTextWithoutNotify("7");
        if (c.button) {
            // The silent set skips the check, which lets an out-of-range or empty text still be
            // there when the button is tapped.
            control->SetValueWithoutNotify(c.before);
            Tap(c.button->Object());
        } else {
            field->SetText(c.before);
        }
        EXPECT_EQ(field->GetText(), c.after) << c.before;
    }
}

// With the full int range the fallback is 0, so a lone "-" becomes "0". Plus at 2147483647 must
// stay there, since adding one in int arithmetic would overflow.
TEST_F(InputControlsTest, IntegerFieldWithDefaultBounds) {
    InputFieldControl* control = MakeIntegerField(INT_MIN, INT_MAX);
    InputField* field = control->InputField();
    field->SetText("0");
    Tap(control->subtractButton->Object());
    EXPECT_EQ(field->GetText(), "-1");
    field->SetText("-");
    EXPECT_EQ(field->GetText(), "0");
    field->SetText("2147483647");
    Tap(control->addButton->Object());
    EXPECT_EQ(field->GetText(), "2147483647");
    // Bounds above zero make the fallback the lower bound; below zero, the upper one.
    EXPECT_EQ(MakeIntegerField(-10, -3)->DefaultInteger(), -3);
}

// Entries alternate between cancelled and submitted on one field, because something remembered
// from a cancel could spoil the next submit. Text typed before Escape stays in the field, although
// the entry was cancelled.
TEST_F(InputControlsTest, CancelledKeyboardKeepsTheTypedTextAndASubmitKeepsEveryCharacter) {
    InputField* field = nullptr;
    {
        Engine::BuildScope scope;
        field = MakeField("Name", {100, 100, 600, 80}, ContentType::Standard);
        auto* control = field->Object()->AddComponent<InputFieldControl>();
        control->inputField = field;
    }
    // A cancel on the empty field, then an entry that is submitted.
    Tap(field->Object());
    input->PressKey(Key::Escape);
    Tap(field->Object());
    input->Type("Jaja");
    input->PressKey(Key::Return);
    EXPECT_EQ(field->GetText(), "Jaja");
    field->SetText("");

    Tap(field->Object());
    input->Type("Kruh");
    input->PressKey(Key::Escape);
    EXPECT_EQ(field->GetText(), "Kruh");
    EXPECT_FALSE(field->IsFocused());

    // The next entry is submitted: all of it stays.
    Tap(field->Object());
    input->Type(" i mlijeko");
    input->PressKey(Key::Return);
    EXPECT_EQ(field->GetText(), "Kruh i mlijeko");

    // A cancel with nothing typed keeps the text as it stands.
    Tap(field->Object());
    input->PressKey(Key::Escape);
    EXPECT_EQ(field->GetText(), "Kruh i mlijeko");
    Tap(field->Object());
    input->Type("!");
    input->PressKey(Key::Return);
    EXPECT_EQ(field->GetText(), "Kruh i mlijeko!");
}

TEST_F(InputControlsTest, PasswordShowButtonFlipsAndLeavingHidesAgain) {
    PasswordInputFieldControl* control = nullptr;
    auto hiddenIcon = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    auto shownIcon = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    Engine::Image* icon = nullptr;
    {
        Engine::BuildScope scope;
        // The field is made with the Standard type, so the masking checked below comes from the
        // password control.
        InputField* field = MakeField("Password", {100, 100, 600, 80}, ContentType::Standard);
        control = field->Object()->AddComponent<PasswordInputFieldControl>();
        control->inputField = field;
        icon = PlaceImage("Show", CanvasObject(), {720, 100, 80, 80});
        control->showButton = icon->Object()->AddComponent<Engine::Button>();
        control->showIconImage = icon;
        control->isHiddenIcon = hiddenIcon;
        control->isShownIcon = shownIcon;
    }
    InputField* field = control->InputField();
    field->SetText("tajna");
    EXPECT_EQ(field->DisplayText(), "*****");
    EXPECT_EQ(icon->GetSprite(), hiddenIcon);
    Tap(icon->Object());
    EXPECT_EQ(field->DisplayText(), "tajna");
    EXPECT_EQ(icon->GetSprite(), shownIcon);
    Tap(icon->Object());
    EXPECT_EQ(field->DisplayText(), "*****");
    // Shown once more first, so that the hidden state at the end can only come from switching the
    // object off and on.
    Tap(icon->Object());
    control->Object()->SetActive(false);
    control->Object()->SetActive(true);
    EXPECT_TRUE(control->IsHidden());
}

// Extra decimals are cut, not rounded: 12.345 gives 12,34. Letters, signs, later separators and
// digits outside ASCII are dropped. A leading zero goes only once, so 05 gives 5 but 007 gives 07,
// and a lone separator gets a zero in front while ",5" stays as it is.
TEST_F(InputControlsTest, MoneySanitiserTable) {
    struct Case {
        const char *received, *shown;
    };
    const Case cases[] = {
        {"12.345", "12,34"}, {"0.5", "0,5"},  {"05", "5"},       {"1a,2b,3", "1,23"}, {".", "0,"},
        {",5", ",5"},        {"", ""},        {"007", "07"},     {"5,", "5,"},        {"1.2.3", "1,23"},
        {"٣", ""},           {"1٣2", "12"},   {"12 €", "12"},    {"-3", "3"},
    };
    for (const Case& c : cases) {
        std::string s = CurrencyInputFieldControl::Sanitize(c.received, ",", 2);
        // Points become commas before comparing, so the table accepts either separator in the
        // result.
        for (char& ch : s)
            if (ch == '.') ch = ',';
        EXPECT_EQ(s, c.shown) << c.received;
    }
}

// The third decimal, "5", is refused and the text stays "12,34", yet the validated event is raised
// for that key too: six keys give six entries.
TEST_F(InputControlsTest, MoneyFieldWhileTyping) {
    CurrencyInputFieldControl* control = MakeMoneyField();
    InputField* field = control->InputField();
    EXPECT_EQ(control->_inputFieldPlaceholderText->GetText(), "0,0 €");
    Tap(field->Object());
    std::vector<std::string> shown;
    for (const char* key : {"1", "2", ",", "3", "4", "5"}) {
        input->Type(key);
        shown.push_back(field->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "12", "12,", "12,3", "12,34", "12,34"}));
    EXPECT_EQ(validated, shown);
    // The caret is read after a step; it then stands behind the five characters of "12,34".
    driver->Step(1);
    EXPECT_EQ(field->CaretPosition(), 5);

    field->SetText("");
    // An emptied field is reported to listeners as "0", not as an empty text.
    EXPECT_EQ(validated.back(), "0");
}

// A whole amount gets ",00" added, while one that already has decimals is not padded: 7 gives 7,00
// but 7.5 gives 7,5. Input with no usable digit leaves just ",00". Each call raises the event
// exactly once, with the text shown.
TEST_F(InputControlsTest, MoneyFieldInitialAndSilentValues) {
    CurrencyInputFieldControl* control = MakeMoneyField();
    InputField* field = control->InputField();
    struct Case {
        const char *initial, *shown;
    };
    for (const Case& c : {Case{"7", "7,00"}, Case{"7.5", "7,5"}, Case{"12", "12,00"}, Case{"007", "07,00"},
                          Case{"٣", ",00"}}) {
        // Set silently, so each case starts from a text unlike its result and the event log is not
        // touched.
        field->SetTextWithoutNotify("x");
        validated.clear();
        control->InitializeText(c.initial);
        EXPECT_EQ(field->GetText(), c.shown) << c.initial;
        EXPECT_EQ(validated, std::vector<std::string>{c.shown}) << c.initial;
    }
    validated.clear();
    // The silent setter formats the separator in the same way but raises no event.
    control->SetValueWithoutNotify("7.5");
    EXPECT_EQ(field->GetText(), "7,5");
    EXPECT_TRUE(validated.empty());
}

TEST_F(InputControlsTest, DropdownKeepsAnIdPerOption) {
    DropdownControl* control = nullptr;
    {
        Engine::BuildScope scope;
        Engine::Image* image = PlaceImage("Dropdown", CanvasObject(), {100, 100, 400, 80});
        control = image->Object()->AddComponent<DropdownControl>();
        control->dropdown = image->Object()->AddComponent<Engine::Dropdown>();
    }
    std::vector<int> changes;
    control->Dropdown()->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(control->GetCurrentId(), std::nullopt);
    control->AddOption("x", "X");
    // The ids must be cleared together with the options. If "x" stayed in the list, "b" would be
    // found at index 2 instead of 1.
    control->ClearOptions();
    control->AddOption("a", "A");
    control->AddOption("b", "B");
    control->AddOption("b", "B again");
    // Two options share the id "b"; the first of them, index 1, is chosen.
    control->SetOptionById("b");
    EXPECT_EQ(control->GetCurrentId(), "b");
    EXPECT_EQ(control->Dropdown()->Value(), 1);
    control->SetOptionById("B");  // ids are exact
    // An unknown id leaves the selection alone and raises nothing, so `changes` still has its
    // single entry.
    control->SetOptionById("zz");
    EXPECT_EQ(control->Dropdown()->Value(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
    control->SetValueWithoutNotify(0);
    EXPECT_EQ(control->GetCurrentId(), "a");
    EXPECT_EQ(changes, std::vector<int>{1});
}

// Adds the copy and paste pop-up to a field. The clipboard is reached through static calls and
// shared between tests, so it is reset both before and after each one.
class InputFieldActionsTest : public InputControlsTest {
protected:
    InputFieldActionsTest() { Engine::Clipboard::SetText(""); }
    ~InputFieldActionsTest() override { Engine::Clipboard::SetText(""); }

    // Everything is built in one scope so that the actions component wakes with its pop-up, group
    // and buttons already assigned. The pop-up starts out active and is hidden by the time the
    // scope has closed.
    void Build(ContentType type) {
        Engine::BuildScope scope;
        field = MakeField("Field", {100, 100, 600, 80}, type);
        control = field->Object()->AddComponent<InputFieldControl>();
        control->inputField = field;
        popup = PlaceImage("Popup", CanvasObject(), {100, 200, 400, 100});
        copy = MakeButton("Copy", {0, 0, 0, 0});
        paste = MakeButton("Paste", {0, 0, 0, 0});
        copy->Object()->SetParent(popup->Object());
        paste->Object()->SetParent(popup->Object());
        copy->rect = copy->Object()->GetComponent<Engine::RectTransform>();
        Place("", popup->Object(), {0, 0, 0, 0});
        auto* copyRect = copy->Object()->GetComponent<Engine::RectTransform>();
        // Positions and sizes are set after the reparenting, because an anchored position is
        // relative to the parent.
        copyRect->SetAnchoredPosition({0, 0});
        copyRect->SetSizeDelta({200, 100});
        auto* pasteRect = paste->Object()->GetComponent<Engine::RectTransform>();
        pasteRect->SetAnchoredPosition({200, 0});
        pasteRect->SetSizeDelta({200, 100});
        group = popup->Object()->AddComponent<Engine::CanvasGroup>();
        actions = field->Object()->AddComponent<InputFieldActions>();
        actions->popupTransform = popup->Object()->GetComponent<Engine::RectTransform>();
        actions->canvasGroup = group;
        actions->copyButton = copy;
        actions->pasteButton = paste;
    }
    // Holds for half a second plus two steps to get past the long-press time, then runs on after
    // the release so that the pop-up's fade is over when the caller looks.
    void LongPress() {
        Engine::Vector2 at = Engine::InputInjector::CentreOf(field->Object());
        input->PointerDown(at);
        driver->RunFor(0.5);
        driver->Step(2);
        input->PointerUp(at);
        driver->RunFor(0.3);
    }

    InputField* field = nullptr;
    InputFieldControl* control = nullptr;
    Engine::Image* popup = nullptr;
    ButtonControl* copy = nullptr;
    ButtonControl* paste = nullptr;
    Engine::CanvasGroup* group = nullptr;
    InputFieldActions* actions = nullptr;
};

TEST_F(InputFieldActionsTest, LongPressShowsThePopupAndAShortOneDoesNot) {
    Build(ContentType::Standard);
    EXPECT_FALSE(popup->Object()->ActiveSelf());
    Engine::Vector2 at = Engine::InputInjector::CentreOf(field->Object());
    input->PointerDown(at);
    // Shorter than the long-press time, so neither the hold nor the wait after the release may
    // open the pop-up.
    driver->RunFor(0.4);
    input->PointerUp(at);
    driver->RunFor(0.5);
    EXPECT_FALSE(actions->IsShown());
    EXPECT_FALSE(popup->Object()->ActiveSelf());

    LongPress();
    EXPECT_TRUE(actions->IsShown());
    EXPECT_TRUE(popup->Object()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FALSE(paste->Interactable());  // empty clipboard

    // A tap inside the pop-up but on no button keeps it; one outside hides it.
    input->Tap(Engine::Vector2{450, 290});
    driver->Step(2);
    EXPECT_TRUE(actions->IsShown());
    input->Tap(Engine::Vector2{900, 1500});
    // The pop-up fades before its object is deactivated, so the checks wait for the fade to end.
    driver->RunFor(0.3);
    EXPECT_FALSE(actions->IsShown());
    EXPECT_FALSE(popup->Object()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

// Copy takes the whole text without any selection and closes the pop-up. Paste replaces the whole
// text instead of inserting, puts the caret at the end and raises onEndEdit like a finished entry.
TEST_F(InputFieldActionsTest, CopyAndPasteTheWholeText) {
    Build(ContentType::Standard);
    std::vector<std::string> ends;
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    field->SetText("Mlijeko");
    LongPress();
    Tap(copy->Object());
    EXPECT_EQ(Engine::Clipboard::GetText(), "Mlijeko");
    driver->RunFor(0.3);
    EXPECT_FALSE(actions->IsShown());

    Engine::Clipboard::SetText("Jaja");
    LongPress();
    EXPECT_TRUE(paste->Interactable());
    Tap(paste->Object());
    EXPECT_EQ(field->GetText(), "Jaja");
    EXPECT_EQ(field->CaretPosition(), 4);
    EXPECT_EQ(ends.back(), "Jaja");
}

// The pasted "abc" is no integer, so the field falls back to 0; the earlier 5 is not restored.
TEST_F(InputFieldActionsTest, PasteRunsTheFieldsCheck) {
    Build(ContentType::IntegerNumber);
    Engine::Clipboard::SetText("abc");
    field->SetText("5");
    LongPress();
    Tap(paste->Object());
    EXPECT_EQ(field->GetText(), "0");
}

TEST_F(InputFieldActionsTest, AHiddenPasswordIsNotCopied) {
    Build(ContentType::Password);
    field->SetText("tajna");
    Engine::Clipboard::SetText("before");
    LongPress();
    EXPECT_FALSE(copy->Interactable());
    // Called directly, past the disabled button: Copy itself must also refuse, so the clipboard
    // keeps "before".
    actions->Copy();
    EXPECT_EQ(Engine::Clipboard::GetText(), "before");
}

}  // namespace
