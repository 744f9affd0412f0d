/*
 * Checks a text field's editing cycle: a tap focuses it, typed characters pass through the content
 * filter and the length limit, and Return, Escape or a tap elsewhere ends the edit. The fixture's
 * listeners record text changes, keyboard statuses and, in one shared list, the select, submit and
 * end events, so the tests can compare their order as well as their content. Focus must come
 * before typing, since a field that is not being edited ignores typed characters.
 */
#include <gtest/gtest.h>

#include "engine/input/InputFixture.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/Input.hpp"
#include "engine/ui/widgets/InputField.hpp"

using namespace Engine;

namespace {

using Status = InputField::KeyboardStatus;

class InputFieldTest : public Testing::InputFixture {
protected:
    InputFieldTest() {
        Image* background = PlaceImage("Field", CanvasObject(), {100, 100, 600, 80});
        field = background->Object()->AddComponent<InputField>();
        label = Place("Text", background->Object(), {0, 0, 600, 80})->Object()->AddComponent<Text>();
        // Label and placeholder cover the field, so neither may catch the tap that is meant to
        // focus it.
        label->SetRaycastTarget(false);
        placeholder = Place("Placeholder", background->Object(), {0, 0, 600, 80})->Object()->AddComponent<Text>();
        placeholder->SetText("Search");
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { order.push_back("end " + t); });
        field->onSubmit.AddListener([this](const std::string& t) { order.push_back("submit " + t); });
        field->onSelect.AddListener([this](const std::string& t) { order.push_back("select " + t); });
        field->onKeyboardStatusChanged.AddListener([this](Status s) { statuses.push_back(s); });
        driver->Step(1);
    }
    // A field still editing ends its edit when the scene goes; the listeners above must still be there.
    ~InputFieldTest() override { player.reset(); }
    void Focus() { input->Tap(field->Object()); }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, order;
    std::vector<Status> statuses;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretAndNotifiesEveryCharacter) {
    EXPECT_TRUE(placeholder->Enabled());
    Focus();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Visible}));
    input->Type("ab");
    // The caret goes from 2 to 1, so X lands between a and b. Backspace then removes the X before
    // the caret and Delete the b after it, which leaves a.
    input->PressKey(Key::LeftArrow);
    input->Type("X");
    EXPECT_EQ(field->GetText(), "aXb");
    input->PressKey(Key::Backspace);
    input->PressKey(Key::Delete);
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "aXb", "ab", "a"}));
    EXPECT_EQ(label->GetText(), "a");
    EXPECT_FALSE(placeholder->Enabled());
}

TEST_F(InputFieldTest, ContentTypeFiltersTypedCharacters) {
    using CT = InputField::ContentType;
    // Each case gives the typed keys, the text kept and the text drawn. In numbers a minus counts
    // only in front, and a decimal keeps its first separator, point or comma, and drops later
    // ones: -1.5,3x becomes -1.53. A password draws one star per character, so pässw gives five.
    struct Case {
        CT type;
        const char* typed;
        const char* text;
        const char* shown;
    } cases[] = {
        {CT::Standard, "a1-.,č€", "a1-.,č€", "a1-.,č€"},
        {CT::IntegerNumber, "-12a-3.4", "-1234", "-1234"},
        {CT::IntegerNumber, "5-6", "56", "56"},
        {CT::DecimalNumber, "-1.5,3x", "-1.53", "-1.53"},
        {CT::DecimalNumber, "1,5.2", "1,52", "1,52"},
        {CT::Password, "pässw", "pässw", "*****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied before the type changes, so one case's text does not meet the next case's
        // filter.
        field->SetTextWithoutNotify("");
        field->SetContentType(c.type);
        Focus();
        input->Type(c.typed);
        EXPECT_EQ(field->GetText(), c.text);
        EXPECT_EQ(label->GetText(), c.shown);
        // Return ends the edit, so the next round's tap starts a fresh one.
        input->PressKey(Key::Return);
    }
}

TEST_F(InputFieldTest, MinusOnlyAtTheStartOfANumber) {
    field->SetContentType(InputField::ContentType::IntegerNumber);
    Focus();
    input->Type("12");
    input->PressKey(Key::Home);
    input->Type("-");
    // The text is now -12, and Home puts the caret in front of the minus.
    input->PressKey(Key::Home);
    input->Type("9-");  // nothing goes in front of the minus, and there is one already
    EXPECT_EQ(field->GetText(), "-12");
    input->PressKey(Key::End);
    // In the middle of a number the minus is refused and only the 3 is added.
    input->Type("-3");
    EXPECT_EQ(field->GetText(), "-123");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(3);
    Focus();
    // Each of these letters takes two bytes in UTF-8, so a limit of 3 bytes would leave room for
    // one; the field keeps three letters, six bytes.
    input->Type("čćđš");
    EXPECT_EQ(field->GetText(), "čćđ");
    field->SetText("12345");
    EXPECT_EQ(field->GetText(), "123");
    // A limit of 0 means none: the text that was cut to 123 can now grow to 12345.
    field->SetCharacterLimit(0);
    input->Type("45");
    EXPECT_EQ(field->GetText(), "12345");
}

TEST_F(InputFieldTest, SetTextNotifiesOnlyRealChangesAndSilentSetNever) {
    field->SetText("milk");
    // The second call sets the same text and the silent one skips the listener, so a single change
    // is recorded.
    field->SetText("milk");
    field->SetTextWithoutNotify("bread");
    EXPECT_EQ(changes, (std::vector<std::string>{"milk"}));
    EXPECT_EQ(field->GetText(), "bread");
    EXPECT_EQ(label->GetText(), "bread");
    // A programmatic text passes the same filter as typing.
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetText("12ab3");
    EXPECT_EQ(field->GetText(), "123");
}

TEST_F(InputFieldTest, EditingStartsWithTheCaretAtTheEnd) {
    field->SetText("hello");
    // Focusing overrides this caret: the edit starts at 5, the length of hello, so the typed mark
    // is appended.
    field->SetCaretPosition(1);
    Focus();
    EXPECT_EQ(field->CaretPosition(), 5);
    input->Type("!");
    EXPECT_EQ(field->GetText(), "hello!");
    EXPECT_EQ(order.front(), "select hello");
}

TEST_F(InputFieldTest, EnterSubmitsThenEndsEditingAndIsNotABackOrEnterForTheApp) {
    Focus();
    input->Type("milk");
    // Down and up are sent apart so that the key can be polled while it is still held.
    input->KeyDown(Key::Return);
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    input->KeyUp(Key::Return);
    EXPECT_EQ(order, (std::vector<std::string>{"select ", "submit milk", "end milk"}));
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Visible, Status::Done}));
    EXPECT_FALSE(field->IsFocused());
    // A tap on the still-selected field edits again.
    Focus();
    EXPECT_TRUE(field->IsFocused());
}

TEST_F(InputFieldTest, TypedLineBreakSubmits) {
    Focus();
    // The break acts like Return: editing has ended by the time the rest arrives, so the rest is
    // dropped.
    input->Type("egg\nignored");
    EXPECT_EQ(order, (std::vector<std::string>{"select ", "submit egg", "end egg"}));
    EXPECT_EQ(field->GetText(), "egg");
}

TEST_F(InputFieldTest, EscapeCancelsTheKeyboardRevertsTheTextAndKeepsTheBackKey) {
    field->SetTextWithoutNotify("old");
    Focus();
    input->Type("er");
    // The edit began with old, so Escape brings back that text and does not empty the field.
    input->KeyDown(Key::Escape);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "closing the keyboard is not a back key";
    input->KeyUp(Key::Escape);
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Visible, Status::Cancelled}));
    EXPECT_TRUE(field->WasCancelled());
    // The revert is one value change, then editing ends.
    EXPECT_EQ(changes, (std::vector<std::string>{"olde", "older", "old"}));
    EXPECT_EQ(order.back(), "end old");
    EXPECT_FALSE(field->IsFocused());

    // No edit is open now, so the field does not use up this second press.
    input->KeyDown(Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "once the keyboard is gone Escape is the back key";
}

TEST_F(InputFieldTest, TapElsewhereEndsEditingAsLostFocus) {
    Focus();
    input->Type("x");
    // The point lies outside the field, which covers x 100 to 700 and y 100 to 180. The text typed
    // so far is kept, unlike after Escape.
    input->Tap({900, 1500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(statuses.back(), Status::LostFocus);
    EXPECT_EQ(order.back(), "end x");
    input->Type("y");
    EXPECT_EQ(field->GetText(), "x");
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotEdit) {
    // The tap is refused, so no edit opens and the typed x has nowhere to go.
    field->SetInteractable(false);
    Focus();
    input->Type("x");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(InputFieldTest, TypedTagsStayText) {
    Focus();
    input->Type("<b>x</b>");
    // With rich text on, the label would take the tags as formatting and its plain text would be
    // just x.
    EXPECT_FALSE(label->SupportRichText());
    EXPECT_EQ(label->PlainText(), "<b>x</b>");
}

}  // namespace
