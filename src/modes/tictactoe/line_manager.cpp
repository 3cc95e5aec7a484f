#include "modes/tictactoe/line_manager.h"

#include <glm/geometric.hpp>
#include <stdexcept>

#include "flow/level_manager.h"
#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/unknown_value.h"
#include "platform/render/line_renderer.h"
#include "util/utilities.h"

using namespace Mazlo::Tools::Events;

void TicTacToeLineManager::OnEnable() {
    MzEventStartListening<TicTacToeLineManagerEvent>(this);
    MzLevelManager::onLevelComplete.Add(this, &TicTacToeLineManager::OnLevelComplete);
    MzLevelManager::onLevelFailed.Add(this, &TicTacToeLineManager::OnLevelFailed);
}

void TicTacToeLineManager::OnDisable() {
    MzEventStopListening<TicTacToeLineManagerEvent>(this);
    MzLevelManager::onLevelComplete.Remove(this, &TicTacToeLineManager::OnLevelComplete);
    MzLevelManager::onLevelFailed.Remove(this, &TicTacToeLineManager::OnLevelFailed);
    // Ends a drawing in progress, and the emptied handle keeps a later SimulateLine from stopping
    // it again.
    if (_finalDraw) StopRoutine(_finalDraw);
    _finalDraw = {};
}

void TicTacToeLineManager::OnStart() {
    HideLine();
    _lineSeq.clear();
    _finalDrawList.clear();
}

void TicTacToeLineManager::OnMzEvent(TicTacToeLineManagerEvent e) {
    switch (e.Event) {
        case TicTacToeLineManagerEvents::AssignLineSeq:
            AssignLineSeq(e.lineSeq);
            return;
    }
    engine::ThrowUnknownValue("Event");
}

void TicTacToeLineManager::AssignLineSeq(const std::vector<engine::Ref<engine::Transform>>& seq) {
    // A repeated event replaces the line.
    _lineSeq.clear();
    _lineSeq.insert(_lineSeq.end(), seq.begin(), seq.end());
}

void TicTacToeLineManager::OnLevelComplete() {
    // A line needs at least three tiles. When the level ends without an assigned line, as on a
    // time-out, the list is empty and nothing is drawn.
    if (_lineSeq.size() > 2) {
        ChangeMaterial(playerMat);
        DrawLine();
    }
}

void TicTacToeLineManager::OnLevelFailed() {
    if (_lineSeq.size() > 2) {
        ChangeMaterial(opponentMat);
        DrawLine();
    }
}

void TicTacToeLineManager::ChangeMaterial(const engine::MaterialPtr& mat) {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Works on a copy of the list and writes it back whole, so every slot gets the winner's
    // material and the slot count stays the same.
    std::vector<engine::MaterialPtr> materials = line->SharedMaterials();
    for (auto& m : materials) m = mat;
    line->SetSharedMaterials(std::move(materials));
}

void TicTacToeLineManager::HideLine() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    line->SetPositionCount(0);
    line->SetEnabled(false);
}

void TicTacToeLineManager::DrawLine() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    line->SetPositionCount(static_cast<int>(_lineSeq.size()));
    std::vector<glm::vec3> points;
    points.reserve(_lineSeq.size());
    // A tile whose transform is gone counts as the origin, which keeps the number of points equal
    // to the position count set above.
    for (const auto& t : _lineSeq) points.push_back(t ? t->Position() : glm::vec3(0.0f));
    if (points.empty()) return;

    // Reach a little past both end tiles, along the line.
    const glm::vec3 span = points.back() - points.front();
    // For end tiles at x = 0 and x = 4 and an extra length of 0.5, the line runs from -0.5 to 4.5.
    // If both ends coincide, the direction is zero and the points stay put.
    const float length = glm::length(span);
    const glm::vec3 u = length > 1e-5f ? span / length : glm::vec3(0.0f);
    points.front() -= u * extraEdgeLength;
    points.back() += u * extraEdgeLength;

    if (simulateLine) {
        SimulateLine(points);
    } else {
        line->SetPositions(points);
        line->SetEnabled(true);
    }
}

void TicTacToeLineManager::SimulateLine(const std::vector<glm::vec3>& posList) {
    _finalDrawList.clear();
    // Writing the test as i + 1 avoids the unsigned wrap that size() - 1 would give on an empty
    // list.
    for (std::size_t i = 0; i + 1 < posList.size(); ++i) {
        const glm::vec3 a = posList[i];
        const glm::vec3 b = posList[i + 1];
        _finalDrawList.push_back(a);
        const float d = glm::distance(a, b);
        const float step = d / segmentsBetweenEachNode;
        const glm::vec3 w = d > 1e-5f ? (b - a) / d : glm::vec3(0.0f);
        glm::vec3 p = a;
        // With 30 segments, j runs from 1 to 28; together with both ends that makes 30 points per
        // stretch. Three tiles give 60 points, the middle one queued twice.
        for (int j = 1; static_cast<float>(j) < segmentsBetweenEachNode - 1; ++j) {
            p += w * step;
            _finalDrawList.push_back(p);
        }
        _finalDrawList.push_back(b);
    }
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
    // Two routines would take points from the same queue, so the old one stops first.
    if (_finalDraw) StopRoutine(_finalDraw);
    _finalDraw = StartRoutine(FinalDrawCo());
}

engine::Routine TicTacToeLineManager::FinalDrawCo() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) co_return;
    // Drops the positions DrawLine reserved, because the loop below appends from index 0.
    line->SetPositionCount(0);
    while (!_finalDrawList.empty()) {
        // The renderer may be destroyed during the wait; the raw pointer is valid only while this
        // reference still holds.
        if (!lineRenderer) co_return;
        const int count = line->PositionCount();
        line->SetPositionCount(count + 1);
        line->SetPosition(count, _finalDrawList.front());
        _finalDrawList.pop_front();
        co_await *MzUtilities::GetWaitForSecondsRealtime(engine::Time::DeltaTime());
    }
}
