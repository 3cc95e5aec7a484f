/*
 * Tests the visual effects of selecting an object: an outline, a material property block, particle
 * bursts and a lifted model. A selectable object passes Select and Deselect on to the outline and
 * offset effects assigned to it, and skips those left unset. The effects are also driven directly,
 * so that each can be checked alone. Deselecting must bring back the earlier look, whether that is
 * a renderer's own block or the holder's resting position, even when a tween is interrupted.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_burst.h"
#include "support/engine_fixture.h"
#include "toolkit/selection/selectable_object.h"
#include "toolkit/selection/selection_material.h"
#include "toolkit/selection/selection_offset.h"
#include "toolkit/selection/selection_outliner.h"
#include "toolkit/selection/selection_particles.h"
#include "util/material_constants.h"

namespace {

class SelectionTest : public mztest::EngineTest {};

TEST_F(SelectionTest, SelectableObjectWithoutEffectsDoesNothing) {
    auto& go = harness.CreateObject("Tile");
    auto& selectable = go.AddComponent<MzSelectableObject>();
    harness.Frames(1);
    // The effect references are all unset. Neither these calls nor a second Deselect in a row may
    // write an error.
    selectable.Select();
    selectable.Deselect();
    selectable.Deselect();
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(SelectionTest, OutlineStartsHiddenAndFollowsSelection) {
    auto& go = harness.CreateObject("Unit");
    go.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube);
    auto& outline = go.AddComponent<engine::Outline>();
    auto& outliner = go.AddComponent<MzSelectionOutliner>();
    outliner.outlinable = &outline;
    auto& selectable = go.AddComponent<MzSelectableObject>();
    selectable.selectionOutliner = &outliner;
    harness.Frames(1);
    // The outline is already off before any Select or Deselect, so the outliner hides it during
    // start-up.
    EXPECT_FALSE(outline.Enabled());
    selectable.Select();
    EXPECT_TRUE(outline.Enabled());
    selectable.Deselect();
    EXPECT_FALSE(outline.Enabled());
}

TEST_F(SelectionTest, OutlinerWithoutOutlineIsHarmless) {
    auto& go = harness.CreateObject("Unit");
    // The outline reference stays null, and the frame below runs the start-up with it that way
    // too.
    auto& outliner = go.AddComponent<MzSelectionOutliner>();
    harness.Frames(1);
    outliner.Select();
    outliner.Deselect();
    EXPECT_TRUE(harness.Errors().empty());
}

}  // namespace

namespace {

namespace Ids = MzConstants::MaterialConstants::ShaderIds;

// Builds renderers and selection components with known settings. The colours and textures are
// members so that tests can compare the block's contents with the very values that were
// configured.
class SelectionMaterialTest : public mztest::EngineTest {
  protected:
    // A renderer that already carries a block of its own (a tint), which deselection restores.
    engine::MeshRenderer& AddRenderer() {
        auto& go = harness.CreateObject("Tile");
        auto& renderer = go.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube);
        engine::MaterialPropertyBlock own;
        // Uses a property that selection may also write, so a test can see whether the block was
        // replaced and later restored.
        own.SetColor(Ids::BaseColor, {0.2f, 0.3f, 0.4f, 1.0f});
        renderer.SetPropertyBlock(own);
        return renderer;
    }
    // Fills all three property sets whatever the type is. What ends up in the block is then
    // decided by selectionType and the emission flag, not by missing data.
    MzSelectionMaterial& AddSelection(engine::MeshRenderer& renderer, MaterialSelectionType type,
                                      bool emission) {
        engine::GameObject& go = renderer.GetGameObject();
        go.SetActive(false);  // configure before the creation step reads the settings
        auto& m = go.AddComponent<MzSelectionMaterial>();
        m.render = &renderer;
        m.selectionType = type;
        m.textureSelectionProperties = {baseTexture, emission, emissionTexture};
        m.colorSelectionProperties = {false, red, emission, glow};
        m.textureColorSelectionProperties = {false,    baseTexture,     red,
                                             emission, emissionTexture, glow};
        // Activation triggers the creation step, so every setting above must be in place before
        // this line. An unknown type is reported here, before any Select.
        go.SetActive(true);
        return m;
    }

    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 glow{0.5f, 0.5f, 0.1f, 1};
    engine::TexturePtr baseTexture = engine::Texture::Create(2, 2, {10, 20, 30, 255});
    engine::TexturePtr emissionTexture = engine::Texture::Create(2, 2, {200, 200, 0, 255});
};

// Each case gets a renderer and component of its own, so no block carries over from one
// combination to the next.
TEST_F(SelectionMaterialTest, SelectionBlockHoldsOnlyTheConfiguredProperties) {
    struct Case {
        MaterialSelectionType type;
        bool emission;
        bool color, texture, emissionColor, emissionTexture;
    };
    const Case cases[] = {
        {MaterialSelectionType::Color, false, true, false, false, false},
        {MaterialSelectionType::Color, true, true, false, true, false},
        {MaterialSelectionType::Texture, false, false, true, false, false},
        {MaterialSelectionType::Texture, true, false, true, false, true},
        {MaterialSelectionType::Both, false, true, true, false, false},
        {MaterialSelectionType::Both, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " emission " << c.emission);
        auto& renderer = AddRenderer();
        auto& m = AddSelection(renderer, c.type, c.emission);
        m.Select();
        // This is the block now on the renderer, not the one the component prepared, so the checks
        // cover the hand-over too.
        const engine::MaterialPropertyBlock& b = renderer.PropertyBlock();
        // In the Texture cases the colour must be absent although the renderer's own block had a
        // tint: selecting replaces the block and does not merge into it.
        EXPECT_EQ(b.HasProperty(Ids::BaseColor), c.color);
        if (c.color) {
            EXPECT_EQ(b.GetColor(Ids::BaseColor), red);
        }
        EXPECT_EQ(b.HasProperty(Ids::BaseMap), c.texture);
        if (c.texture) {
            EXPECT_EQ(b.GetTexture(Ids::BaseMap), baseTexture);
        }
        EXPECT_EQ(b.HasProperty(Ids::EmissionColor), c.emissionColor);
        if (c.emissionColor) {
            EXPECT_EQ(b.GetColor(Ids::EmissionColor), glow);
        }
        EXPECT_EQ(b.HasProperty(Ids::EmissionMap), c.emissionTexture);
        EXPECT_EQ(b.GetFloat(Ids::EmissionEnabled), c.emission ? 1.0f : 0.0f);
        // GetFloat gives 0 for a property that is not there, so this check is needed to tell an
        // absent switch from one written as 0.
        EXPECT_EQ(b.HasProperty(Ids::EmissionEnabled), c.emission);
    }
}

TEST_F(SelectionMaterialTest, DeselectPutsTheRenderersOwnBlockBack) {
    auto& renderer = AddRenderer();
    auto& m = AddSelection(renderer, MaterialSelectionType::Both, true);
    m.Select();
    m.Deselect();
    // The tint has its old value again, and the properties that only the selection had set are
    // gone.
    const engine::MaterialPropertyBlock& b = renderer.PropertyBlock();
    EXPECT_EQ(b.GetColor(Ids::BaseColor), glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_FALSE(b.HasProperty(Ids::BaseMap));
    EXPECT_FALSE(b.HasProperty(Ids::EmissionEnabled));
    // The kind of selection is a matter of configuration and still holds after deselecting. Both
    // is a kind of its own and does not count as a colour selection.
    EXPECT_TRUE(m.IsTextureColorSelection());
    EXPECT_FALSE(m.IsColorSelection());
}

TEST_F(SelectionMaterialTest, UnknownSelectionTypeIsReportedAtCreation) {
    auto& renderer = AddRenderer();
    auto& m = AddSelection(renderer, static_cast<MaterialSelectionType>(3), false);
    // Select has not been called, so the single error stems from the creation step. It names the
    // field at issue, and the prepared block stays empty.
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("selectionType"), std::string::npos);
    EXPECT_TRUE(m.SelectionBlock().IsEmpty());
}

TEST(SelectionParticles, EachListPlaysOnItsOwnCall) {
    mztest::EngineHarness h;
    auto& go = h.CreateObject("Unit");
    auto& up = go.CreateChild("Up").AddComponent<engine::ParticleBurst>();
    auto& sparkle = go.CreateChild("Sparkle").AddComponent<engine::ParticleBurst>();
    auto& down = go.CreateChild("Down").AddComponent<engine::ParticleBurst>();
    auto& particles = go.AddComponent<MzSelectionParticles>();
    // The selection list has two entries, so playing just the first would be noticed.
    particles.selectionParticles = {&up, &sparkle};
    particles.deselectionParticles = {&down};
    h.Frames(1);
    particles.Select();
    EXPECT_TRUE(up.IsPlaying());
    EXPECT_TRUE(sparkle.IsPlaying());
    EXPECT_FALSE(down.IsPlaying());
    // The first bursts are stopped by hand so that the check after Deselect shows whether it
    // started them again.
    up.Stop();
    sparkle.Stop();
    particles.Deselect();
    EXPECT_TRUE(down.IsPlaying());
    EXPECT_FALSE(up.IsPlaying());
}

}  // namespace

namespace {

// Gives the offset component a child transform to move, while the tile itself stays in place.
// Tests that need immediate results turn useTween off; the others run on the component's default
// durations.
class SelectionOffsetTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& tile = harness.CreateObject("Tile");
        holder = &tile.CreateChild("Model").GetTransform();
        holder->SetLocalPosition(rest);
        offset = &tile.AddComponent<SelectionOffset>();
        // Set before the first frame, so the holder is known when the component starts up.
        offset->modelHolder = holder;
        harness.Frames(1);
    }
    glm::vec3 Holder() const { return holder->LocalPosition(); }
    // Compares by distance, since tweened and summed positions may carry rounding errors, and
    // prints the actual position on failure.
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
        EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-5f) << a.x << "," << a.y << "," << a.z;
    }

    // No coordinate is zero, so code that moved the holder to an absolute place instead of
    // relative to its rest would show up.
    const glm::vec3 rest{1.0f, 0.5f, -2.0f};
    // Matches the component's default offset, which no test here sets; a changed default needs a
    // change here as well.
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    engine::Transform* holder = nullptr;
    SelectionOffset* offset = nullptr;
};

TEST_F(SelectionOffsetTest, WithoutTweensApplyAndRemoveAreExact) {
    offset->useTween = false;
    offset->ApplySelectionOffset();
    ExpectNear(Holder(), rest + up);
    offset->RemoveSelectionOffset();
    EXPECT_EQ(Holder(), rest);
    // Each apply measures from where the holder is: two in a row lift twice.
    offset->ApplySelectionOffset();
    offset->ApplySelectionOffset();
    ExpectNear(Holder(), rest + up * 2.0f);
    // One remove takes back only the latest lift: y goes from 0.5 to 1.5 to 2.5 and then back to
    // 1.5, not to 0.5.
    offset->RemoveSelectionOffset();
    ExpectNear(Holder(), rest + up);
}

TEST_F(SelectionOffsetTest, TweenedLiftAndReturnTakeTheirTimes) {
    offset->ApplySelectionOffset();
    // The samples bracket the durations: the lift is still running after 0.15 s and over after
    // 0.30 s. The return below is running after 0.05 s and over after 0.12 s.
    harness.Seconds(0.15);
    EXPECT_TRUE(offset->Lifting());
    EXPECT_GT(Holder().y, rest.y);
    EXPECT_LT(Holder().y, rest.y + 1.0f);
    harness.Seconds(0.15);
    EXPECT_FALSE(offset->Lifting());
    ExpectNear(Holder(), rest + up);

    offset->RemoveSelectionOffset();
    harness.Seconds(0.05);
    EXPECT_TRUE(offset->Returning());
    harness.Seconds(0.07);
    EXPECT_FALSE(offset->Returning());
    ExpectNear(Holder(), rest);
}

TEST_F(SelectionOffsetTest, RemoveDuringTheLiftStopsItAndReturns) {
    offset->ApplySelectionOffset();
    harness.Seconds(0.1);
    const float midway = Holder().y;
    EXPECT_GT(midway, rest.y);
    // The lift must be cancelled within this call, since no frame runs before the next check.
    // Otherwise two tweens would move the same holder.
    offset->RemoveSelectionOffset();
    EXPECT_FALSE(offset->Lifting());
    harness.Seconds(0.12);
    EXPECT_FALSE(offset->Returning());
    // The return ends at the original rest, not at a point measured from where the lift was cut
    // off.
    ExpectNear(Holder(), rest);
}

// Every pass after the first starts its lift while the holder is still coming down. If the lift
// took that height as its rest, each round would add the remainder and the model would creep
// upwards.
TEST_F(SelectionOffsetTest, QuickReselectionsDoNotDrift) {
    for (int i = 0; i < 4; ++i) {
        offset->ApplySelectionOffset();
        harness.Seconds(0.3);
        offset->RemoveSelectionOffset();
        harness.Frames(2);  // on the way back
        EXPECT_TRUE(offset->Returning());
    }
    offset->ApplySelectionOffset();
    harness.Seconds(0.3);
    // After four interrupted returns the lift still ends exactly one offset above the original
    // rest.
    ExpectNear(Holder(), rest + up);
    offset->RemoveSelectionOffset();
    harness.Seconds(0.15);
    ExpectNear(Holder(), rest);
}

TEST_F(SelectionOffsetTest, ApplyDuringTheLiftKeepsItsCourse) {
    offset->ApplySelectionOffset();
    harness.Seconds(0.1);
    offset->ApplySelectionOffset();  // the running lift keeps its end
    harness.Seconds(0.2);
    // The second call neither restarts the lift nor measures from the midway point: 0.3 s after
    // the first call the holder is one offset up. Without tweens, by contrast, a second apply
    // lifts again.
    ExpectNear(Holder(), rest + up);
}

TEST_F(SelectionOffsetTest, RemoveBeforeAnyLiftLeavesTheHolder) {
    offset->RemoveSelectionOffset();
    harness.Seconds(0.2);
    // Nothing has been lifted, so there is nothing to take back; the holder is not moved at all,
    // hence the exact comparison. The same is then checked without tweens.
    EXPECT_EQ(Holder(), rest);
    offset->useTween = false;
    offset->RemoveSelectionOffset();
    EXPECT_EQ(Holder(), rest);
}

TEST_F(SelectionOffsetTest, DisablingStopsTheTweensWhereTheyAre) {
    offset->ApplySelectionOffset();
    harness.Seconds(0.1);
    offset->SetEnabled(false);
    // Somewhere between rest and full height. Disabling neither finishes the lift nor undoes it,
    // and no later frame may move the holder.
    const glm::vec3 stopped = Holder();
    harness.Seconds(0.3);
    EXPECT_EQ(Holder(), stopped);
    EXPECT_FALSE(offset->Lifting());
}

TEST_F(SelectionOffsetTest, SelectableObjectDrivesItsEffectsTogether) {
    auto& tile = offset->GetGameObject();
    tile.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube);
    auto& outline = tile.AddComponent<engine::Outline>();
    auto& outliner = tile.AddComponent<MzSelectionOutliner>();
    outliner.outlinable = &outline;
    auto& selectable = tile.AddComponent<MzSelectableObject>();
    selectable.selectionOffset = offset;
    selectable.selectionOutliner = &outliner;
    // Without tweens the holder moves inside Select and Deselect, so both effects can be checked
    // straight after each call.
    offset->useTween = false;
    harness.Frames(1);
    selectable.Select();
    ExpectNear(Holder(), rest + up);
    EXPECT_TRUE(outline.Enabled());
    selectable.Deselect();
    EXPECT_EQ(Holder(), rest);
    EXPECT_FALSE(outline.Enabled());
}

}  // namespace
