#include "game/core/game_data.hpp"

#include "engine/storage/json_record.hpp"

namespace glasspin {

std::string GameData::ToJson() const { return engine::ToJsonText(*this); }

bool GameData::FromJson(const std::string& text, std::string& error) {
    engine::OrderedJson json;
    // The engine's parser, for its guard against hostile nesting depth.
    if (!engine::detail::ParseJson(text, json)) {
        error = "the stored text is not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        error = "the stored text is not a JSON object";
        return false;
    }
    return engine::FromJson(*this, json);
}

}  // namespace glasspin
