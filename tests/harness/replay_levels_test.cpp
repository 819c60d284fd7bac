// Every shipped screw level is won on the real board, with physics, by the solver's order tapped
// through the real tap road: what the checker proves on its model holds in the game.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/screw/form_game.hpp"
#include "game/screw/level_data.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_win.hpp"
#include "game/screw/traps.hpp"
#include "tests/harness/board_harness.hpp"
#include "tests/support/content_folder.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {
namespace {

using harness::BoardHarness;
using harness::BoardOptions;
using Kind = GameScreen::Result::Kind;

// A tap refused because a plate still swings over the screw is tried again, with more settling.
constexpr int kTapTries = 6;
constexpr double kRetrySeconds = 0.5;
// Between taps the board must stand still this long: a landing's checks run first.
constexpr int kQuietFrames = 12;

// The lists are read when the tests are listed too, where the test environment is not set.
std::filesystem::path ContentDir() { return test_support::ContentFolder(); }

std::vector<std::string> ShippedLevelNames() {
    const auto lists = LoadLevelListsFile(LevelListsPath(ContentDir()).string());
    std::vector<std::string> names;
    if (!lists) return names;
    for (const auto* list : {&lists->main, &lists->normal, &lists->hard})
        names.insert(names.end(), list->begin(), list->end());
    return names;
}

std::string TestNameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

bool OnItsPlate(const Screw* screw) { return screw && !screw->IsPulled(); }

// Until no screw flies and no box moves, as a player waits between taps; plates may still swing.
bool SettleMoves(BoardHarness& board) {
    int quiet = 0;
    for (int i = 0; i < 120 * 30; ++i) {
        bool still = true;
        for (Screw* s : board.Screws()) still = still && !s->IsMoving();
        for (BoxScrew* b : board.Boxes()) still = still && !b->isFull && !engine::Tween::IsTweening(b->gameObject());
        if (BoxScrew* current = Live(board.Core().currentScrewBox)) still = still && current->IsCentered();
        if (const Level* level = board.CurrentLevel()) still = still && level->TrapsAtRest();
        quiet = still ? quiet + 1 : 0;
        if (quiet >= kQuietFrames) return true;
        board.Step();
    }
    return false;
}

// The result as the board reported it: through the game screen's popups when the scene has a
// screen, else through the default screen's record.
Kind Reported(BoardHarness& board) {
    if (const FormGame* form = board.World().FindObjectOfType<FormGame>(true)) {
        if (const PopupWin* win = form->popupWin.Get(); win && win->WasOpened()) return Kind::Win;
        if (const PopupLose* lose = form->popupLose.Get(); lose && lose->IsOpen()) return Kind::Lose;
        return Kind::None;
    }
    return board.Result().kind;
}

// What covers a screw the game calls blocked: each plate's layer, screws left and whereabouts.
std::string CoverOf(BoardHarness& board, const std::string& id) {
    Screw* screw = board.ScrewAt(id);
    if (!screw) return "no screw";
    const engine::Vector3 p = screw->transform().Position();
    std::array<engine::Collider*, 16> hits{};
    // The game's own cover probe.
    const engine::Vector3 front = p - engine::Vector3{0, 0, 0.4f};
    const engine::Vector3 back = p - engine::Vector3{0, 0, 5.0f};
    const int n = engine::Physics::OverlapCapsuleNonAlloc(front, back, 0.2f, hits, screw->glassLayer);
    std::string out = "screw at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") on layer " +
                      std::to_string(screw->glass ? screw->glass->layer : -1) + ";";
    for (int i = 0; i < n; ++i) {
        const Glass* plate = hits[static_cast<std::size_t>(i)]->GetComponentInParent<Glass>();
        if (!plate) continue;
        const engine::Vector3 at = plate->transform().Position();
        out += " plate " + plate->gameObject()->name + " layer " + std::to_string(plate->layer) + " screws " +
               std::to_string(plate->HoleHasScrew()) + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               ") swinging " + (plate->IsSwinging() ? "yes" : "no") + ";";
    }
    return out;
}

// What holds a screw besides glass, for the failure message.
std::string TrapOf(const Screw* screw) {
    if (!screw || !screw->IsBlockedByTrap()) return "";
    std::string out = std::string(" held by its trap ") + std::string(Name(screw->trapType));
    if (screw->iceTrap && screw->trapType == TrapType::IceTrap)
        out += " (" + std::to_string(screw->iceTrap->index) + " pieces broken)";
    return out;
}

class ReplayLevelsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayLevelsTest, TheSolversOrderWinsThroughRealTaps) {
    const std::string name = GetParam();
    const std::optional<LevelData> data = LoadLevel(ContentDir(), name);
    ASSERT_TRUE(data.has_value()) << name;

    BoardHarness board(BoardOptions::Shipped(name));
    ASSERT_TRUE(board.Settle());
    Level* level = board.CurrentLevel();
    ASSERT_NE(level, nullptr);

    SolverOptions options;
    options.spareHoles = static_cast<int>(board.BoardHoles().size());
    const Solution solution = SolveLevel(*data, options);
    ASSERT_TRUE(solution.solved) << name;
    // A tap on a tied screw moves its partner too.
    ASSERT_EQ(static_cast<int>(solution.taps.size()), level->screwCount - data->ropes);

    for (const std::string& id : solution.taps) {
        Screw* screw = board.ScrewAt(id);
        ASSERT_TRUE(OnItsPlate(screw)) << name << ": " << id << " is not on its plate";
        for (int attempt = 0; attempt < kTapTries && OnItsPlate(board.ScrewAt(id)); ++attempt) {
            if (attempt > 0) {
                // Blocked: the flash runs out and the plate swings on before the next try.
                board.AdvanceSeconds(kRetrySeconds);
                ASSERT_TRUE(board.Settle()) << name;
            }
            ASSERT_TRUE(board.TapScrew(id));
        }
        ASSERT_FALSE(OnItsPlate(board.ScrewAt(id))) << name << ": " << id << " stayed blocked: " << CoverOf(board, id)
                                                    << TrapOf(board.ScrewAt(id));
        ASSERT_TRUE(SettleMoves(board)) << name << " after " << id;
        ASSERT_NE(Reported(board), Kind::Lose) << name << " lost after " << id;
    }

    ASSERT_TRUE(board.RunUntil([&] { return Reported(board) != Kind::None; }, 120 * 5)) << name;
    EXPECT_EQ(Reported(board), Kind::Win) << name;
    EXPECT_TRUE(board.CurrentLevel()->ScrewsOnPlates().empty()) << name;
    EXPECT_TRUE(board.Boxes().empty()) << name;
    EXPECT_TRUE(board.Core().IsEndGame()) << name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ReplayLevelsTest, ::testing::ValuesIn(ShippedLevelNames()), TestNameOf);

}  // namespace
}  // namespace glasspin
