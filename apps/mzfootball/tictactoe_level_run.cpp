#include "mzfootball/tictactoe_level_run.h"

#include <cstdio>
#include <string>

#include "content/level_shell.h"
#include "content/level_table.h"
#include "content/tictactoe/level.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/tile.h"
#include "mzfootball/autoplay_bot.h"
#include "mzfootball/frame_timing.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "social/user_data.h"
#include "toolkit/input/click_to_select.h"

namespace mz::app {

namespace {

constexpr int kMaxFramesToMatch = 3600;

}  // namespace

TicTacToeLevelRun::TicTacToeLevelRun(Player player) {
    engine::Log::SetEnabled(false);
    if (player == Player::Bot) {
        _bot = std::make_unique<AutoplayBot>(7u, 0);
        _bot->onResult = [](const std::string&) {};
        _engine.AddInputSource(_bot.get());
    } else {
        _engine.AddInputSource(&_input);
    }
    _engine.RegisterScene("Level 1", [this](engine::Scene& scene) {
        static const content::LevelEntry entry{.scene = 1, .mode = content::LevelMode::TicTacToe};
        content::LevelShell shell = content::BuildLevelShell(scene, entry);
        _match = content::BuildTicTacToeLevel(shell, {});
    });
}

TicTacToeLevelRun::~TicTacToeLevelRun() {
    if (_bot)
        _engine.RemoveInputSource(_bot.get());
    else
        _engine.RemoveInputSource(&_input);
}

void TicTacToeLevelRun::StoreProfile() {
    engine::PersistentStore::Get().SetString(
        "MzUserData", engine::ToJsonText(MzUserDataStr("Bench", Gender::Male, 0)));
}

void TicTacToeLevelRun::Load() {
    _engine.LoadSceneNow("Level 1");
    _level = MzLevelManager::Instance();
}

void TicTacToeLevelRun::Step() {
    _engine.Step();
    if (_bot) return;  // the bot presses Play on the home screen and plays on
    if (_level->LevelState == MzLevelState::Load) {
        _level->StartLevel();
    } else if (_level->LevelState == MzLevelState::Progress &&
               TicTacToeMatchManager::IsPlayerTurn() && _match.clickToSelect->isEnabled &&
               !_match.player->HasTarget && !_tapPending) {
        const auto free = _match.board->GetEmptyCells();
        if (!free.empty()) {
            const Cell c = free[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(free.size())))];
            const auto at = _match.camera->WorldToScreenPoint(
                _match.Tile(c.row, c.column)->GetTransform().Position());
            _input.TapAt(engine::Time::FrameCount() + 1, glm::vec2(at));
            _tapFrame = engine::Time::FrameCount() + 2;
            _tapPending = true;
        }
    }
    if (_tapPending && engine::Time::FrameCount() > _tapFrame) _tapPending = false;
}

bool TicTacToeLevelRun::StartMatch() {
    Load();
    for (int i = 0; i < kMaxFramesToMatch && !Running(); ++i) Step();
    return Running();
}

int TimeMatchFrames(int frames) {
    // As bench_tictactoe's MatchFrame: the same seed, a stored profile, the tapping player.
    engine::Random::Seed(2);
    TicTacToeLevelRun level(TicTacToeLevelRun::Player::Tapper);
    level.StoreProfile();
    bool failed = !level.StartMatch();
    int matches = 1;
    FrameTiming timing;
    if (!failed) {
        // A match that does not start again leaves the rest of the frames to the level as it is
        // (not timed again and again), and the run fails.
        timing = TimeFrames(frames, {.step = [&] { level.Step(); },
                                     .holds = [&] { return failed || level.Running(); },
                                     .restart =
                                         [&] {
                                             failed = !level.StartMatch();
                                             ++matches;
                                         }});
    }
    if (failed) {
        engine::Log::SetEnabled(true);
        engine::Log::Error("No tic-tac-toe match started on the level: nothing to time");
        return 1;
    }
    std::printf("match frame: %.1f us a frame over %d frames (median of %d parts), %d matches\n",
                timing.medianUs, timing.frames, timing.parts, matches);
    std::fflush(stdout);
    return 0;
}

}  // namespace mz::app
