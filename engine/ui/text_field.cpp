/*
 * Holds the typed string and keeps the attached text, placeholder and caret in step with it. Focus
 * and Unfocus work through the event system's selection, while OnSelect and OnDeselect switch text
 * input on and off. While focused, Update applies the frame's typed characters to a copy and hands
 * it to SetText; LateUpdate then advances the blink clock and refreshes the visuals.
 */
#include "engine/ui/text_field.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"

namespace engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The end of the first `limit` characters of `s` (in bytes).
std::size_t CutAt(const std::string& s, int limit) {
    // Stops at the first byte of the character after the limit: for "aéb" (four bytes) and limit 2
    // the result is 3, so "é" stays whole.
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        if (count == limit) return i;
        ++count;
    }
    return s.size();
}

}  // namespace

int TextField::CharacterCount(const std::string& utf8) {
    int n = 0;
    for (char c : utf8) n += !IsContinuation(c);
    return n;
}

void TextField::SetText(const std::string& text, bool notify) {
    std::string cut = characterLimit > 0 ? text.substr(0, CutAt(text, characterLimit)) : text;
    // Compared after the cut: with limit 3, setting "abcd" over "abc" changes nothing and sends
    // nothing.
    if (cut == text_) return;
    text_ = std::move(cut);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void TextField::SetTextComponent(Text* text) {
    textComponent_ = HandleOf(text);
    Refresh();
}

void TextField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = HandleOf(placeholder);
    Refresh();
}

void TextField::SetCaret(Graphic* caret) {
    caret_ = HandleOf(caret);
    Refresh();
}

void TextField::Focus() {
    if (!IsInteractable()) return;
    Ui::Events().SetSelected(gameObject());
}

void TextField::Unfocus() {
    // The second branch ends the edit directly when the field is focused but no longer the
    // selected object.
    if (Ui::Events().Selected() == gameObject()) Ui::Events().SetSelected(nullptr);
    else if (focused_) OnDeselect();
}

void TextField::OnPointerClick(PointerEventData&) { Focus(); }

void TextField::OnSelect() {
    if (focused_) return;
    focused_ = true;
    blinkClock_ = 0;
    Input::StartTextInput();
    Refresh();
}

void TextField::OnDeselect() {
    if (!focused_) return;
    // Cleared before onEndEdit is sent, so a listener that calls Unfocus does not end the edit
    // twice.
    focused_ = false;
    Input::StopTextInput();
    Refresh();
    onEndEdit.Invoke(text_);
}

void TextField::OnDisable() {
    Selectable::OnDisable();
    Unfocus();
}

void TextField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        Unfocus();
        return;
    }
    const std::string_view typed = Input::InputString();
    if (typed.empty()) return;
    // Edits go into a copy, so several characters in one frame send onValueChanged at most once.
    std::string next = text_;
    bool submit = false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '\b') {
            while (!next.empty() && IsContinuation(next.back())) next.pop_back();
            // The loop above took off the trailing bytes of a multi-byte character; this removes
            // its first byte.
            if (!next.empty()) next.pop_back();
        } else if (c == '\n' || c == '\r') {
            submit = true;
            break;
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            // A whole character at a time, so the limit never splits one.
            std::size_t end = i + 1;
            while (end < typed.size() && IsContinuation(typed[end])) ++end;
            // At the limit a character is dropped but the loop goes on, so a later backspace or
            // return still counts.
            if (characterLimit <= 0 || CharacterCount(next) < characterLimit) next.append(typed.substr(i, end - i));
            i = end - 1;
        }
    }
    blinkClock_ = 0;
    SetText(next);
    if (submit) {
        // Sent after SetText and before Unfocus, so listeners get the change, then the submit,
        // then the end of the edit.
        onSubmit.Invoke(text_);
        Unfocus();
    }
}

void TextField::LateUpdate() {
    Selectable::LateUpdate();
    if (focused_) blinkClock_ += Time::unscaledDeltaTime();
    Refresh();
}

void TextField::Refresh() {
    Text* t = textComponent_.Get();
    if (t) {
        t->text = text_;
        // Text wider than the field shows its end, where the caret is.
        RectTransform* rt = t->rectTransform();
        const float width = Text::Measure(text_, t->DrawnFontSize(), 0, t->outlineWidth).x;
        const float room = rt ? rt->Size().x : 0.0f;
        // With room 300, a width of 292 stays left-aligned and 293 switches to right.
        t->align = width > room - 8 ? TextAlign::Right : TextAlign::Left;
    }
    if (Graphic* p = placeholder_.Get()) p->gameObject()->SetActive(text_.empty());
    if (Graphic* caret = caret_.Get()) {
        // At 1.1 blinks per second the caret shows for the first 0.5 of each 0.91 seconds; typing
        // restarts the clock, so it shows at once.
        const bool on = focused_ && (caretBlinkRate <= 0 || std::fmod(blinkClock_ * caretBlinkRate, 1.0f) < 0.55f);
        caret->SetAlpha(on ? 1.0f : 0.0f);
        RectTransform* crt = caret->rectTransform();
        RectTransform* trt = t ? t->rectTransform() : nullptr;
        if (crt && trt) {
            const float width = Text::Measure(text_, t->DrawnFontSize(), 0, t->outlineWidth).x;
            const float room = trt->Size().x;
            const Vector2 left{0, 0.5f};
            crt->SetAnchors(left, left);
            crt->SetPivot(left);
            // With room 300, a text 120 wide puts the caret at 122, and one 500 wide holds it at
            // 298, inside the right edge.
            crt->SetAnchoredPosition({std::min(width, room - 4) + 2, 0});
        }
    }
}

}  // namespace engine
