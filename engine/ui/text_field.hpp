#pragma once
// A one-line text field. A click focuses it (it becomes the selected object and asks for the
// keyboard); typed text from Input then goes in at the end, backspace takes the last character
// off, and return submits and lets go. A press anywhere else lets go too. A blinking caret
// follows the text; the placeholder shows while it is empty.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Graphic;
class Text;

class TextField : public Selectable, public PointerClickHandler, public SelectHandler {
public:
    // Characters (not bytes) at most; 0 for no limit.
    int characterLimit = 0;
    // Caret blinks per second; 0 keeps it on.
    float caretBlinkRate = 1.1f;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onSubmit;
    // When the field lets go of the keyboard, by submitting or by a press elsewhere.
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Cut to the character limit; onValueChanged when it changes and `notify` holds.
    void SetText(const std::string& text, bool notify = true);
    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* placeholder);
    // A thin graphic on a child of the text component's object; it is placed after the text.
    void SetCaret(Graphic* caret);
    Text* TextComponent() const { return textComponent_.Get(); }

    bool IsFocused() const { return focused_; }
    void Focus();
    void Unfocus();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    static int CharacterCount(const std::string& utf8);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
    float blinkClock_ = 0;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
    Handle<Graphic> caret_;
};

}  // namespace engine
