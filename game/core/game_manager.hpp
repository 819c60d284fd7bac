#pragma once
// Holder of the game's configuration and settings, and of the one clock every date-based rule
// reads: `Now` is the start moment plus the real time the app has run, so changing the device
// clock after start-up changes nothing.
#include "engine/core/datetime.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_settings.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

class GameManager : public Singleton<GameManager> {
public:
    GameSettings gameSettings;
    GameConfig config = GameConfig::Authored();
    // The moment the app started, in local time: the device's until the fetched time arrives.
    engine::DateTime startupTime;

    engine::DateTime Now() const;
    GameConfig& Config() { return config; }
    const GameConfig& Config() const { return config; }
    // True unless the device reports no usable network.
    bool IsInternetAvailable() const;
    void SetStartupTime(engine::DateTime time) { startupTime = time; }

protected:
    void Awake() override;
};

}  // namespace glasspin
