#include "toolkit/selection/selection_offset.h"

#include "platform/tween/tweens.h"

void SelectionOffset::Save(const engine::Transform& holder) {
    _data.position = holder.LocalPosition();
    _data.rotation = holder.LocalRotation();
    _data.scale = holder.LocalScale();
    _saved = true;
}

void SelectionOffset::ApplySelectionOffset() {
    engine::Transform* holder = modelHolder.Get();
    if (!holder) return;
    const glm::vec3 target = holder->LocalPosition() + selectionOffset;
    if (!useTween) {
        Save(*holder);
        holder->SetLocalPosition(target);
        return;
    }
    if (_liftTween.IsRunning()) {
        _liftTween.ChangeEndValue(_data.position + selectionOffset);
        return;
    }
    if (_returnTween.IsRunning()) {
        // Lifted again on the way back: measure from the saved rest position, not from the
        // half-way point, or quick select/deselect runs would leave the model ever higher.
        _returnTween.Kill();
        _liftTween = engine::Tweens::Get().LocalMove(*holder, _data.position + selectionOffset,
                                                     applyOffsetTime);
        return;
    }
    Save(*holder);
    _liftTween = engine::Tweens::Get().LocalMove(*holder, target, applyOffsetTime);
}

void SelectionOffset::RemoveSelectionOffset() {
    engine::Transform* holder = modelHolder.Get();
    // Nothing was ever lifted: there is no rest position to go back to.
    if (!holder || !_saved) return;
    if (!useTween) {
        holder->SetLocalPosition(_data.position);
        return;
    }
    _liftTween.Kill();
    if (_returnTween.IsRunning()) {
        _returnTween.ChangeEndValue(_data.position);
        return;
    }
    _returnTween = engine::Tweens::Get().LocalMove(*holder, _data.position, removeOffsetTime);
}

void SelectionOffset::OnDisable() {
    _liftTween.Kill();
    _returnTween.Kill();
}
