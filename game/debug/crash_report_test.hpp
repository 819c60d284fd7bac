#pragma once
// The crash-report test: while it lives it raises the error "test exception please ignore" on
// its first frame and then on every 61st. The engine's guard around every update logs it as an
// error ("CrashReportTest.Update threw: ...") and the frame goes on; nothing really crashes.
#include "engine/core/object.hpp"

namespace glasspin {

class CrashReportTest final : public engine::Component {
public:
    static constexpr int kUpdatesBetween = 60;
    static constexpr const char* kMessage = "test exception please ignore";

    int updatesBeforeException = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace glasspin
