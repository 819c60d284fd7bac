/*
 * Throws from the per-frame update on a countdown, which is rearmed before the throw because
 * nothing after it runs.
 */
#include "game/debug/crash_report_test.hpp"

#include <stdexcept>

namespace glasspin {

void CrashReportTest::Start() { updatesBeforeException = 0; }

void CrashReportTest::Update() {
    if (updatesBeforeException <= 0) {
        updatesBeforeException = kUpdatesBetween;
        throw std::runtime_error(kMessage);
    }
    --updatesBeforeException;
}

}  // namespace glasspin
