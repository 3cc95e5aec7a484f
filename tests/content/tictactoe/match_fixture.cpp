#include "match_fixture.h"

#include <fmt/format.h>

#include "modes/tictactoe/match_manager.h"
#include "modes/tictactoe/target.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tttest {

std::string NameOf(const engine::Transform* t) {
    return t ? t->GetGameObject().Name : "none";
}

void TapModeEvents(engine::GameObject& go, std::vector<Published>& out) {
    go.AddComponent<EventTap<MzLevelStateEvent>>(out, [](const MzLevelStateEvent& e) {
        return "level " + std::string(Mazlo::Tools::Events::MzEnumName(e.State));
    });
    go.AddComponent<EventTap<TicTacToeMatchManagerEvent>>(
        out, [](const TicTacToeMatchManagerEvent& e) {
            return e.Event == TicTacToeMatchManagerEvents::OnSetTurn
                       ? "turn " + std::string(Mazlo::Tools::Events::MzEnumName(e.Agent))
                       : std::string("switch turn");
        });
    go.AddComponent<EventTap<TicTacToeKickTriggerEvent>>(
        out, [](const TicTacToeKickTriggerEvent&) { return std::string("kick trigger"); });
    go.AddComponent<EventTap<TicTacToePlayerEvent>>(out, [](const TicTacToePlayerEvent& e) {
        return fmt::format("player kick {:.3f}", e.timePassedInDecision);
    });
    go.AddComponent<EventTap<TicTacToeOpponentEvent>>(out, [](const TicTacToeOpponentEvent& e) {
        return fmt::format("opponent kick {:g}", e.delay);
    });
    go.AddComponent<EventTap<MzRigidBodyEvent<TicTacToeBall>>>(
        out, [](const MzRigidBodyEvent<TicTacToeBall>& e) {
            switch (e.Event) {
                case MzRigidBodyEvents::LaunchProjectile:
                    return "ball launch " + NameOf(e.TargetTransform.Get());
                case MzRigidBodyEvents::SetKinematic:
                    return std::string(e.IsKinematic ? "ball freeze" : "ball release");
                case MzRigidBodyEvents::ResetVelocity:
                    return std::string("ball stop");
                case MzRigidBodyEvents::AddForce:
                    return std::string("ball push");
            }
            return std::string("ball ?");
        });
    go.AddComponent<EventTap<MzGlobalTimeManagerEvent>>(out, [](const MzGlobalTimeManagerEvent& e) {
        return "time " + std::string(Mazlo::Tools::Events::MzEnumName(e.Event));
    });
    go.AddComponent<EventTap<MzClickToSelectEvent>>(out, [](const MzClickToSelectEvent& e) {
        switch (e.EventType) {
            case ClickToSelectEventType::EnableDisable:
                return std::string(e.Enable ? "select on" : "select off");
            case ClickToSelectEventType::OnSelection:
                return "tap " + (e.SelectedObject ? e.SelectedObject->Name : std::string("none"));
            case ClickToSelectEventType::OnRelease:
                return std::string("release");
            case ClickToSelectEventType::ChangeTag:
                return std::string("select tag");
        }
        return std::string("select ?");
    });
    go.AddComponent<EventTap<TicTacToeTileSelectionEvent>>(
        out, [](const TicTacToeTileSelectionEvent&) { return std::string("tile look"); });
    go.AddComponent<EventTap<TicTacToeLineManagerEvent>>(
        out, [](const TicTacToeLineManagerEvent& e) {
            std::string s = "line";
            for (const auto& t : e.lineSeq) {
                s.push_back(' ');
                s.append(t ? t->GetGameObject().Parent()->Name : std::string("none"));
            }
            return s;
        });
    go.AddComponent<EventTap<TicTacToeBallEvent>>(
        out, [](const TicTacToeBallEvent&) { return std::string("ball placed"); });
}

MatchScene::MatchScene(mztest::EngineHarness& h, const content::TicTacToeSetup& setup,
                       bool hintLayer)
    : harness(h) {
    harness.LoadScene("Match", [this, setup, hintLayer](engine::Scene& scene) {
        level = &scene.CreateObject("Level").AddComponent<MzLevelManager>();
        content::TicTacToeHost host;
        if (hintLayer) {
            auto& canvas = scene.CreateObject("Canvas");
            canvas.UseTransform<engine::RectTransform>();
            canvas.AddComponent<engine::Canvas>();
            host.ui = &canvas;
        }
        match = content::BuildTicTacToeMatch(scene, setup, host);
        // The log subscribes last: the bus calls the newest listener first, so the log hears each
        // payload before its handlers publish anything in turn, and keeps publishing order.
        TapModeEvents(scene.CreateObject("Event Log"), events);
    });
}

void MatchScene::Play() {
    ASSERT_TRUE(RunUntil([this] { return level->LevelState == MzLevelState::Load; }));
    level->StartLevel();
}

glm::vec2 MatchScene::ScreenOf(const engine::Transform& t) const {
    return glm::vec2(match.camera->WorldToScreenPoint(t.Position()));
}

void MatchScene::TapTile(int row, int column) {
    harness.Tap(ScreenOf(match.Tile(row, column)->GetTransform()));
}

bool MatchScene::RunUntil(const std::function<bool()>& condition, double seconds) {
    const double end = engine::Time::UnscaledTime() + seconds;
    while (engine::Time::UnscaledTime() < end) {
        harness.Frames(1);
        if (condition()) return true;
    }
    ADD_FAILURE() << "condition not met within " << seconds << " s";
    return false;
}

int MatchScene::Find(const std::string& prefix, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i)
        if (events[static_cast<std::size_t>(i)].text.rfind(prefix, 0) == 0) return i;
    return -1;
}

int MatchScene::Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events) n += e.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

std::vector<std::string> MatchScene::Texts() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.text);
    return out;
}

}  // namespace tttest
