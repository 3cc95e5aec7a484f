// Transforms: local and world values through the hierarchy, point and direction transforms, look
// rotations, Euler angles and the ordered child list.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using mztest::EngineTest;

// Compares by component, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

class TransformTest : public EngineTest {
  protected:
    // Parent at (10, 0, 0), turned 90 degrees about +Y, scaled 2; child at local (1, 0, 0).
    void SetUp() override {
        // The parent has a position, a turn and a scale, so a calculation that leaves out one of
        // them gives a wrong world value for the child.
        parent = &harness.CreateObject("Parent").GetTransform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalRotation(Yaw(90));
        parent->SetLocalScale(glm::vec3(2));
        child = &parent->GetGameObject().CreateChild("Child").GetTransform();
        child->SetLocalPosition({1, 0, 0});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, WorldValuesGoThroughTheParentChain) {
    // +X turned 90 degrees about +Y points to -Z; scaled by 2.
    ExpectNear(child->Position(), {10, 0, -2});
    ExpectSameRotation(child->Rotation(), Yaw(90));
    ExpectNear(child->LossyScale(), glm::vec3(2));
    // The child has no turn of its own, so these are the parent's axes: +Z turned 90 degrees about
    // +Y is +X, and +X becomes -Z.
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->Right(), {0, 0, -1});
    ExpectNear(child->Up(), {0, 1, 0});

    GameObject& grand = child->GetGameObject().CreateChild("Grand");
    grand.GetTransform().SetLocalPosition({0, 0, 1});
    // Two levels down, local +Z points to world +X and is doubled by the parent's scale: (10, 0,
    // -2) plus (2, 0, 0).
    ExpectNear(grand.GetTransform().Position(), {12, 0, -2});
}

TEST_F(TransformTest, SettingWorldValuesWritesTheMatchingLocalOnes) {
    child->SetPosition({10, 4, 0});
    ExpectNear(child->Position(), {10, 4, 0});
    // The offset from the parent is (0, 4, 0). The turn about Y leaves it alone, and dividing by
    // the scale of 2 gives (0, 2, 0).
    ExpectNear(child->LocalPosition(), {0, 2, 0});
    child->SetRotation(Yaw(180));
    ExpectSameRotation(child->Rotation(), Yaw(180));
    // The parent already gives 90 of the 180 degrees, so 90 remain.
    ExpectSameRotation(child->LocalRotation(), Yaw(90));
    // The glm constructor takes w first, so this is the identity rotation.
    child->SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    ExpectNear(child->Position(), {0, 0, 0});
    ExpectSameRotation(child->Rotation(), glm::quat(1, 0, 0, 0));
    // The step is one world unit; under the parent's scale an unconverted local step would have
    // moved it by two.
    child->Translate({1, 0, 0});
    ExpectNear(child->Position(), {1, 0, 0});
}

TEST_F(TransformTest, PointsAndDirectionsRoundTrip) {
    const glm::vec3 local{0.5f, -2, 3};
    const glm::vec3 world = child->TransformPoint(local);
    ExpectNear(child->InverseTransformPoint(world), local);
    ExpectNear(parent->TransformPoint({1, 0, 0}), child->Position());
    // A direction is only turned and keeps its length; a vector, on the next line, is scaled as
    // well. Neither takes in the parent's position.
    ExpectNear(parent->TransformDirection({1, 0, 0}), {0, 0, -1});
    ExpectNear(parent->TransformVector({1, 0, 0}), {0, 0, -2});
    ExpectNear(parent->InverseTransformDirection({0, 0, -1}), {1, 0, 0});
    // A matrix times its inverse is the identity: 1 where column and row are equal, 0 elsewhere.
    const glm::mat4 m = child->LocalToWorldMatrix() * child->WorldToLocalMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, 1e-4f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Transform& other = harness.CreateObject("Other").GetTransform();
    other.SetLocalPosition({0, 5, 0});
    const glm::vec3 before = child->Position();
    const glm::quat rot = child->Rotation();
    child->SetParent(&other);
    EXPECT_EQ(child->Parent(), &other);
    EXPECT_TRUE(parent->GetGameObject().Children().empty());
    ExpectNear(child->Position(), before);
    ExpectSameRotation(child->Rotation(), rot);
    // The new parent has a scale of 1, so the child must have taken the old factor of 2 into its
    // local scale.
    ExpectNear(child->LossyScale(), glm::vec3(2));

    // With false the local values stay and the world pose changes. Under Other the child was at
    // (10, -5, -2), and that local position comes along.
    child->SetParent(parent, false);
    ExpectNear(child->LocalPosition(), before - glm::vec3(0, 5, 0));
    child->SetParent(nullptr);
    EXPECT_EQ(child->Parent(), nullptr);
    // An object without a parent becomes the last root of its scene, so the scene still holds it.
    EXPECT_EQ(child->GetGameObject().GetScene()->Roots().back().get(), &child->GetGameObject());
}

// The kept world matrix follows every way a transform or one of its parents can move: each case
// reads the grandchild's world position (so the whole chain is kept), makes one change, and checks
// the grandchild against the chain worked out afresh.
TEST_F(TransformTest, KeptWorldMatricesFollowEveryMove) {
    Transform& grand = child->GetGameObject().CreateChild("Grand").GetTransform();
    grand.SetLocalPosition({0, 0, 1});
    Transform& other = harness.CreateObject("Other").GetTransform();
    other.SetLocalPosition({0, 5, 0});
    auto fresh = [&] {
        glm::mat4 m = grand.LocalMatrix();
        for (const Transform* p = grand.Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
        return glm::vec3(m[3]);
    };
    struct Move {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Move> moves = {
        {"parent local position",
         [&] {
             parent->SetLocalPosition({3, 1, 0});
         }},
        {"parent local rotation", [&] { parent->SetLocalRotation(Yaw(30)); }},
        {"parent local scale", [&] { parent->SetLocalScale(glm::vec3(0.5f)); }},
        {"parent euler angles",
         [&] {
             parent->SetLocalEulerAngles({0, 45, 0});
         }},
        {"parent world position",
         [&] {
             parent->SetPosition({-2, 0, 4});
         }},
        {"parent world rotation", [&] { parent->SetRotation(Yaw(-60)); }},
        {"parent rotate",
         [&] {
             parent->Rotate({0, 15, 0});
         }},
        {"parent translate",
         [&] {
             parent->Translate({1, 0, 0});
         }},
        {"parent look at",
         [&] {
             parent->LookAt({0, 0, 0});
         }},
        {"child moved",
         [&] {
             child->SetLocalPosition({0, 2, 0});
         }},
        {"child reparented, pose kept", [&] { child->SetParent(&other); }},
        {"child reparented, locals kept", [&] { child->SetParent(parent, false); }},
        {"new parent moved",
         [&] {
             other.SetLocalPosition({1, 1, 1});
         }},
        {"parent reparented", [&] { parent->SetParent(&other, false); }},
        {"grandparent moved", [&] { other.SetLocalRotation(Yaw(120)); }},
        {"grandchild itself", [&] { grand.SetLocalScale(glm::vec3(3)); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        (void)grand.Position();
        m.run();
        ExpectNear(grand.Position(), fresh());
    }
}

// A transform subclass, as UI rectangles are, to replace an object's transform with.
class MarkedTransform : public Transform {
  public:
    using Transform::Transform;
};

struct Probe : engine::Component {};

// Components reach their object's transform directly, so replacing it must move them along: the
// ones attached before and after, and the world matrix they read follows the new one.
TEST_F(TransformTest, ComponentsFollowAReplacedTransform) {
    GameObject& go = child->GetGameObject();
    const Probe& before = go.AddComponent<Probe>();
    (void)before.GetTransform().LocalToWorldMatrix();
    MarkedTransform& fresh = go.UseTransform<MarkedTransform>();
    const Probe& after = go.AddComponent<Probe>();
    EXPECT_EQ(&before.GetTransform(), &fresh);
    EXPECT_EQ(&after.GetTransform(), &fresh);
    EXPECT_EQ(&go.GetTransform(), &fresh);
    ExpectNear(before.GetTransform().Position(), {10, 0, -2});
    fresh.SetLocalPosition({0, 1, 0});
    ExpectNear(glm::vec3(before.GetTransform().LocalToWorldMatrix()[3]), {10, 2, 0});
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendant) {
    GameObject& grand = child->GetGameObject().CreateChild("Grand");
    EXPECT_THROW(parent->SetParent(&grand.GetTransform()), std::invalid_argument);
    EXPECT_THROW(parent->SetParent(parent), std::invalid_argument);
    // The refused calls left the hierarchy as it was.
    EXPECT_EQ(child->Parent(), parent);
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
    for (const char* n : {"B", "C", "D"}) parent->GetGameObject().CreateChild(n);
    // Spells the order by first letters. The fixture's "Child" is the leading C, so two letters C
    // appear in each result.
    auto names = [&] {
        std::string s;
        for (int i = 0; i < parent->ChildCount(); ++i)
            s += parent->GetChild(i).GetGameObject().Name[0];
        return s;
    };
    EXPECT_EQ(names(), "CBCD");
    EXPECT_EQ(parent->Find("D")->SiblingIndex(), 3);
    parent->Find("D")->SetAsFirstSibling();
    EXPECT_EQ(names(), "DCBC");
    parent->Find("B")->SetAsLastSibling();
    EXPECT_EQ(names(), "DCCB");
    // The index counts positions after the object has been taken out: without D the list is CCB,
    // and inserting at 2 gives CCDB.
    parent->Find("D")->SetSiblingIndex(2);
    EXPECT_EQ(names(), "CCDB");
    // With four children the last valid index is 3. A bad index throws, while an unknown name on
    // the next line gives null.
    EXPECT_THROW(parent->GetChild(4), std::out_of_range);
    EXPECT_EQ(parent->Find("Nobody"), nullptr);
    EXPECT_TRUE(child->IsChildOf(*parent));
    EXPECT_FALSE(parent->IsChildOf(*child));
    EXPECT_EQ(&parent->Find("B")->Root(), parent);
}

TEST(LookRotation, PointsForwardAlongTheDirectionWithUpTowardsTheHint) {
    // The cases include directions that are not unit length and two that run along the up hint,
    // where the hint cannot decide the roll.
    struct Case {
        glm::vec3 forward, up;
    };
    for (const Case& c :
         {Case{{0, 0, 1}, {0, 1, 0}}, Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, -1}, {0, 1, 0}},
          Case{{1, 1, 1}, {0, 1, 0}}, Case{{0, 1, 0}, {0, 1, 0}}, Case{{0, -3, 0}, {0, 1, 0}},
          Case{{2, 0, 0}, {0, 0, 1}}}) {
        const glm::quat q = engine::LookRotation(c.forward, c.up);
        ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(up, glm::normalize(c.forward)), 0, 1e-5f);
        // The lean is checked only if the hint is not nearly parallel to the direction. For (1, 1,
        // 1) the product is about 0.58, so it is checked; straight up or down gives 1 and is
        // skipped.
        if (std::abs(glm::dot(glm::normalize(c.up), glm::normalize(c.forward))) < 0.99f) {
            EXPECT_GT(glm::dot(up, c.up), 0) << "up leans towards the hint";
        }
    }
    // A zero direction cannot be normalized; the result is the identity instead of NaN values.
    ExpectSameRotation(engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    Transform& eye = harness.CreateObject("Eye").GetTransform();
    eye.SetPosition({0, 1, 0});
    eye.LookAt({5, 1, 5});
    ExpectNear(eye.Forward(), glm::normalize(glm::vec3(1, 0, 1)));
    // The child hangs under a turned and scaled parent, so its world forward is right only if the
    // parent's rotation is taken out of the local one. The target is the origin, so the way to it
    // is the negated position.
    child->LookAt({0, 0, 0});
    ExpectNear(child->Forward(), glm::normalize(-child->Position()));
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
    for (const glm::vec3 e : {glm::vec3(0, 90, 0), glm::vec3(30, 45, 60), glm::vec3(10, 200, 350),
                              glm::vec3(80, 0, 20), glm::vec3(0, 0, 90)}) {
        const glm::quat q = engine::EulerToQuat(e);
        // Compares rotations, not angles, because different angle triples can describe the same
        // rotation.
        ExpectSameRotation(engine::EulerToQuat(engine::QuatToEuler(q)), q);
    }
    // Yaw about +Y, pitch about +X, roll about +Z; angles come back in 0..360.
    ExpectNear(engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // A positive pitch tips forward downwards.
    ExpectNear(engine::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // A turn of -90 degrees comes back as 270.
    ExpectNear(engine::QuatToEuler(Yaw(-90)), {0, 270, 0});
}

TEST_F(TransformTest, EulerPropertiesAndRotateWorkInDegrees) {
    Transform& t = harness.CreateObject("T").GetTransform();
    t.SetLocalEulerAngles({0, 45, 0});
    ExpectNear(t.LocalEulerAngles(), {0, 45, 0});
    t.Rotate({0, 45, 0});
    // Rotate adds to the turn already there: 45 and 45 make 90.
    ExpectNear(t.EulerAngles(), {0, 90, 0});
    child->SetEulerAngles({0, 0, 0});
    // To face 0 in the world, the child must undo its parent's 90 degrees, which reads as 270.
    ExpectNear(child->LocalEulerAngles(), {0, 270, 0});
}

}  // namespace
