#pragma once
// What the ads manager needs from the popup service: the full-screen input blocker shown while an
// ad is requested or on screen, and the notice that no ad is loaded yet.
//
// This default keeps the blocker as a counter (every raise is matched by one lower; it never goes
// below 0) and writes the notice to the log. The popup service installs its own through
// AdsManager::SetUi and draws both.
#include <string>
#include <string_view>

namespace glasspin {

class AdsUi {
public:
    virtual ~AdsUi() = default;

    virtual void RaiseBlocker();
    virtual void LowerBlocker();
    virtual void ShowNotice(std::string_view text);

    int BlockerCount() const { return blockerCount; }
    bool IsBlocking() const { return blockerCount > 0; }
    int NoticeCount() const { return noticeCount; }
    const std::string& LastNotice() const { return lastNotice; }

protected:
    int blockerCount = 0;
    int noticeCount = 0;
    std::string lastNotice;
};

}  // namespace glasspin
