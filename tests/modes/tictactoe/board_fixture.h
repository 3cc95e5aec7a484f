#pragma once
// A board manager with its nine tiles (each with a line point and a symbol holder), a match manager
// for the override rule and a level manager that records the outcome, without any physics. Boards
// are written as three rows of 'X' (player), 'O' (opponent) and '.' (empty).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/level_manager.h"
#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_line_manager_event.h"
#include "framework/register_event.h"
#include "modes/tictactoe/board_manager.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/symbol_holder.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace tttest {

// Writes every line event into the journal as "line <name> <name> <name>".
class LineEventRecorder : public engine::Component,
                          public Mazlo::Tools::Events::IMzEventListener<TicTacToeLineManagerEvent> {
  public:
    explicit LineEventRecorder(mztest::Journal& journal) : _journal(&journal) {}
    void OnMzEvent(TicTacToeLineManagerEvent e) override {
        std::string line = "line";
        for (const auto& t : e.lineSeq) {
            line.push_back(' ');
            line.append(t ? t->GetGameObject().Name : std::string("none"));
        }
        _journal->Add(line);
    }

  protected:
    void OnEnable() override {
        Mazlo::Tools::Events::MzEventStartListening<TicTacToeLineManagerEvent>(this);
    }
    void OnDisable() override {
        Mazlo::Tools::Events::MzEventStopListening<TicTacToeLineManagerEvent>(this);
    }

  private:
    mztest::Journal* _journal;
};

// Writes "complete", "failed" and "draw" into the journal while it lives.
class OutcomeRecorder {
  public:
    explicit OutcomeRecorder(mztest::Journal& journal) {
        MzLevelManager::onLevelComplete.Add(this, "complete",
                                            [&journal] { journal.Add("complete"); });
        MzLevelManager::onLevelFailed.Add(this, "failed", [&journal] { journal.Add("failed"); });
        MzLevelManager::onLevelDraw.Add(this, "draw", [&journal] { journal.Add("draw"); });
    }
    ~OutcomeRecorder() {
        MzLevelManager::onLevelComplete.RemoveOwner(this);
        MzLevelManager::onLevelFailed.RemoveOwner(this);
        MzLevelManager::onLevelDraw.RemoveOwner(this);
    }
    OutcomeRecorder(const OutcomeRecorder&) = delete;
    OutcomeRecorder& operator=(const OutcomeRecorder&) = delete;
};

inline TicTacToeTileState StateOf(char c) {
    return c == 'X'   ? TicTacToeTileState::PlayerFilled
           : c == 'O' ? TicTacToeTileState::OpponentFilled
                      : TicTacToeTileState::Empty;
}

// The board scene built into a harness; the harness runs one frame so every piece has started.
class BoardScene {
  public:
    explicit BoardScene(mztest::EngineHarness& h) : harness(h), outcomes(h.journal) {
        auto& levelObject = harness.CreateObject("Level");
        level = &levelObject.AddComponent<MzLevelManager>();
        auto& matchObject = harness.CreateObject("Match");
        match = &matchObject.AddComponent<TicTacToeMatchManager>();
        auto& boardObject = harness.CreateObject("Board");
        board = &boardObject.AddComponent<TicTacToeBoardManager>();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const std::string name{static_cast<char>('0' + r), static_cast<char>('0' + c)};
                auto& tileObject = boardObject.CreateChild("Tile" + name);
                auto& tile = tileObject.AddComponent<TicTacToeTile>();
                tile.Cell = ::Cell(r, c);
                tile.lineTransform = &tileObject.CreateChild("Line" + name).GetTransform();
                auto& holder = tileObject.CreateChild("Symbols" + name);
                auto& symbols = holder.AddComponent<TicTacToeSymbolHolder>();
                symbols.playerSymbol = &holder.CreateChild("X");
                symbols.enemySymbol = &holder.CreateChild("O");
                tiles.push_back(&tile);
            }
        harness.CreateObject("Recorder").AddComponent<LineEventRecorder>(harness.journal);
        harness.Frames(1);
    }

    // Writes the rows into the board as tried moves that stay on it (no outcome is decided).
    void Fill(const std::vector<std::string>& rows) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const TicTacToeTileState s = StateOf(rows[r][c]);
                if (s != TicTacToeTileState::Empty) board->SimulateMove(r, c, s);
            }
    }

    std::vector<TicTacToeTileState> Snapshot() const {
        std::vector<TicTacToeTileState> out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) out.push_back(board->Board().At(r, c));
        return out;
    }

    mztest::EngineHarness& harness;
    OutcomeRecorder outcomes;
    MzLevelManager* level = nullptr;
    TicTacToeMatchManager* match = nullptr;
    TicTacToeBoardManager* board = nullptr;
    std::vector<TicTacToeTile*> tiles;
};

class BoardTest : public mztest::EngineTest {
  protected:
    BoardScene scene{harness};
    TicTacToeBoardManager* board = scene.board;
};

}  // namespace tttest
