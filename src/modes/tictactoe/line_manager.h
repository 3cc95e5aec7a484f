#pragma once
// Draws the winning line through the three tiles of a won or lost match, in the winner's colour,
// overshooting both end tiles a little and, by default, growing point by point from the first tile.

#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/event_listener_interface.h"
#include "framework/events/tic_tac_toe_line_manager_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/material.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

class TicTacToeLineManager
    : public engine::Component,
      public Mazlo::Tools::Events::IMzEventListener<TicTacToeLineManagerEvent> {
  public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::MaterialPtr playerMat;
    engine::MaterialPtr opponentMat;
    // World units the line reaches past each end tile.
    float extraEdgeLength = 0.5f;
    // Subdivision of each stretch of the line when it is drawn progressively.
    float segmentsBetweenEachNode = 30.0f;
    // Grow the line point by point (true) or show it at once.
    bool simulateLine = true;

    void AssignLineSeq(const std::vector<engine::Ref<engine::Transform>>& seq);
    void DrawLine();
    void SimulateLine(const std::vector<glm::vec3>& posList);
    void OnLevelComplete();
    void OnLevelFailed();
    void ChangeMaterial(const engine::MaterialPtr& mat);
    void HideLine();

    const std::vector<engine::Ref<engine::Transform>>& LineSeq() const { return _lineSeq; }
    // The progressive drawing still has points to place.
    bool IsDrawing() const { return !_finalDrawList.empty(); }

    void OnMzEvent(TicTacToeLineManagerEvent e) override;

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

  private:
    engine::Routine FinalDrawCo();

    std::vector<engine::Ref<engine::Transform>> _lineSeq;
    std::deque<glm::vec3> _finalDrawList;
    engine::RoutineHandle _finalDraw;
};
