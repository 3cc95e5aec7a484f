#pragma once
// Once a line is won, its three tiles beat like a heart until the level scene goes. The component
// sits idle (no per-frame work) until the match ends with a line.

#include <array>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Transform;
}
class TicTacToeLineManager;

namespace content {

class WinningTilesPulse : public engine::Component {
  public:
    engine::Ref<TicTacToeLineManager> line;
    float beatsPerSecond = 1.6f;
    float amount = 0.09f;  // share of the tile's size added at the top of a beat

    bool Pulsing() const { return _pulsing; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void Arm();

    bool _armed = false;
    bool _pulsing = false;
    float _t = 0;
    std::array<engine::Ref<engine::Transform>, 3> _tiles;
    std::array<glm::vec3, 3> _scales{};
};

}  // namespace content
