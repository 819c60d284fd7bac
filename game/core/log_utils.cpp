/*
 * Wraps the text in the engine's colour tag and hands it to the info log.
 */
#include "game/core/log_utils.hpp"

#include "engine/core/log.hpp"

namespace glasspin::LogUtils {

void Log(engine::Color color, std::string_view text) { engine::Log::Info(engine::Log::ColorTag(color, text)); }

}  // namespace glasspin::LogUtils
