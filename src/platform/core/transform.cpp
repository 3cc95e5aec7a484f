#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    // Applied as Z, then X, then Y (roll, pitch, yaw), the usual order for a Y-up world.
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first. QuatToEuler is derived from this same product,
    // so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m = Ry * Rx * Rz; extract X from m[2][1] (row 1, column 2).
    const float sx = -m[2][1];
    float x, y, z;
    // Near sx = 1 or -1 the cosine of X is almost zero, and with it the four entries that give Y
    // and Z, so their atan2 would return noise.
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With X at 90 degrees, Y and Z turn about one axis and only their combination can be
        // recovered, so Y takes it all: (90, 30, 10) comes back as (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // Negative angles move up a full turn, so an angle set as -30 reads back as 330.
    for (int i = 0; i < 3; ++i)
        if (d[i] < 0) d[i] += 360.0f;
    return d;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 u = up;
    // An up hint parallel to forward gives no plane; pick another one.
    if (std::abs(glm::dot(glm::normalize(u), f)) > 0.9999f)
        u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // The order of the cross product matters: (0,1,0) x (0,0,1) = (1,0,0). Swapped, the basis
    // would be mirrored, which no quaternion can express.
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    const glm::vec3 realUp = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = realUp;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = EulerToQuat(degrees);
    Moved();
}

void Transform::MarkSubtreeStale() {
    _worldStale = true;
    for (const auto& child : _owner->_children) child->_transform->Moved();
}

glm::mat4 Transform::LocalMatrix() const {
    // The product is T * R * S, so a point is scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

void Transform::RebuildWorld() const {
    const Transform* p = Parent();
    _world = p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    _worldStale = false;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? glm::vec3(p->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f))
             : _localPosition;
}

void Transform::SetPosition(const glm::vec3& pos) {
    const Transform* p = Parent();
    _localPosition = p ? glm::vec3(p->WorldToLocalMatrix() * glm::vec4(pos, 1.0f)) : pos;
    Moved();
}

glm::quat Transform::Rotation() const {
    glm::quat q = _localRotation;
    for (const Transform* p = Parent(); p; p = p->Parent()) q = p->_localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* p = Parent();
    _localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * q : q);
    Moved();
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

// Multiplies scales per axis and ignores rotations between the levels, so it is exact only while
// the axes stay aligned or the scales are uniform.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = Parent(); p; p = p->Parent()) s *= p->_localScale;
    return s;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - Position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    _localRotation = glm::normalize(_localRotation * EulerToQuat(eulerDegrees));
    Moved();
}

Transform* Transform::Parent() const {
    return _owner->_parent ? _owner->_parent->_transform.get() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = *_owner;
    GameObject* newParent = parent ? &parent->GetGameObject() : nullptr;
    if (newParent == self._parent) return;
    for (GameObject* p = newParent; p; p = p->_parent)
        if (p == &self)
            throw std::invalid_argument("SetParent: a transform cannot become its own descendant");

    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();

    std::unique_ptr<GameObject> owned;
    if (self._parent) {
        auto& siblings = self._parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](auto& c) { return c.get() == &self; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = self._scene->Detach(self);
    }
    self._parent = newParent;
    if (newParent) {
        if (newParent->_scene != self._scene) self.SetSceneRecursive(newParent->_scene);
        newParent->_children.push_back(std::move(owned));
    } else {
        self._scene->AdoptRoot(std::move(owned));
    }
    MarkSubtreeStale();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
        _localScale =
            worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-9f)) * glm::sign(parentScale);
        Moved();
    }
    const bool nowActive = self.ActiveInHierarchy();
    self.NotifyActivation(wasActive, nowActive);
}

int Transform::ChildCount() const {
    return static_cast<int>(_owner->_children.size());
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range("index");
    return *_owner->_children[static_cast<std::size_t>(index)]->_transform;
}

Transform* Transform::Find(std::string_view childName) const {
    GameObject* g = _owner->FindChild(childName);
    return g ? &g->GetTransform() : nullptr;
}

int Transform::SiblingIndex() const {
    const auto& list = _owner->_parent ? _owner->_parent->_children : _owner->_scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _owner) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _owner->_parent ? _owner->_parent->_children : _owner->_scene->_roots;
    const int from = SiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index is the final position, counted after the removal: moving A to 2 in [A, B, C]
    // leaves [B, C], then gives [B, C, A].
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->Parent()) t = t->Parent();
    return *t;
}

}  // namespace engine
