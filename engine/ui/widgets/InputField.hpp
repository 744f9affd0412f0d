#pragma once
// A single-line text field. Selecting it (a tap, or Select) starts editing: typed text is
// inserted at the caret, filtered by the content type and cut at the character limit, and
// every change raises onValueChanged. Enter submits and ends editing; Escape stands for the
// on-screen keyboard's cancel: the keyboard reports "cancelled", the text goes back to what it
// was when editing began, and editing ends. Every end of editing raises onEndEdit.
//
// Text and caret count Unicode characters, not bytes.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/widgets/Selectable.hpp"

namespace Engine {

class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IKeyDownHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Password };
    // What the on-screen keyboard reports about itself.
    enum class KeyboardStatus { Visible, Done, Cancelled, LostFocus };
    static constexpr char32_t MASK_CHARACTER = U'*';

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;
    UIEvent<std::string> onSelect;
    UIEvent<KeyboardStatus> onKeyboardStatusChanged;

    const std::string& GetText() const { return text_; }
    // Sets the text through the content type's filter and the character limit; the
    // value-changed listeners hear it only when the text really changed.
    void SetText(const std::string& text) { SetTextInternal(text, true); }
    void SetTextWithoutNotify(const std::string& text) { SetTextInternal(text, false); }

    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    // The most characters typing can reach; 0 for no limit.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    // The text component showing the text (rich text is switched off: typed tags stay text).
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    // Shown while the text is empty.
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    void MoveTextEnd();
    void MoveTextStart() { SetCaretPosition(0); }

    bool IsFocused() const { return focused_; }
    bool WasCancelled() const { return wasCancelled_; }
    KeyboardStatus GetKeyboardStatus() const { return keyboardStatus_; }
    void ActivateInputField();
    void DeactivateInputField();

    // The text as shown: one mask character per character for passwords.
    std::string DisplayText() const;

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnKeyDown(KeyEventData& eventData) override;
    void OnTextInput(TextEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool SetTextInternal(const std::string& value, bool notify);
    bool Accepts(const std::u32string& text, int position, char32_t c) const;
    void Insert(char32_t c);
    void EditTo(const std::u32string& text, int caret);
    void SetKeyboardStatus(KeyboardStatus status);
    void Submit();
    void UpdateLabel();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    int caret_ = 0;
    bool focused_ = false;
    bool wasCancelled_ = false;
    std::string originalText_;
    KeyboardStatus keyboardStatus_ = KeyboardStatus::Done;
};

}  // namespace Engine
