#include "mzfootball/autoplay_social.h"

#include <cmath>
#include <optional>

#include "flow/constants.h"
#include "flow/game_manager.h"
#include "flow/leaderboard_button.h"
#include "flow/play_button.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "social/gender_selection_button.h"
#include "social/leaderboard.h"
#include "social/user_data.h"
#include "social/user_data_submit_button.h"

namespace mz::app {

namespace {

// Where a widget the player can press right now is drawn, or none.
std::optional<glm::vec2> Visible(engine::Selectable* widget) {
    if (!widget || !widget->IsActiveAndEnabled() || !widget->InteractableInHierarchy())
        return std::nullopt;
    auto* rt = dynamic_cast<engine::RectTransform*>(&widget->GetTransform());
    if (!rt) return std::nullopt;
    const engine::UiAffine& m = rt->ScreenAffine();
    const glm::vec2 size = rt->LaidRect().size;
    // A panel still scaling in is not read yet: only a widget at its full size counts.
    const float scale = std::sqrt(std::abs(m.x.x * m.y.y - m.y.x * m.x.y));
    if (size.x * size.y * scale * scale < 4.0f) return std::nullopt;
    return m.Apply(rt->LaidRect().Center());
}

template <class B>
std::optional<glm::vec2> PressableButton(const std::function<bool(B&)>& which = {}) {
    // An empty filter accepts every button; otherwise the filter is asked before visibility.
    for (B* b : engine::FindAllActive<B>())
        if (!which || which(*b))
            if (auto at = Visible(b->GetButton())) return at;
    return std::nullopt;
}

}  // namespace

float AutoplaySocial::Uniform(float lo, float hi) {
    return _rng.Uniform(lo, hi);
}

bool AutoplaySocial::Poll(engine::InputState& state, double now, const Tap& tap) {
    // The release takes a poll of its own, ahead of everything else, so the key does not stay down
    // if the panel closes meanwhile.
    if (_keyHeld) {  // a key press lasts one frame
        state.Push({engine::InputEvent::Kind::KeyUp, {}, engine::Key::Backspace});
        _keyHeld = false;
        return true;
    }
    if (HandleProfile(state, now, tap)) return true;
    if (HandleLeaderboard(now, tap)) return true;
    return HandleHome(now, tap);
}

bool AutoplaySocial::HandleProfile(engine::InputState& state, double now, const Tap& tap) {
    MzUserData* panel = engine::FindFirstActive<MzUserData>();
    engine::InputField* field = nullptr;
    if (panel)
        for (engine::InputField* f : engine::FindAllActive<engine::InputField>())
            if (f->GetGameObject().GetComponentInParent<MzUserData>() == panel) field = f;
    if (!panel || !field || !Visible(field)) {
        _step = Step::Idle;
        return panel != nullptr;  // a panel on its way in or out: wait for it
    }
    if (_step == Step::Idle) {
        // A person reads the panel once it has stopped moving.
        const glm::vec2 centre = *Visible(field);
        if (glm::distance(centre, _lastCentre) > 0.5f) {
            _lastCentre = centre;
            return true;
        }
        _gender = Uniform(0, 1) < 0.5f ? Gender::Male : Gender::Female;
        const auto& names = MzConstants::FakeData::MaleNames;
        const auto& other = MzConstants::FakeData::FemaleNames;
        _name = _gender == Gender::Male ? std::string(names[_rng.Index(names.size())])
                                        : std::string(other[_rng.Index(other.size())]);
        _typed = 0;
        _slipped = false;
        _slipPending = false;
        _step = Step::Focus;
        _at = now + Uniform(0.6f, 1.2f);
        return true;
    }
    if (now < _at) return true;
    switch (_step) {
        case Step::Focus:
            tap(*Visible(field));
            _step = Step::Type;
            _at = now + Uniform(0.4f, 0.8f);
            break;
        case Step::Type:
            if (!field->IsFocused()) {  // the tap missed: again
                _step = Step::Focus;
                break;
            }
            if (_slipPending) {
                state.Push({engine::InputEvent::Kind::KeyDown, {}, engine::Key::Backspace});
                _keyHeld = true;
                _slipPending = false;
            } else if (_typed < _name.size()) {
                if (!_slipped && _typed > 1 && Uniform(0, 1) < 0.15f) {
                    // A finger on the number row: the message shows, and Backspace mends it.
                    state.Push({engine::InputEvent::Kind::Text, {}, engine::Key::Unknown, "7"});
                    _slipped = true;
                    _slipPending = true;
                } else {
                    state.Push({engine::InputEvent::Kind::Text,
                                {},
                                engine::Key::Unknown,
                                std::string(1, _name[_typed++])});
                }
            } else {
                _step = Step::Gender;
            }
            _at = now + Uniform(0.08f, 0.25f);
            break;
        case Step::Gender:
            if (auto at = PressableButton<MzGenderSelectionButton>(
                    [this](MzGenderSelectionButton& b) { return b.SelectGender() == _gender; }))
                tap(*at);
            _step = Step::Submit;
            _at = now + Uniform(0.5f, 1.0f);
            break;
        case Step::Submit:
            if (auto at = PressableButton<MzUserDataSubmitButton>()) {
                tap(*at);
                _at = now + 1.0;  // still there a second later: press again
            } else {
                _step = Step::Gender;  // not pressable yet: the gender tap did not land
            }
            break;
        case Step::Idle:
            break;
    }
    return true;
}

bool AutoplaySocial::HandleLeaderboard(double now, const Tap& tap) {
    MzLeaderBoard* board = engine::FindFirstActive<MzLeaderBoard>();
    if (!board) {
        _boardAt = -1;
        return false;
    }
    // The same button type both opens and closes the board; the one set to Disable is the close
    // button.
    const auto close = PressableButton<MzLeaderboardButton>([](MzLeaderboardButton& b) {
        return b.ActivationType() == MzConstants::Enums::ActivationType::Disable;
    });
    // Claims the frame while the board has no usable close button or is still loading, so the
    // reading time starts only once the rows can be seen.
    if (!close || (board->loading && board->loading->ActiveSelf())) return true;
    if (_boardAt < 0) {
        _boardAt = now + Uniform(1.5f, 3.0f);  // a look at the rows
        return true;
    }
    if (now < _boardAt) return true;
    tap(*close);
    _boardAt = now + 1.0;
    // The home handler does not run while the board is open, so it still remembers this visit.
    // Clearing the wish makes the bot go on to play instead of opening the board again.
    _wantsRanking = false;
    return true;
}

bool AutoplaySocial::HandleHome(double now, const Tap& tap) {
    // The play button stands for the home screen. Returning false with it in view lets the caller
    // press it; returning true holds that back.
    const bool home = PressableButton<MzPlayButton>().has_value();
    if (!home) {
        _homeSeen = false;
        _wantsRanking = false;
        return false;
    }
    if (!_homeSeen) {
        _homeSeen = true;
        // Decided once per visit, by an even chance, and only if the game has a leaderboard. A new
        // draw needs the play button to have been out of reach in between.
        _wantsRanking = MzGameManager::Instance() && MzGameManager::Instance()->HasLeaderboard &&
                        Uniform(0, 1) < 0.5f;
        _rankingAt = now + Uniform(0.6f, 1.4f);
        _rankingTaps = 0;
    }
    if (!_wantsRanking) return false;
    const auto ranking = PressableButton<MzLeaderboardButton>([](MzLeaderboardButton& b) {
        return b.ActivationType() == MzConstants::Enums::ActivationType::Enable;
    });
    if (!ranking) {
        _wantsRanking = false;
        return false;
    }
    if (now < _rankingAt) return true;
    // The counter passes at 0, 1 and 2, so there are three taps about a second apart; the fourth
    // time round the wish is dropped.
    if (_rankingTaps++ >= 3) {  // the leaderboard does not open (offline): play instead
        _wantsRanking = false;
        return false;
    }
    tap(*ranking);
    ++_openings;
    _rankingAt = now + 1.0;
    return true;
}

}  // namespace mz::app
