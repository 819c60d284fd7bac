/*
 * Lays out the milestone popup and the weekly introduction in code, and leaves both inactive at
 * the end of their Build. The milestone popup is made in two stages: Build creates the fixed parts
 * and keeps handles to them, then the first Open fills the bar and the rows from the player
 * record. The button callbacks hold handles rather than pointers and look the popup up at each
 * tap. Nothing here changes the screw count; the only record field written is the first-open flag.
 */
#include "game/events/screw_collection/popup_sc.hpp"

#include <algorithm>
#include <string>

#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/events/screw_collection/button_sc.hpp"
#include "game/events/screw_collection/sc_manager.hpp"
#include "game/events/screw_collection/sc_progress.hpp"

namespace glasspin {
namespace {

namespace Anchor = engine::Anchor;
namespace Palette = engine::Palette;
using engine::Color;
using engine::UiFactory;

void Click() { AudioManager::Ins()->PlaySound(SoundId::Click, 100); }

// Shared by both popups. T only needs an OnClickClose method, and it is called on T itself, so
// each popup runs its own close handler.
template <class T>
engine::Button* CloseButtonOn(engine::Image* panel, T* popup) {
    engine::Button* close = UiFactory::CreateIconButton(panel->gameObject(), "close", {110, 110});
    close->rectTransform()->Place(Anchor::TopRight, {-20, -15}, {110, 110});
    close->gameObject()->name = "ButtonClose";
    close->onClick.AddListener([h = engine::HandleOf(popup)] {
        if (T* p = h.Get()) p->OnClickClose();
    });
    return close;
}

}  // namespace

PopupSC* PopupSC::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupSC>(parent, "PopupSC");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {940, 1560});
    UiFactory::CreateHeader(panel->gameObject(), "Screw Collection");
    CloseButtonOn(panel, popup);
    engine::Button* info = UiFactory::CreateIconButton(panel->gameObject(), "star", {100, 100});
    info->rectTransform()->Place(Anchor::TopLeft, {25, -20}, {100, 100});
    info->gameObject()->name = "ButtonInfo";
    info->onClick.AddListener([h = engine::HandleOf(popup)] {
        if (PopupSC* p = h.Get()) p->OnClickInfo();
    });
    engine::Text* ends = UiFactory::CreateText(panel->gameObject(), "Ends in", 42, engine::UiColors::MutedInk, {300, 60});
    ends->rectTransform()->Place(Anchor::Top, {-140, -165}, {300, 60});
    ends->align = engine::TextAlign::Right;
    engine::Text* time = UiFactory::CreateText(panel->gameObject(), "", 42, engine::UiColors::Ink, {300, 60});
    time->rectTransform()->Place(Anchor::Top, {190, -165}, {300, 60});
    time->align = engine::TextAlign::Left;
    // The same countdown component as on the home entry, here writing into the text beside the
    // label. Its Update fills the text in.
    panel->gameObject()->AddComponent<SCCountdown>()->tmp = engine::HandleOf(time);
    // The popup's own bar shows the record; without a particle it never counts.
    SCProgress* bar = SCProgress::Build(panel->gameObject(), {640, 64}, nullptr, nullptr);
    bar->GetComponent<engine::RectTransform>()->Place(Anchor::Top, {-40, -250}, {640, 64});
    popup->progress = engine::HandleOf(bar);

    engine::ScrollView* list = UiFactory::CreateScrollView(panel->gameObject(), {860, 1150}, true);
    list->rectTransform()->Place(Anchor::Bottom, {0, 50}, {860, 1150});
    popup->scroll = engine::HandleOf(list);

    engine::Image* tutorial = UiFactory::CreateImage(panel->gameObject(), "Tutorial", Color::Hex(0x231E5C), {860, 560}, 30);
    tutorial->rectTransform()->Place(Anchor::Center, {0, -40}, {860, 560});
    engine::Text* text = UiFactory::CreateText(tutorial->gameObject(),
                                               "Every level you win adds its screws to your collection. "
                                               "Fill each bar to earn its reward. The collection starts over every Monday.",
                                               44, Color::White(), {780, 330});
    text->rectTransform()->Place(Anchor::Top, {0, -40}, {780, 330});
    text->wrap = true;
    text->autoFit = true;
    engine::Button* ok = UiFactory::CreateButton(tutorial->gameObject(), "Tap to continue", engine::ButtonLook::Green, {480, 130});
    ok->rectTransform()->Place(Anchor::Bottom, {0, 40}, {480, 130});
    ok->gameObject()->name = "ButtonTapToContinue";
    ok->onClick.AddListener([h = engine::HandleOf(popup)] {
        if (PopupSC* p = h.Get()) p->OnClickTapToContinue();
    });
    // Starts hidden; the first Open or the info button shows it, and its own button hides it
    // again. The handle is to the game object, because SetActive is called on that.
    tutorial->gameObject()->SetActive(false);
    popup->tutorial = engine::HandleOf(tutorial->gameObject());
    popup->gameObject()->SetActive(false);
    return popup;
}

// Adds one row per milestone to the list, styled by its place relative to scRewardIndex. It only
// adds and never clears, so it must run once per popup; the built flag in Open sees to that.
void PopupSC::BuildRows() {
    engine::ScrollView* list = scroll.Get();
    if (!list || !list->Content()) return;
    const auto& milestones = GameManager::Ins()->Config().scConfig.RewardConfigs;
    const int n = static_cast<int>(milestones.size());
    const int current = DataManager::Ins()->gameData.scRewardIndex;
    // The first milestone at the bottom: rows go in from the last.
    for (int i = n - 1; i >= 0; --i) {
        const SCRewardConfig& m = milestones[static_cast<std::size_t>(i)];
        // -1 is passed, 0 is current, 1 is still ahead. With scRewardIndex 2, rows 0 and 1 give
        // -1, row 2 gives 0 and the rest give 1. Once the index reaches the number of rows, each
        // row is -1.
        const int kind = i < current ? -1 : i > current ? 1 : 0;
        engine::Image* row = UiFactory::CreateImage(list->Content()->gameObject(), "Milestone" + std::to_string(i),
                                                    kind == 0 ? Color::Hex(0xFFF1E2) : Color::White(), {820, kRowHeight - 14}, 26);
        row->rectTransform()->SetSizeDelta({820, kRowHeight - 14});
        // The canvas group fades the row as a whole, its children included, so a passed row needs
        // no separate colours for its texts and icons.
        if (kind < 0) row->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.6f;
        engine::Image* index = UiFactory::CreateImage(row->gameObject(), "Index",
                                                      kind < 0 ? Palette::ButtonGreen : kind == 0 ? Palette::Header : Palette::ButtonBlue,
                                                      {96, 96});
        index->shape = engine::ImageShape::Ellipse;
        index->raycastTarget = false;
        index->rectTransform()->Place(Anchor::Left, {24, 0}, {96, 96});
        engine::Text* number = UiFactory::CreateTitle(index->gameObject(), std::to_string(i + 1), kind == 0 ? 52 : 44, {90, 70});
        number->autoFit = true;
        engine::Text* need = UiFactory::CreateText(row->gameObject(), std::to_string(m.ScrewCount) + " screws", 42,
                                                   engine::UiColors::Ink, {300, 70});
        need->rectTransform()->Place(Anchor::Left, {150, 0}, {300, 70});
        need->align = engine::TextAlign::Left;
        need->autoFit = true;
        // RewardSprite returns null for a reward with no known kind. Such a row still appears with
        // its number and screw count, just without icon and amount.
        if (const char* sprite = SCProgress::RewardSprite(m.RewardType)) {
            engine::Image* icon = UiFactory::CreateSprite(row->gameObject(), sprite, {96, 96});
            icon->rectTransform()->Place(Anchor::Right, {-200, 6}, {96, 96});
            icon->raycastTarget = false;
            engine::Text* amount = UiFactory::CreateTitle(row->gameObject(), SCProgress::AmountText(m.RewardType, m.RewardAmount),
                                                          36, {170, 46});
            amount->rectTransform()->Place(Anchor::Right, {-163, -44}, {170, 46});
            amount->autoFit = true;
        } else {
            SCProgress::AmountText(m.RewardType, m.RewardAmount);  // logs the bad kind
        }
        const char* state = kind < 0 ? "play" : kind > 0 ? "lock" : nullptr;
        if (state) {
            engine::Image* mark = UiFactory::CreateSprite(row->gameObject(), state, {70, 70});
            mark->rectTransform()->Place(Anchor::Right, {-40, 0}, {70, 70});
            mark->raycastTarget = false;
            if (kind < 0) mark->color = Palette::ButtonGreen;
        }
    }
    // The rows were only just added, so the layout has to be brought up to date before the scroll
    // position, a fraction of the scrollable height, is set.
    engine::Ui::UpdateLayout();
    // The current row in the middle where the list allows it.
    if (n > 1) {
        // Position 1 is the top of the list and 0 the bottom, while row 0 lies at the bottom. With
        // 5 milestones and index 1, fromTop is 3 and the position is 1 - 3/4 = 0.25. An index past
        // the end is clamped to the last row, which gives 1. A single row is skipped, as n - 1
        // would divide by zero.
        const float fromTop = static_cast<float>(n - 1 - std::clamp(current, 0, n - 1));
        list->SetVerticalNormalizedPosition(std::clamp(1.0f - fromTop / static_cast<float>(n - 1), 0.0f, 1.0f));
    }
}

void PopupSC::Open(const std::any& args) {
    PopupBase::Open(args);
    // Everything below runs on the first open only. A later open just goes through PopupBase,
    // since the rows already exist and building them again would double the list.
    if (built) return;
    built = true;
    SCProgress* bar = progress.Get();
    if (bar) {
        if (SCManager::IsComplete()) bar->InitComplete();
        else bar->Init();
    }
    BuildRows();
    GameData& d = DataManager::Ins()->gameData;
    // The flag lives in the player record, not in the popup, so a newly built popup does not bring
    // the tutorial up again by itself; after that the info button is the way to it.
    if (d.isFirstTimeOpenSC) {
        d.isFirstTimeOpenSC = false;
        if (engine::GameObject* t = tutorial.Get()) t->SetActive(true);
    }
}

void PopupSC::OnClickClose() {
    Click();
    Close();
}

void PopupSC::OnClickInfo() {
    Click();
    if (engine::GameObject* t = tutorial.Get()) t->SetActive(true);
}

void PopupSC::OnClickTapToContinue() {
    Click();
    if (engine::GameObject* t = tutorial.Get()) t->SetActive(false);
}

// Follows the same pattern as PopupSC but has no content that depends on the record, so Build
// finishes it and Open is not overridden.
PopupSCIntroduce* PopupSCIntroduce::Build(engine::GameObject* parent) {
    auto* popup = PopupBase::Create<PopupSCIntroduce>(parent, "PopupSCIntroduce");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {860, 900});
    UiFactory::CreateHeader(panel->gameObject(), "Screw Collection");
    CloseButtonOn(panel, popup);
    engine::Image* icon = UiFactory::CreateSprite(panel->gameObject(), "screw", {220, 220});
    icon->rectTransform()->Place(Anchor::Top, {0, -180}, {220, 220});
    icon->raycastTarget = false;
    engine::Text* text = UiFactory::CreateText(panel->gameObject(),
                                               "A new week of collecting has begun! Win levels to collect their screws "
                                               "and fill the bar for rewards.",
                                               46, engine::UiColors::Ink, {760, 260});
    text->rectTransform()->Place(Anchor::Top, {0, -430}, {760, 260});
    text->wrap = true;
    text->autoFit = true;
    engine::Button* ok = UiFactory::CreateButton(panel->gameObject(), "OK", engine::ButtonLook::Green, {400, 140});
    ok->rectTransform()->Place(Anchor::Bottom, {0, 60}, {400, 140});
    ok->gameObject()->name = "ButtonIntroduceOk";
    // OK and the close icon share OnClickClose, so both ways out play the click and close the
    // popup.
    ok->onClick.AddListener([h = engine::HandleOf(popup)] {
        if (PopupSCIntroduce* p = h.Get()) p->OnClickClose();
    });
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupSCIntroduce::OnClickClose() {
    Click();
    Close();
}

}  // namespace glasspin
