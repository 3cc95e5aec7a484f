#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. Local space is
// +Y up and +Z forward; world values are computed through the parent chain on demand. The world
// matrix is kept until the transform or one of its parents moves: every change of a local value
// and every change of parent marks it and its whole subtree stale (a subtree is stale whenever
// its root is, so marking stops at a transform already stale).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

#include "platform/core/ref.h"

namespace engine {

class GameObject;
class RectTransform;

// Tracked on its own: a transform replaced by a subclass (UI rectangles) reads as none to old refs.
class Transform : public Tracked {
  public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    ~Transform() override = default;

    GameObject& GetGameObject() const { return *_owner; }
    // A UI rectangle (a RectTransform): told apart without a cast in the UI's walks.
    bool IsRectTransform() const { return _isRect; }

    // Local space.
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Moved();
    }
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = glm::normalize(q);
        Moved();
    }
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        Moved();
    }

    // World space.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::mat4 LocalMatrix() const;
    // Kept from the last call while neither this transform nor a parent moved (the kept matrix
    // is read inline; only a stale one is rebuilt out of line).
    const glm::mat4& LocalToWorldMatrix() const {
        if (_worldStale) RebuildWorld();
        return _world;
    }
    glm::mat4 WorldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;  // rotation and scale

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Turns the object so its forward axis points at the target, its up axis towards the hint.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about the local axes

    // Hierarchy (ordered children).
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    Transform* Find(std::string_view childName) const;  // direct children only
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

  protected:
    Transform(GameObject& owner, bool rect) : _owner(&owner), _isRect(rect) {}

  private:
    friend class GameObject;
    // A local value changed: the world matrices of this subtree are stale.
    void Moved() {
        if (!_worldStale) MarkSubtreeStale();
    }
    // Marks this one stale whatever it was, and its children that are not yet (after a change of
    // parent, or when it replaced another transform of its object).
    void MarkSubtreeStale();
    // Rebuilds the world matrix through the parent chain and marks it kept.
    void RebuildWorld() const;

    GameObject* _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _worldStale = true;
    bool _isRect = false;
};

// Rotation whose forward (+Z) axis points along `forward` with up towards `up`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
