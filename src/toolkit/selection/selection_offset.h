#pragma once
// Lifts a model by an offset while selected and puts it back afterwards, at once or with short
// local-move tweens.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

class ISelectionOffset {
  public:
    virtual ~ISelectionOffset() = default;
    virtual void ApplySelectionOffset() = 0;
    virtual void RemoveSelectionOffset() = 0;
};

// The holder's local pose when the lift began; only the position is ever restored.
struct TransformData {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

class SelectionOffset : public engine::Component, public ISelectionOffset {
  public:
    glm::vec3 selectionOffset{0.0f, 1.0f, 0.0f};
    // The transform that is moved (set in the scene).
    engine::Ref<engine::Transform> modelHolder;
    bool useTween = true;
    float applyOffsetTime = 0.25f;
    float removeOffsetTime = 0.1f;

    // Raises the holder by the offset from where it is now (twice in a row raises it twice).
    void ApplySelectionOffset() override;
    // Returns the holder to the position saved by the last lift.
    void RemoveSelectionOffset() override;

    const TransformData& SavedData() const { return _data; }
    bool Lifting() const { return _liftTween.IsRunning(); }
    bool Returning() const { return _returnTween.IsRunning(); }

  protected:
    // Both tweens stop where they are.
    void OnDisable() override;

  private:
    void Save(const engine::Transform& holder);

    TransformData _data;
    bool _saved = false;
    engine::Tween _liftTween;
    engine::Tween _returnTween;
};
