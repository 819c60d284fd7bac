#include "game/screw/popup_introduce_booster.hpp"

#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/schedule_utils.hpp"

namespace glasspin {
namespace {

GameData& gameData() { return DataManager::Ins()->gameData; }

}  // namespace

void PopupIntroduceBooster::Open(const std::any& args) {
    // Opened again inside the close delay: the popup stays, and its flag is set by the next close.
    if (closePending) {
        ScheduleUtils::StopTask(closeTask);
        closePending = false;
    }
    PopupBase::Open(args);
}

void PopupIntroduceBooster::OnClickGetIt() {
    if (!IsOpen() || closePending) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    GetItClicked.Invoke();
    Close();
}

void PopupIntroduceBooster::Close() {
    // A second press or a close-all inside the delay is the same close.
    if (!IsOpen() || closePending) return;
    closePending = true;
    GetItClicked.Clear();
    closeTask = ScheduleUtils::DelayTask(kCloseDelay, [self = engine::HandleOf(this)] {
        if (PopupIntroduceBooster* popup = self.Get()) popup->FinishClose();
    });
}

void PopupIntroduceBooster::FinishClose() {
    if (!closePending) return;
    closePending = false;
    PopupBase::Close();
    FinishIntroduce();
}

void PopupIntroduceExtraHole::FinishIntroduce() { gameData().isExtraHoleIntroduceFinished = true; }
void PopupIntroduceBreakGlass::FinishIntroduce() { gameData().isBreakGlassIntroduceFinished = true; }
void PopupIntroduceDualBox::FinishIntroduce() { gameData().isDualBoxIntroduceFinished = true; }
void PopupIntroduceFreezeTime::FinishIntroduce() { gameData().isFreezeTimeIntroduceFinished = true; }
void PopupIntroduceMagnet::FinishIntroduce() { gameData().isMagnetIntroduceFinished = true; }

}  // namespace glasspin
