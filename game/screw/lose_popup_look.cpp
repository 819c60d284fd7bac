/*
 * Builds the pieces of the lose and life popups: cards, pictures, priced buttons and heart marks.
 * The layout functions create objects under a given parent, place them and return what the caller
 * needs to adjust later. The skeleton functions build their animation data on the first call and
 * hand out the same shared, constant data afterwards; Picture puts such data on screen.
 * StreakWarning and StreakCount are a pair, tied together by the name of the badge object.
 */
#include "game/screw/lose_popup_look.hpp"

#include <algorithm>

#include "engine/anim/anim_graphic.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/skeleton_data.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace glasspin::LoseLook {
namespace {

namespace Anchor = engine::Anchor;
using engine::Ease;
using engine::PartProperty;
using engine::UiFactory;
using engine::Vector2;

}  // namespace

// Has the same size and text layout as StreakWarning, so a change to one card's measures should be
// made in the other as well. The middle is left empty for Picture or ClockFace, which also place
// themselves from the parent's centre.
engine::GameObject* CauseCard(engine::GameObject* parent, const std::string& name, const std::string& title,
                              const std::string& text) {
    engine::Image* card = UiFactory::CreateImage(parent, name, engine::UiColors::Row, {kCardWidth, kCardHeight}, 24);
    card->rectTransform()->Place(Anchor::Center, {0, 0}, {kCardWidth, kCardHeight});
    engine::Text* heading = UiFactory::CreateText(card->gameObject(), title, 60, engine::Palette::Header, {660, 90});
    heading->rectTransform()->Place(Anchor::Top, {0, -20}, {660, 90});
    engine::Text* line = UiFactory::CreateText(card->gameObject(), text, 42, engine::UiColors::Ink, {640, 120});
    line->wrap = true;
    line->rectTransform()->Place(Anchor::Bottom, {0, 20}, {640, 120});
    return card->gameObject();
}

// Starts no animation itself; the returned skeleton lets the caller pick one by name. The rect
// stays 220 by 220 whatever the scale, which is passed to the graphic alone.
engine::SkeletonAnimation* Picture(engine::GameObject* parent, std::shared_ptr<const engine::SkeletonData> data,
                                   Vector2 at, float scale) {
    engine::RectTransform* rect = UiFactory::CreateRect(parent, "Picture", {220, 220});
    rect->Place(Anchor::Center, at, {220, 220});
    // The skeleton component comes first because the graphic below is given a pointer to it. Both
    // sit on one object.
    auto* skeleton = rect->gameObject()->AddComponent<engine::SkeletonAnimation>(std::move(data));
    rect->gameObject()->AddComponent<engine::AnimGraphic>()->ShowSkeleton(skeleton, {0.5f, 0.5f}, scale);
    return skeleton;
}

// All measures derive from the size, so the clock keeps its proportions: at 200 the outline is 14
// wide, the hour hand 16 by 56, the minute hand 12 by 80 and the pin 24 across.
void ClockFace(engine::GameObject* parent, Vector2 at, float size) {
    engine::Image* face = UiFactory::CreateImage(parent, "Clock", engine::Color::White(), {size, size});
    face->shape = engine::ImageShape::Ellipse;
    face->outlineWidth = size * 0.07f;
    face->outlineColor = engine::Palette::Header;
    face->SetShadow(engine::Shadow{});
    face->rectTransform()->Place(Anchor::Center, at, {size, size});
    const auto hand = [&](const char* name, Vector2 handSize, float angle) {
        engine::Image* h =
            UiFactory::CreateImage(face->gameObject(), name, engine::Palette::Ink, handSize, handSize.x * 0.5f);
        h->rectTransform()->Place(Anchor::Center, {0, 0}, handSize);
        // A pivot a tenth of the way up the hand makes it turn about a point near its lower end,
        // as on a real clock, instead of about its middle.
        h->rectTransform()->SetPivot({0.5f, 0.1f});
        h->transform().SetLocalEulerAngles({0, 0, angle});
    };
    // With both angles at 0 the hands lie on one line pointing straight up; the minute hand shows
    // beyond the hour hand because it is longer.
    hand("HourHand", {size * 0.08f, size * 0.28f}, 0);
    hand("MinuteHand", {size * 0.06f, size * 0.4f}, 0);
    engine::Image* pin = UiFactory::CreateImage(face->gameObject(), "Pin", engine::Palette::ScrewRed,
                                                {size * 0.12f, size * 0.12f});
    pin->shape = engine::ImageShape::Ellipse;
    pin->rectTransform()->Place(Anchor::Center, {0, 0}, {size * 0.12f, size * 0.12f});
}

// The hole swells to 1.08 while the glow rises from 0.15 to 0.35, both peaking at 0.6 s. The last
// key of each timeline equals its first, so the 1.2 s loop restarts without a jump; keep the two
// equal when changing values.
std::shared_ptr<const engine::SkeletonData> HoleSkeleton() {
    static const std::shared_ptr<const engine::SkeletonData> data =
        engine::SkeletonData::Builder("lose_hole")
            .Part("glow")
            .Drawable("star", {240, 240})
            .Part("hole")
            .Drawable("booster_extra_hole", {200, 200})
            .Animation("animation", 1.2f, true)
            .Timeline("hole", PartProperty::Scale)
            .Key(0, Vector2{1, 1})
            .Key(0.6f, Vector2{1.08f, 1.08f}, Ease::InOutSine)
            .Key(1.2f, Vector2{1, 1}, Ease::InOutSine)
            .Timeline("glow", PartProperty::Alpha)
            .Key(0, 0.15f)
            .Key(0.6f, 0.35f, Ease::InOutSine)
            .Key(1.2f, 0.15f, Ease::InOutSine)
            .Build();
    return data;
}

// The shake is over at 0.4 s, and the equal rotation keys at 0.4 and 0.8 hold the bomb upright for
// the rest of the loop. The scale runs on its own timeline, peaking at 0.2 s and easing back until
// 0.8 s.
std::shared_ptr<const engine::SkeletonData> BombSkeleton() {
    static const std::shared_ptr<const engine::SkeletonData> data =
        engine::SkeletonData::Builder("lose_bomb")
            .Part("bomb")
            .Drawable("feature_bomb", {210, 210})
            .Animation("animation", 0.8f, true)
            .Timeline("bomb", PartProperty::Rotation)
            .Key(0, 0.0f)
            .Key(0.1f, -8.0f)
            .Key(0.2f, 8.0f)
            .Key(0.3f, -5.0f)
            .Key(0.4f, 0.0f)
            .Key(0.8f, 0.0f)
            .Timeline("bomb", PartProperty::Scale)
            .Key(0, Vector2{1, 1})
            .Key(0.2f, Vector2{1.1f, 1.1f}, Ease::OutQuad)
            .Key(0.8f, Vector2{1, 1}, Ease::InOutSine)
            .Build();
    return data;
}

// Four pieces form a two by two block: their centres are 68 apart and they are 90 wide, so
// neighbours overlap by 22. Animations "00" to "03" each dim one piece, so a single one leaves the
// other three unchanged.
std::shared_ptr<const engine::SkeletonData> IceSkeleton() {
    static const std::shared_ptr<const engine::SkeletonData> data = [] {
        engine::SkeletonData::Builder b("lose_ice");
        const Vector2 at[4] = {{-34, -34}, {34, -34}, {-34, 34}, {34, 34}};
        for (int i = 0; i < 4; ++i) b.Part("ice" + std::to_string(i), {}, {at[i]}).Drawable("feature_ice", {90, 90});
        for (int i = 0; i < 4; ++i) {
            // Staggers the dips by a quarter second. Piece 2 starts at 0.5: it stays full until
            // 0.7, is dimmest at 0.9 and is full again at 1.1. Piece 3 ends at 1.35, inside the
            // 1.6 s loop; a fifth piece would end at 1.6, on top of the closing key.
            const float start = 0.25f * static_cast<float>(i);
            b.Animation("0" + std::to_string(i), 1.6f, true)
                .Timeline("ice" + std::to_string(i), PartProperty::Alpha)
                .Key(0, 1.0f)
                .Key(start + 0.2f, 1.0f)
                .Key(start + 0.4f, 0.45f, Ease::InOutSine)
                .Key(start + 0.6f, 1.0f, Ease::InOutSine)
                .Key(1.6f, 1.0f);
        }
        return b.Build();
    }();
    return data;
}

// One rattle of 10 degrees to either side ends at 0.45 s; the two zero keys then keep the lock
// still until the loop restarts at 1.4 s.
std::shared_ptr<const engine::SkeletonData> LockSkeleton() {
    static const std::shared_ptr<const engine::SkeletonData> data =
        engine::SkeletonData::Builder("lose_lock")
            .Part("lock")
            .Drawable("lock", {150, 150})
            .Animation("animation", 1.4f, true)
            .Timeline("lock", PartProperty::Rotation)
            .Key(0, 0.0f)
            .Key(0.15f, -10.0f)
            .Key(0.3f, 10.0f)
            .Key(0.45f, 0.0f)
            .Key(1.4f, 0.0f)
            .Build();
    return data;
}

// "Open" squeezes the door to a fifth of its width, 160 down to 32, and widens it again; "Close"
// leaves the shape alone and dips the alpha to 0.7. Both are back at their starting value after 1
// s and rest for another.
std::shared_ptr<const engine::SkeletonData> DoorSkeleton() {
    static const std::shared_ptr<const engine::SkeletonData> data =
        engine::SkeletonData::Builder("lose_door")
            .Part("door")
            .Drawable("feature_door", {160, 160})
            .Animation("Open", 2.0f, true)
            .Timeline("door", PartProperty::Scale)
            .Key(0, Vector2{1, 1})
            .Key(0.5f, Vector2{0.2f, 1}, Ease::InOutSine)
            .Key(1.0f, Vector2{1, 1}, Ease::InOutSine)
            .Key(2.0f, Vector2{1, 1})
            .Animation("Close", 2.0f, true)
            .Timeline("door", PartProperty::Alpha)
            .Key(0, 1.0f)
            .Key(0.5f, 0.7f)
            .Key(1.0f, 1.0f)
            .Key(2.0f, 1.0f)
            .Build();
    return data;
}

// Unlike CauseCard it takes an x offset, so the caller can set it beside another card. The badge
// carries no number until StreakCount is called.
engine::GameObject* StreakWarning(engine::GameObject* parent, float x, const std::string& text) {
    engine::Image* card =
        UiFactory::CreateImage(parent, "WinStreakWarning", engine::UiColors::Row, {kCardWidth, kCardHeight}, 24);
    card->rectTransform()->Place(Anchor::Center, {x, 0}, {kCardWidth, kCardHeight});
    engine::Text* heading = UiFactory::CreateText(card->gameObject(), "Win Streak", 60, engine::Palette::Header, {660, 90});
    heading->rectTransform()->Place(Anchor::Top, {0, -20}, {660, 90});
    engine::Image* badge = UiFactory::CreateSprite(card->gameObject(), "star", {250, 250});
    // StreakCount finds the badge by this exact name; renaming it here alone would make that
    // function return null.
    badge->gameObject()->name = "Badge";
    badge->rectTransform()->Place(Anchor::Center, {0, 10}, {250, 250});
    engine::Text* line = UiFactory::CreateText(card->gameObject(), text, 42, engine::UiColors::Ink, {640, 120});
    line->wrap = true;
    line->rectTransform()->Place(Anchor::Bottom, {0, 20}, {640, 120});
    return card->gameObject();
}

// Creates a new text at every call, so call it once per card and keep the pointer to update the
// number; a second call would lay another text over the first. It searches direct children only
// and returns null when none is named "Badge".
engine::Text* StreakCount(engine::GameObject* warning) {
    for (engine::GameObject* child : warning->Children()) {
        if (child->name != "Badge") continue;
        engine::Text* count = UiFactory::CreateTitle(child, "0", 84, {200, 120});
        count->rectTransform()->Place(Anchor::Center, {0, -6}, {200, 120});
        return count;
    }
    return nullptr;
}

// Icon and label share the width by arithmetic on the size. For 400 by 160 the icon is 80 across
// at x 74, and the label is moved 56 to the right with a box of 230 by 130. The width must exceed
// half the height plus 90, or no room is left for the label.
engine::Button* PriceButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                            const std::string& text, Vector2 at, Vector2 size) {
    engine::Button* button = UiFactory::CreateButton(parent, text, engine::ButtonLook::Green, size);
    button->gameObject()->name = name;
    button->rectTransform()->Place(Anchor::Bottom, at, size);
    const float iconSize = size.y * 0.5f;
    engine::Image* mark = UiFactory::CreateSprite(button->gameObject(), icon, {iconSize, iconSize});
    mark->rectTransform()->Place(Anchor::Left, {iconSize * 0.5f + 34, 8}, {iconSize, iconSize});
    if (engine::Text* label = button->GetComponentInChildren<engine::Text>()) {
        // Caps the font at 58 and leaves a smaller one as it is, since the icon takes room from
        // the text.
        label->fontSize = std::min(label->fontSize, 58.0f);
        label->rectTransform()->Place(Anchor::Center, {iconSize * 0.5f + 16, 8}, {size.x - iconSize - 90, size.y - 30});
    }
    return button;
}

engine::GameObject* MinusHeart(engine::GameObject* parent, Vector2 at, float size) {
    return HeartPicture(parent, "MinusHeart", "-1", at, size);
}

// An empty mark gives a bare heart. Text and offset scale with the size: at 100 the font is 42 and
// the text sits 4 below the centre.
engine::GameObject* HeartPicture(engine::GameObject* parent, const std::string& name, const std::string& mark,
                                 Vector2 at, float size) {
    engine::Image* heart = UiFactory::CreateSprite(parent, "heart", {size, size});
    heart->gameObject()->name = name;
    heart->rectTransform()->Place(Anchor::Center, at, {size, size});
    if (!mark.empty()) {
        engine::Text* text = UiFactory::CreateTitle(heart->gameObject(), mark, size * 0.42f, {size, size * 0.6f});
        text->rectTransform()->Place(Anchor::Center, {0, -size * 0.04f}, {size, size * 0.6f});
    }
    return heart->gameObject();
}

// The size is the width; the height follows at 0.6 of it, so 200 gives 200 by 120.
engine::GameObject* InfinityMark(engine::GameObject* parent, Vector2 at, float size) {
    engine::Image* mark = UiFactory::CreateSprite(parent, "infinity", {size, size * 0.6f});
    mark->gameObject()->name = "Infinity";
    mark->rectTransform()->Place(Anchor::Center, at, {size, size * 0.6f});
    return mark->gameObject();
}

}  // namespace glasspin::LoseLook
