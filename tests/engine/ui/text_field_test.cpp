// The one-line text field: focus, typing, backspace, the character limit and letting go.
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/ui_factory.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// Drives one text field with scripted taps, keys and typing, then checks its text, focus and
// events. SetUp builds the field and hooks its two events to the vectors ended and submitted. The
// input helpers queue an action and then run frames, so a test can check the result right after
// the call. Typing counts only once a tap at the point held in at has given the field focus.
struct FieldFixture : ui_test::UiFixture {
    TextField* field = nullptr;
    Vector2 at;
    std::vector<std::string> ended, submitted;
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = MakeCanvas();
        field = UiFactory::CreateTextField(canvas->gameObject(), "Your name");
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        field->onSubmit.AddListener([this](const std::string& s) { submitted.push_back(s); });
        // A frame runs before the centre is read, so the tap point comes from a field the engine
        // has already updated.
        Frames(1);
        at = CenterOf(field->rectTransform());
    }
    // The engine outlives this fixture's members: its objects must not call back into them.
    void TearDown() override {
        field->onEndEdit.RemoveAllListeners();
        field->onSubmit.RemoveAllListeners();
    }
    void Tap(Vector2 p) {
        ScriptedInput::Tap(p);
        Frames(2);
    }
    void Type(const std::string& s) {
        ScriptedInput::Type(s);
        Frames(1);
    }
    void Backspace() {
        ScriptedInput::Backspace();
        Frames(2);
    }
};

TEST_F(FieldFixture, ClickFocusesAndTypedTextGoesIn) {
    // Nothing has focus yet, so this text must be dropped.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    Tap(at);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(Ui::Events().Selected(), field->gameObject());
    Type("Glass");
    Type("pin");
    EXPECT_EQ(field->GetText(), "Glasspin");
    EXPECT_EQ(field->TextComponent()->text, "Glasspin");
    Backspace();
    Backspace();
    EXPECT_EQ(field->GetText(), "Glassp");
}

TEST_F(FieldFixture, CharacterLimitCountsCharactersNotBytes) {
    // "héllo" is five characters but six bytes; a limit counted in bytes would stop at "héll".
    field->characterLimit = 5;
    Tap(at);
    Type("h\xC3\xA9llo world");  // "héllo world": the é is two bytes
    EXPECT_EQ(field->GetText(), "h\xC3\xA9llo");
    EXPECT_EQ(TextField::CharacterCount(field->GetText()), 5);
    Backspace();
    Backspace();
    Backspace();
    Backspace();
    // Backspace takes a whole character, never half of the é.
    EXPECT_EQ(field->GetText(), "h");
    Type("\xE2\x98\x85");  // a star, three bytes
    EXPECT_EQ(field->GetText(), "h\xE2\x98\x85");
}

TEST_F(FieldFixture, ReturnSubmitsAndLetsGo) {
    Tap(at);
    Type("Ada");
    // Return raises both events, once each, and later typing no longer reaches the field.
    ScriptedInput::Key(SDL_SCANCODE_RETURN);
    Frames(2);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ada"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Ada"}));
    Type("more");
    EXPECT_EQ(field->GetText(), "Ada");
}

TEST_F(FieldFixture, PressElsewhereLetsGo) {
    Tap(at);
    ASSERT_TRUE(field->IsFocused());
    Tap({60, 60});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Ui::Events().Selected(), nullptr);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(FieldFixture, PlaceholderShowsOnlyWhileEmpty) {
    GameObject* hint = nullptr;
    // The field is not asked for its hint; it is found as the other child beside the text. With
    // more siblings the last one would win.
    for (GameObject* c : field->TextComponent()->gameObject()->Parent()->Children())
        if (c != field->TextComponent()->gameObject()) hint = c;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveSelf());
    Tap(at);
    Type("x");
    EXPECT_FALSE(hint->ActiveSelf());
    Backspace();
    EXPECT_TRUE(hint->ActiveSelf());
}

}  // namespace
