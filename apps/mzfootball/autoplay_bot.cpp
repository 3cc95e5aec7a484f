#include "mzfootball/autoplay_bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "flow/home_button.h"
#include "flow/level_manager.h"
#include "flow/next_button.h"
#include "flow/pause_manager.h"
#include "flow/play_button.h"
#include "flow/restart_button.h"
#include "modes/merger/fight_button.h"
#include "modes/merger/merge_rule.h"
#include "modes/merger/mergeable_object.h"
#include "modes/merger/merger_data_so.h"
#include "modes/merger/merger_level_manager.h"
#include "modes/merger/merger_player_base.h"
#include "modes/merger/mo_spawn_button.h"
#include "modes/merger/tile.h"
#include "modes/tictactoe/decision_clock.h"
#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/player.h"
#include "modes/tictactoe/tile.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace mz::app {

namespace {

// A button the player can see and press right now, or null.
engine::RectTransform* Pressable(MzUIButtonBase& b) {
    engine::Button* control = b.GetButton();
    if (!control || !control->IsActiveAndEnabled() || !control->InteractableInHierarchy())
        return nullptr;
    auto* rt = dynamic_cast<engine::RectTransform*>(&control->GetTransform());
    if (!rt) return nullptr;
    // Only what the last UI pass laid out at a visible size (a panel scaled to nothing is not seen).
    const engine::UiAffine& m = rt->ScreenAffine();
    const glm::vec2 size = rt->LaidRect().size;
    if (std::abs(m.x.x * m.y.y - m.y.x * m.x.y) * size.x * size.y < 4.0f) return nullptr;
    return rt;
}

// Where the button is drawn on screen, as of the last UI pass (layout groups place rows there).
glm::vec2 Centre(const engine::RectTransform& rt) {
    return rt.ScreenAffine().Apply(rt.LaidRect().Center());
}

bool OnScreen(glm::vec2 p) {
    // The upper edges are excluded: on a screen 1080 wide, x = 1080 is already outside.
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::Width()) &&
           p.y < static_cast<float>(engine::Screen::Height());
}

template <class T>
engine::RectTransform* FindPressable() {
    // With several buttons of the kind, the first pressable one in the engine's order is taken.
    for (T* b : engine::FindAllActive<T>())
        if (auto* rt = Pressable(*b)) return rt;
    return nullptr;
}

// The eight lines of the board as cell indices (row * 3 + column).
constexpr std::array<std::array<int, 3>, 8> kLines{
    {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}}};

// A cell that completes a line for `who`, or -1.
int Completing(const std::array<TicTacToeTileState, 9>& board, TicTacToeTileState who) {
    for (const auto& line : kLines) {
        int mine = 0, empty = -1, emptyCount = 0;
        for (int i : line) {
            if (board[static_cast<std::size_t>(i)] == who) ++mine;
            if (board[static_cast<std::size_t>(i)] == TicTacToeTileState::Empty) {
                empty = i;
                ++emptyCount;
            }
        }
        // With cells 0 and 1 owned and 2 empty, the first line gives mine = 2, emptyCount = 1 and
        // returns 2. If the other side holds 2, emptyCount is 0 and the search goes on. The
        // earliest line in the table wins when several could be completed.
        if (mine == 2 && emptyCount == 1) return empty;
    }
    return -1;
}

}  // namespace

AutoplayBot::AutoplayBot(unsigned seed, int levels) : _rng(seed), _levels(levels) {
    // These events are static and hold a pointer to the bot, so each Add here needs its Remove in
    // the destructor.
    MzLevelManager::onLevelComplete.Add(this, &AutoplayBot::OnLevelComplete);
    MzLevelManager::onLevelFailed.Add(this, &AutoplayBot::OnLevelFailed);
    MzLevelManager::onLevelDraw.Add(this, &AutoplayBot::OnLevelDraw);
    onResult = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed line by line so that a program reading through a pipe sees each result when it
        // happens, not when the buffer fills.
        std::fflush(stdout);
    };
}

AutoplayBot::~AutoplayBot() {
    // Must match the constructor's list; an entry left behind would call into a destroyed bot at
    // the next level end.
    MzLevelManager::onLevelComplete.Remove(this, &AutoplayBot::OnLevelComplete);
    MzLevelManager::onLevelFailed.Remove(this, &AutoplayBot::OnLevelFailed);
    MzLevelManager::onLevelDraw.Remove(this, &AutoplayBot::OnLevelDraw);
}

void AutoplayBot::OnLevelComplete() {
    _outcome = Outcome::Won;
}
void AutoplayBot::OnLevelDraw() {
    _outcome = Outcome::Draw;
}
void AutoplayBot::OnLevelFailed() {
    // Failing while the bot still owed its tap is a time-out; anything else is a loss.
    _outcome = (_planned && _hesitating) ? Outcome::TimedOut : Outcome::Lost;
}

float AutoplayBot::Uniform(float lo, float hi) {
    return _rng.Uniform(lo, hi);
}
bool AutoplayBot::Chance(float p) {
    return Uniform(0, 1) < p;
}

void AutoplayBot::Tap(engine::InputState& state, glm::vec2 screen) {
    engine::InputEvent move{engine::InputEvent::Kind::PointerMove, screen};
    engine::InputEvent down{engine::InputEvent::Kind::PointerDown, screen};
    // The move goes first so that the pointer is already over the target when the press arrives.
    state.Push(move);
    state.Push(down);
    // The next poll lowers this to 1 and does nothing else; the one after reaches 0 and sends the
    // release. No handler runs in between, so a second press cannot overlap this one.
    _releaseIn = 2;
    _releaseAt = screen;
    _lastTapAt = engine::Time::UnscaledTime();
    engine::Log::Dev("bot taps at ({:.0f}, {:.0f})", screen.x, screen.y);
}

void AutoplayBot::Poll(engine::InputState& state, std::uint64_t) {
    if (_releaseIn > 0 && --_releaseIn == 0) {
        state.Push(engine::InputEvent{engine::InputEvent::Kind::PointerUp, _releaseAt});
        return;
    }
    if (_releaseIn > 0) return;
    if (MzPauseManager::Paused()) return;
    if (StepDrag(state)) return;
    const double now = engine::Time::UnscaledTime();
    if (HandleEndPanel(state, now)) return;
    if (_social.Poll(state, now, [&](glm::vec2 at) { Tap(state, at); })) return;
    if (HandleHomeScreen(state, now)) return;
    if (HandleMerge(state, now)) return;
    HandleMatch(state, now);
}

void AutoplayBot::ReportResult() {
    if (_reported) return;
    _reported = true;
    ++_finished;
    const char* outcome = "unknown";
    switch (_outcome) {
        case Outcome::Won:
            outcome = "won";
            break;
        case Outcome::Lost:
            outcome = "lost";
            break;
        case Outcome::Draw:
            outcome = "draw";
            break;
        case Outcome::TimedOut:
            outcome = "timed out";
            break;
        case Outcome::None:
            break;
    }
    engine::Store& store = engine::PersistentStore::Get();
    onResult(fmt::format("level {}: {}, points {}, wins {}", store.GetInt("MzLevelNumber", 1),
                         outcome, store.GetInt("MzPoints", 0),
                         store.GetInt("MzPlayerWinCount", 0)));
}

bool AutoplayBot::HandleEndPanel(engine::InputState& state, double now) {
    engine::RectTransform* next = FindPressable<MzNextButton>();
    engine::RectTransform* restart = FindPressable<MzRestartButton>();
    engine::RectTransform* home = FindPressable<MzHomeButton>();
    if (!next && !restart && !home) {
        // The panel has gone: the next level (or the same one again) is loading.
        if (_reported) {
            _reported = false;
            _outcome = Outcome::None;
        }
        _panelSettledAt = -1;
        return false;
    }
    if (_outcome == Outcome::None && !_reported) return false;
    // A person reads the panel once it has stopped moving.
    engine::RectTransform* any = next ? next : (restart ? restart : home);
    const glm::vec2 at = Centre(*any);
    if (_panelSettledAt < 0 || glm::distance(at, _panelLastCentre) > 0.5f) {
        _panelSettledAt = now;
        _panelLastCentre = at;
        _panelActAt = now + Uniform(0.6f, 1.4f);
        return true;
    }
    if (now < _panelActAt) return true;
    if (!_reported) {
        ReportResult();
        if (_levels > 0 && _finished >= _levels) {
            engine::Engine::Current().Quit();
            return true;
        }
        _panelChoice = next ? 0 : (restart && (!home || Chance(0.75f)) ? 1 : 2);
        if (choosePanelButton) {
            const bool merge =
                dynamic_cast<MzMergerLevelManager*>(MzLevelManager::Instance()) != nullptr;
            if (const auto wanted = choosePanelButton(_outcome == Outcome::Won, merge)) {
                const int index =
                    *wanted == PanelButton::Next ? 0 : (*wanted == PanelButton::Restart ? 1 : 2);
                if ((index == 0 && next) || (index == 1 && restart) || (index == 2 && home))
                    _panelChoice = index;
            }
        }
    }
    engine::RectTransform* choice = _panelChoice == 0 ? next : (_panelChoice == 1 ? restart : home);
    if (!choice) choice = next ? next : (restart ? restart : home);
    // Tapped already and the panel is still there: try again a moment later.
    _panelActAt = now + 1.0;
    _planned = false;
    Tap(state, Centre(*choice));
    return true;
}

bool AutoplayBot::HandleHomeScreen(engine::InputState& state, double now) {
    engine::RectTransform* play = FindPressable<MzPlayButton>();
    if (!play) {
        _homeActAt = -1;
        return false;
    }
    // The first sight of the play button only starts the wait. Once the button is gone the time
    // returns to -1, so each visit gets its own delay.
    if (_homeActAt < 0) {
        _homeActAt = now + Uniform(0.5f, 1.2f);
        return true;
    }
    if (now < _homeActAt) return true;
    _homeActAt = now + 1.0;  // again a moment later if the menu is still there
    Tap(state, Centre(*play));
    return true;
}

bool AutoplayBot::StepDrag(engine::InputState& state) {
    if (!_drag.active) return false;
    using Kind = engine::InputEvent::Kind;
    // With glide 10 and hold 25, frame 0 presses, frames 1 to 10 move, 11 to 35 send nothing and
    // frame 36 releases. HandleMerge only fills in the drag; the press comes with the next poll.
    const int f = _drag.frame++;
    if (f == 0) {
        state.Push(engine::InputEvent{Kind::PointerMove, _drag.from});
        state.Push(engine::InputEvent{Kind::PointerDown, _drag.from});
    } else if (f <= _drag.glide) {
        const float t = static_cast<float>(f) / static_cast<float>(_drag.glide);
        // Slow at both ends: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way. At
        // the last glide frame t is 1, so the pointer ends exactly on the target.
        const float eased = t * t * (3 - 2 * t);
        state.Push(engine::InputEvent{Kind::PointerMove, glm::mix(_drag.from, _drag.to, eased)});
    } else if (f > _drag.glide + _drag.hold) {
        // Held over the target until the unit has caught up with the finger, then let go.
        state.Push(engine::InputEvent{Kind::PointerUp, _drag.to});
        _drag.active = false;
        // Replaces the time set when the drag was chosen, which may have passed during it.
        _mergeActAt = engine::Time::UnscaledTime() + Uniform(0.3f, 0.7f);
    }
    return true;
}

bool AutoplayBot::HandleMerge(engine::InputState& state, double now) {
    auto* level = dynamic_cast<MzMergerLevelManager*>(MzLevelManager::Instance());
    if (!level) return false;
    if (level->LevelState != MzLevelState::Progress) {
        _mergeActAt = -1;
        _mergesLeft = -1;
        return true;
    }
    if (_mergeActAt < 0) {
        // A person sometimes sends the team out before merging all there is to merge.
        _mergesLeft = Chance(0.3f) ? static_cast<int>(Uniform(0, 2)) : -1;
        // The tutorial waits for its merge: a person follows the hint.
        if (level->TutorialLevel) _mergesLeft = -1;
        _mergeActAt = now + Uniform(0.5f, 1.0f);
        return true;
    }
    if (now < _mergeActAt) return true;
    _mergeActAt = now + Uniform(0.35f, 0.8f);

    if (throwLevel && throwLevel() && !level->TutorialLevel) {
        // The board as it is into the fight (one unit bought when there is none).
        if (engine::RectTransform* fight = FindPressable<MzFightButton>())
            Tap(state, Centre(*fight));
        else if (engine::RectTransform* spawn = FindPressable<MzMoSpawnButton>())
            Tap(state, Centre(*spawn));
        return true;
    }
    if (engine::RectTransform* spawn = FindPressable<MzMoSpawnButton>()) {
        Tap(state, Centre(*spawn));
        return true;
    }
    engine::Camera* camera = engine::Camera::Main();
    auto* base = engine::FindFirstActive<MzMergerPlayerBase>();
    if (camera && base && base->data && _mergesLeft != 0) {
        // The first two units that can still merge, both in sight. The unit that stands further
        // back is picked up and brought forward.
        glm::vec3 from{0}, to{0};
        const auto inSight = [&](MzTile& a, MzTile& b) {
            from = camera->WorldToScreenPoint(b.MergeableObject()->GetTransform().Position() +
                                              glm::vec3(0, 0.4f, 0));
            to = camera->WorldToScreenPoint(a.GetPlacementPosition());
            return from.z > 0 && to.z > 0 && OnScreen(glm::vec2(from)) && OnScreen(glm::vec2(to));
        };
        if (const auto pair = MzMergeRule::FindPair(*base, inSight)) {
            _drag = Drag{true,
                         glm::vec2(from),
                         glm::vec2(to),
                         0,
                         static_cast<int>(Uniform(8, 16)),
                         static_cast<int>(Uniform(24, 32))};
            if (_mergesLeft > 0) --_mergesLeft;
            engine::Log::Dev("bot drags a level {} unit from tile {} to tile {}",
                             pair->first->MergeableObject()->GetId().id, pair->second->GetId().id,
                             pair->first->GetId().id);
            return true;
        }
    }
    if (engine::RectTransform* fight = FindPressable<MzFightButton>()) Tap(state, Centre(*fight));
    return true;
}

void AutoplayBot::HandleMatch(engine::InputState& state, double now) {
    MzLevelManager* level = MzLevelManager::Instance();
    if (!level || level->LevelState != MzLevelState::Progress) {
        _planned = false;
        return;
    }
    auto* player = engine::FindFirstActive<TicTacToePlayer>();
    if (!player || !TicTacToeMatchManager::IsPlayerTurn() || player->HasTarget) {
        _planned = false;
        return;
    }
    // A thrown level: the ball waits in slow motion and the player lets the clock run out.
    if (throwLevel && throwLevel() && TicTacToeDecisionClock::Running()) {
        _planned = true;
        _hesitating = true;
        return;
    }
    if (!_planned) {
        _planned = true;
        _plannedAt = now;
        _slowSince = -1;
        // Now and then the player dithers past the three seconds of slow motion.
        _hesitating = Chance(0.07f);
        _actAt = now + Uniform(0.35f, 1.3f);
        return;
    }
    if (_hesitating) {
        if (engine::Time::TimeScale() < 0.99f) {
            if (_slowSince < 0) _slowSince = now;
            if (now < _slowSince + 3.6) return;
        } else if (now - _plannedAt < 3.0) {
            return;
        }
        // The ball lay at the feet without slow motion (an opening kick): no clock to beat.
        _hesitating = false;
    }
    // A tap that selected nothing (the ball still on its way and selection off) is tried again.
    if (now < _actAt || now - _lastTapAt < 0.4) return;

    std::vector<TicTacToeTile*> tiles = engine::FindAllActive<TicTacToeTile>();
    std::array<TicTacToeTileState, 9> board{};
    std::array<TicTacToeTile*, 9> byCell{};
    for (TicTacToeTile* t : tiles) {
        const int i = t->Cell.row * 3 + t->Cell.column;
        if (i < 0 || i >= 9) continue;
        board[static_cast<std::size_t>(i)] = t->TileState;
        byCell[static_cast<std::size_t>(i)] = t;
    }
    std::vector<int> free;
    for (int i = 0; i < 9; ++i)
        if (byCell[static_cast<std::size_t>(i)] &&
            board[static_cast<std::size_t>(i)] == TicTacToeTileState::Empty)
            free.push_back(i);
    if (free.empty())  // the override rule lets filled cells be hit again
        for (int i = 0; i < 9; ++i)
            if (byCell[static_cast<std::size_t>(i)]) free.push_back(i);
    if (free.empty()) return;

    int cell = -1;
    if (Chance(0.8f)) {
        cell = Completing(board, TicTacToeTileState::PlayerFilled);
        if (cell < 0) cell = Completing(board, TicTacToeTileState::OpponentFilled);
        if (cell < 0 && board[4] == TicTacToeTileState::Empty && byCell[4]) cell = 4;
    }
    if (cell < 0) cell = free[_rng.Index(free.size())];

    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(
        byCell[static_cast<std::size_t>(cell)]->GetTransform().Position());
    if (screen.z <= 0 || !OnScreen(glm::vec2(screen))) return;
    Tap(state, glm::vec2(screen));
}

}  // namespace mz::app
