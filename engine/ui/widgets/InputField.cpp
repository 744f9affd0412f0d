/*
 * Keeps an edited UTF-8 string and a caret that counts code points; each edit decodes the string
 * to UTF-32, changes it there and encodes it back. Typed characters pass from OnTextInput through
 * Insert to EditTo, while assigned text passes through SetTextInternal; both routes ask Accepts
 * and refresh the label before listeners hear of the change. Editing runs from ActivateInputField,
 * which saves the text for Escape, to DeactivateInputField, which raises onEndEdit. Submitting,
 * cancelling, deselecting and disabling all end in that one method.
 */
#include "engine/ui/widgets/InputField.hpp"

#include <utf8proc.h>

#include "engine/ui/Text.hpp"

namespace Engine {

namespace {

// Malformed bytes are dropped rather than carried into the text.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(s.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        // Skipping a single byte lets decoding pick up again at the next valid sequence: the bytes
        // 'a', 0xFF, 'b' give two characters.
        if (n <= 0) {
            ++p;
            --left;
            continue;
        }
        out.push_back(static_cast<char32_t>(cp));
        p += n;
        left -= n;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    // Four bytes is the longest UTF-8 sequence. No terminator is written, so the count is passed
    // to append.
    utf8proc_uint8_t buffer[4];
    for (char32_t c : s) {
        utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buffer);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

// ---- text --------------------------------------------------------------------------------

bool InputField::Accepts(const std::u32string& text, int position, char32_t c) const {
    // Refused for every content type, so a tab or line break in assigned text is dropped as well.
    if (IsControl(c)) return false;
    if (contentType_ != ContentType::IntegerNumber && contentType_ != ContentType::DecimalNumber) return true;
    // Nothing goes in front of a leading minus.
    if (position == 0 && !text.empty() && text[0] == U'-') return false;
    if (IsDigit(c)) return true;
    // With SetTextInternal the position is the end of what was kept so far, so "1-2" becomes "12".
    if (c == U'-') return position == 0 && text.find(U'-') == std::u32string::npos;
    // Point and comma share one place: "1.5,2" is kept as "1.52".
    if (contentType_ == ContentType::DecimalNumber && (c == U'.' || c == U','))
        return text.find_first_of(U".,") == std::u32string::npos;
    return false;
}

bool InputField::SetTextInternal(const std::string& value, bool notify) {
    std::u32string in = Decode(value);
    std::u32string filtered;
    for (char32_t c : in) {
        // The limit counts accepted characters, not incoming ones: with a limit of 3, an
        // IntegerNumber field turns "1a234" into "123".
        if (characterLimit_ > 0 && static_cast<int>(filtered.size()) >= characterLimit_) break;
        if (Accepts(filtered, static_cast<int>(filtered.size()), c)) filtered.push_back(c);
    }
    std::string result = Encode(filtered);
    // Done even when the text turns out to be unchanged, and before listeners run, so they never
    // see a caret beyond the new text.
    caret_ = std::min(caret_, static_cast<int>(filtered.size()));
    if (result == text_) return false;
    text_ = std::move(result);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
    return true;
}

// Callers pass text that already differs, so nothing is compared here. Text, caret and label are
// all updated before the event, and a listener therefore reads a consistent field.
void InputField::EditTo(const std::u32string& text, int caret) {
    text_ = Encode(text);
    caret_ = caret;
    UpdateLabel();
    onValueChanged.Invoke(text_);
    // A listener may have rewritten the text; keep the caret inside it.
    caret_ = std::clamp(caret_, 0, static_cast<int>(Decode(text_).size()));
}

void InputField::Insert(char32_t c) {
    std::u32string text = Decode(text_);
    int caret = std::clamp(caret_, 0, static_cast<int>(text.size()));
    // A text already over the limit is left as it is; only further typing is refused.
    if (characterLimit_ > 0 && static_cast<int>(text.size()) >= characterLimit_) return;
    if (!Accepts(text, caret, c)) return;
    text.insert(text.begin() + caret, c);
    EditTo(text, caret + 1);
}

void InputField::SetContentType(ContentType type) {
    // The existing text is not filtered again. The label still needs a refresh, because switching
    // to or from Password changes what is displayed.
    contentType_ = type;
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) { characterLimit_ = std::max(0, limit); }

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text) text->SetSupportRichText(false);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(Decode(text_).size()));
}

void InputField::MoveTextEnd() { caret_ = static_cast<int>(Decode(text_).size()); }

std::string InputField::DisplayText() const {
    if (contentType_ != ContentType::Password) return text_;
    return Encode(std::u32string(Decode(text_).size(), MASK_CHARACTER));
}

void InputField::UpdateLabel() {
    if (Text* text = textComponent_.Get()) text->SetText(DisplayText());
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

// ---- editing -----------------------------------------------------------------------------

void InputField::SetKeyboardStatus(KeyboardStatus status) {
    keyboardStatus_ = status;
    onKeyboardStatusChanged.Invoke(status);
}

void InputField::ActivateInputField() {
    // Returning early while already focused matters: a second activation would overwrite
    // originalText_ with half-edited text, and Escape would restore that.
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    wasCancelled_ = false;
    originalText_ = text_;
    MoveTextEnd();
    SetKeyboardStatus(KeyboardStatus::Visible);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the events, so a listener that deactivates the field again returns at once
    // and onEndEdit is raised once.
    focused_ = false;
    // Submit and Escape have already set Done or Cancelled, which must survive; only a keyboard
    // still Visible counts as having lost focus.
    if (keyboardStatus_ == KeyboardStatus::Visible) SetKeyboardStatus(KeyboardStatus::LostFocus);
    onEndEdit.Invoke(text_);
}

void InputField::Submit() {
    // Done has to come before deactivation, or the status would become LostFocus. Listeners hear
    // onSubmit first, then onEndEdit.
    SetKeyboardStatus(KeyboardStatus::Done);
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    onSelect.Invoke(text_);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    // Tapping a field that is selected but no longer editing (after a submit) edits again.
    ActivateInputField();
}

void InputField::OnKeyDown(KeyEventData& eventData) {
    if (!focused_) return;
    std::u32string text = Decode(text_);
    int length = static_cast<int>(text.size());
    int caret = std::clamp(caret_, 0, length);
    switch (eventData.key) {
        case Key::Escape:
            eventData.Use();
            // The cancel flag and status are set before the text goes back, so listeners of
            // onValueChanged and onEndEdit can tell a cancel from an ordinary edit.
            wasCancelled_ = true;
            SetKeyboardStatus(KeyboardStatus::Cancelled);
            SetText(originalText_);
            DeactivateInputField();
            break;
        case Key::Return:
        case Key::KeypadEnter:
            eventData.Use();
            Submit();
            break;
        case Key::Backspace:
            // The key is used up even at the start of the text, where there is nothing to erase.
            eventData.Use();
            if (caret > 0) {
                text.erase(text.begin() + caret - 1);
                EditTo(text, caret - 1);
            }
            break;
        case Key::Delete:
            eventData.Use();
            if (caret < length) {
                text.erase(text.begin() + caret);
                EditTo(text, caret);
            }
            break;
        case Key::LeftArrow: eventData.Use(); caret_ = std::max(0, caret - 1); break;
        case Key::RightArrow: eventData.Use(); caret_ = std::min(length, caret + 1); break;
        case Key::Home: eventData.Use(); caret_ = 0; break;
        case Key::End: eventData.Use(); caret_ = length; break;
        default: break;
    }
}

void InputField::OnTextInput(TextEventData& eventData) {
    if (!focused_) return;
    eventData.Use();
    for (char32_t c : Decode(eventData.text)) {
        // A value-changed listener may end editing partway through; the remaining characters are
        // then dropped.
        if (!focused_) break;
        if (c == U'\n' || c == U'\r') {
            // A single-line field submits on a typed line break.
            Submit();
            // Anything after the break is discarded: "ab\ncd" inserts "ab" and submits.
            break;
        }
        Insert(c);
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling in the middle of an edit still raises onEndEdit, with the text typed so far.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace Engine
