/*
 * Puts small UI components on objects in a test engine, moves the clock by frames or seconds, and
 * reads back colors, scales, fill amounts, positions and texts. Timed effects are sampled partway
 * with loose bounds and again after their end with exact or near-exact values, so a test pins the
 * end state without fixing the easing curve. Settings a component reads when it starts or is
 * enabled are written before the frame or activation that triggers it. The event-driven texts are
 * checked right after the event, with no frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/random/random.h"
#include "platform/store/persistent_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/canvas_group_filler.h"
#include "ui/do_scale.h"
#include "ui/fade_panel.h"
#include "ui/hit_text.h"
#include "ui/hit_text_launcher.h"
#include "ui/image_filler.h"
#include "ui/points.h"
#include "ui/points_on_level_completion.h"
#include "ui/spacer.h"
#include "ui/ui_to_world_pos.h"

namespace {

// Each test begins with a hidden panel whose image sits on the same object, so showing or hiding
// the panel also shows or hides the cover.
class FadeTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& go = harness.CreateObject("Fade");
        image = &go.AddComponent<engine::Image>();
        fade = &go.AddComponent<MzFadePanel>();
        fade->image = image;
        // Three distinct color channels let a test notice a fade that overwrites the tint instead
        // of changing the alpha alone.
        image->color = {0.1f, 0.2f, 0.3f, 1};
        go.SetActive(false);
    }
    bool Shown() const { return fade->GetGameObject().ActiveSelf(); }

    engine::Image* image = nullptr;
    MzFadePanel* fade = nullptr;
};

TEST_F(FadeTest, FadeOutOnAHiddenPanelStartsOpaqueThenFadesAndHides) {
    // The panel is inactive here, so FadeOut has to activate it and set alpha to 1 before any
    // frame runs; the two checks below come before time moves.
    fade->FadeOut(false);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    harness.Seconds(0.25);
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    EXPECT_FLOAT_EQ(image->color.r, 0.1f) << "only the alpha moves";
    // 0.25 + 0.3 = 0.55 s lies past the end of the default fade-out, which finishes by
    // deactivating the object.
    harness.Seconds(0.3);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(FadeTest, ImmediateFadesTakeEffectInTheSameFrame) {
    fade->FadeIn(true);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    fade->FadeOut(true);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    // The long wait would expose a delayed hide left over from either call.
    harness.Seconds(1);
    EXPECT_TRUE(Shown()) << "an immediate fade-out leaves the panel shown, transparent";
}

TEST_F(FadeTest, FadeInCoversOverItsTimeAndStaysShown) {
    // A one-second fade gives a wide middle to sample. At 0.5 s the alpha may be anywhere from 0.2
    // to 0.95, which leaves room for an easing curve, and at 1.1 s it must be exactly 1.
    fade->fadeInTime = 1;
    fade->FadeIn(false);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    harness.Seconds(0.5);
    EXPECT_GT(image->color.a, 0.2f);
    EXPECT_LT(image->color.a, 0.95f);
    harness.Seconds(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    harness.Seconds(1);
    EXPECT_TRUE(Shown());
}

TEST_F(FadeTest, AFadeInInterruptingAFadeOutTakesOver) {
    fade->FadeOut(false);
    // 0.2 s is partway through the fade-out. If that run stayed alive next to the new one, its end
    // would hide the panel during the one-second wait below.
    harness.Seconds(0.2);
    fade->FadeIn(false);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "jumps to its own start";
    harness.Seconds(1);
    EXPECT_TRUE(Shown()) << "the abandoned fade-out does not hide the cover";
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

// The first frame captures the object's scale of 2 as the full size and drops the scale to 0, from
// where it grows back. The capture happens once: setting the scale to 5 later does not change the
// target, so ScaleIn ends at 2 again.
TEST(DoScale, ScalesInOnStartToTheCapturedSize) {
    mztest::EngineHarness harness;
    auto& go = harness.CreateObject("Badge");
    go.GetTransform().SetLocalScale({2, 2, 2});
    auto& scale = go.AddComponent<MzDoScale>();
    harness.Frames(1);
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(0)) << "starts from nothing";
    harness.Seconds(0.6);
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(scale.DefaultScale(), glm::vec3(2));

    go.GetTransform().SetLocalScale({5, 5, 5});
    int done = 0;
    scale.ScaleIn([&] { ++done; });
    harness.Seconds(0.6);
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(2)) << "always the first full size";
    EXPECT_EQ(done, 1);
}

// The captured size can be zero, and then scaling in has zero as its target. The second half
// overlaps two ScaleOut calls: starting the second does not swallow the first one's callback, and
// neither callback runs twice.
TEST(DoScale, ZeroAtFirstUseStaysZeroAndEachScaleOutCallsItsOwnCallback) {
    mztest::EngineHarness harness;
    auto& flat = harness.CreateObject("Flat");
    flat.GetTransform().SetLocalScale(glm::vec3(0));
    auto& flatScale = flat.AddComponent<MzDoScale>();
    harness.Seconds(0.6);
    flatScale.ScaleIn();
    harness.Seconds(0.6);
    EXPECT_EQ(flat.GetTransform().LocalScale(), glm::vec3(0));

    auto& go = harness.CreateObject("Card");
    auto& scale = go.AddComponent<MzDoScale>();
    // Set before the first frame, because the component decides at its start whether to animate by
    // itself.
    scale.runOnStart = false;
    harness.Frames(1);
    int first = 0, second = 0;
    scale.ScaleOut([&] { ++first; });
    // The second call arrives 0.1 s into the first scale-out; the 0.7 s that follow are enough for
    // both to finish.
    harness.Seconds(0.1);
    scale.ScaleOut([&] { ++second; });
    harness.Seconds(0.7);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(go.GetTransform().LocalScale(), glm::vec3(0));
}

// The callbacks store the engine time of each call, so a test can check both how often a run
// reported its end and when it did.
class FillerTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        auto& go = harness.CreateObject("Bar");
        image = &go.AddComponent<engine::Image>();
        // Differs from the start value of 0, so the first frame visibly overwrites it.
        image->fillAmount = 0.7f;
        filler = &go.AddComponent<MzImageFiller>();
        filler->onFill.Add(this, "fill",
                           [this] { fills.push_back(harness.GetEngine().TimeData().time); });
        filler->onUnFill.Add(this, "unfill",
                             [this] { unfills.push_back(harness.GetEngine().TimeData().time); });
        harness.Frames(1);
    }
    engine::Image* image = nullptr;
    MzImageFiller* filler = nullptr;
    std::vector<double> fills, unfills;
};

TEST_F(FillerTest, StartShowsTheStartValue) {
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
    EXPECT_FALSE(filler->Filling());
}

// The bar stands at 0 after its start, yet it is near the middle after 0.25 s. UnFill therefore
// begins at full rather than at the current amount: a straight half-second run from 1 is at 1 -
// 0.25 / 0.5 = 0.5 by then.
TEST_F(FillerTest, UnFillRunsDownOverItsTimeAndCallsBackOnceJustAfter) {
    const double start = harness.GetEngine().TimeData().time;
    filler->UnFill();
    harness.Seconds(0.25);
    EXPECT_GT(image->fillAmount, 0.4f);
    EXPECT_LT(image->fillAmount, 0.6f);
    harness.Seconds(0.3);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
    ASSERT_EQ(unfills.size(), 1u);
    EXPECT_GT(unfills[0] - start, 0.5);
    // The callback comes on a frame, so it can be late by up to one 1/60 s step: the allowed delay
    // runs from 0.5 s to about 0.5167 s. The 1e-6 absorbs rounding.
    EXPECT_LT(unfills[0] - start, 0.5 + 1.0 / 60 + 1e-6) << "the first frame past the fill time";
    harness.Seconds(1);
    EXPECT_EQ(unfills.size(), 1u);
    EXPECT_TRUE(fills.empty());
}

// The abandoned Fill would have ended 0.2 s into the UnFill. Waiting 0.6 s passes both possible
// ends, so an empty fills list shows that the first run was dropped rather than merely unfinished.
TEST_F(FillerTest, ANewRunAbandonsTheOldOneWithoutItsCallback) {
    filler->Fill();
    harness.Seconds(0.3);
    filler->UnFill();
    harness.Seconds(0.6);
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(unfills.size(), 1u);
}

// One group just takes its start value, the other also fills on start. After one frame of 1/60 s,
// a half-second fill has moved alpha by roughly 0.03, hence the bounds 0 and 0.1. The idle group
// must still hold 0.2 at the end.
TEST(CanvasGroupFiller, AppliesItsStartValueAndFillsOnStartWhenAsked) {
    mztest::EngineHarness harness;
    auto& still = harness.CreateObject("Still");
    auto& stillGroup = still.AddComponent<engine::CanvasGroup>();
    still.AddComponent<MzCanvasGroupFiller>().valueOnStart = 0.2f;

    auto& go = harness.CreateObject("Group");
    auto& group = go.AddComponent<engine::CanvasGroup>();
    auto& filler = go.AddComponent<MzCanvasGroupFiller>();
    filler.fillOnStart = true;
    int fills = 0;
    filler.onFill.Add(&harness, "fill", [&] { ++fills; });
    harness.Frames(1);
    EXPECT_FLOAT_EQ(stillGroup.alpha, 0.2f);
    EXPECT_GT(group.alpha, 0.0f) << "the fill runs from the first frame";
    EXPECT_LT(group.alpha, 0.1f);
    harness.Seconds(0.6);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(fills, 1);
    EXPECT_FLOAT_EQ(stillGroup.alpha, 0.2f);
}

// A screen-space canvas and a camera looking at the origin from -Z.
class WorldUiTest : public mztest::EngineTest {
  protected:
    void SetUp() override {
        harness.LoadScene("Level 1", [this](engine::Scene& s) {
            auto& cam = s.CreateObject("Main Camera");
            // No test hands this camera to the launcher or the badge, so those components have to
            // find it themselves.
            cam.Tag = "MainCamera";
            cam.GetTransform().SetPosition({0, 0, -10});
            camera = &cam.AddComponent<engine::Camera>();
            auto& canvasObject = s.CreateObject("Canvas");
            // The swap to a rectangle transform happens while the scene is built, before tests
            // take the transform's address as a parent for hit texts.
            canvasObject.UseTransform<engine::RectTransform>();
            canvasObject.AddComponent<engine::Canvas>();
            canvas = &canvasObject;
        });
        harness.Frames(1);
    }
    engine::Camera* camera = nullptr;
    engine::GameObject* canvas = nullptr;
};

// Returns a builder that the launcher runs on a fresh root object. The label starts with alpha 1,
// so the later fade is measurable, and HitText gets its label through the text pointer.
engine::Template HitTextTemplate() {
    return [](engine::GameObject& root) {
        auto& label = root.AddComponent<engine::Text>();
        label.color = {1, 0.8f, 0.2f, 1};
        root.AddComponent<HitText>().text = &label;
    };
}

TEST_F(WorldUiTest, HitTextJumpsOutOfTheWorldPointFadesAndGoes) {
    auto& launcher = harness.CreateObject("HitTexts").AddComponent<MzHitTextLauncher>();
    launcher.hitTextTemplate = HitTextTemplate();
    launcher.parent = &canvas->GetTransform();
    harness.Frames(1);

    const glm::vec3 world{1, 2, 0};
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // A fixed seed makes the random part of the jump the same on each run.
    engine::Random::Seed(7);
    MzHitTextEvent::Trigger("+10", world);
    // The event is handled inside Trigger: the child already exists on the next line, without a
    // frame. It sits at the projected screen point before it starts to move.
    ASSERT_EQ(canvas->GetTransform().ChildCount(), 1);
    engine::GameObject& hit = canvas->GetTransform().GetChild(0).GetGameObject();
    auto* label = hit.GetComponent<engine::Text>();
    EXPECT_EQ(label->GetText(), "+10");
    EXPECT_NEAR(hit.GetTransform().Position().x, screen.x, 0.01f);
    EXPECT_NEAR(hit.GetTransform().Position().y, screen.y, 0.01f);
    const glm::vec3 start = hit.GetTransform().LocalPosition();

    // The samples fall at 0.2 s (still opaque), 0.35 s (fading, enlarged) and 0.47 s
    // (transparent). The object must still exist at the last one, since its label is read there.
    harness.Seconds(0.2);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f) << "the fade waits for half the duration";
    harness.Seconds(0.15);
    EXPECT_LT(label->color.a, 1.0f);
    // Copied by value, like start above, because the object is destroyed before the final position
    // checks run.
    const glm::vec3 at = hit.GetTransform().LocalPosition();
    EXPECT_GT(hit.GetTransform().LocalScale().x, 1.0f);
    harness.Seconds(0.12);
    EXPECT_NEAR(label->color.a, 0.0f, 1e-5f) << "gone by 0.45 s";
    harness.Frames(3);
    EXPECT_EQ(canvas->GetTransform().ChildCount(), 0) << "destroyed when the effect is over";
    EXPECT_LE(std::abs(at.x - start.x), HitText::kSpread);
    EXPECT_GT(at.y, start.y);
}

// The placement happens when the badge becomes active, and moving the target afterwards has no
// effect until the next activation.
TEST_F(WorldUiTest, UiToWorldPlacesOncePerEnabling) {
    auto& target = harness.CreateObject("Ball");
    target.GetTransform().SetPosition({2, 1, 0});
    auto& badge = engine::RectTransform::CreateChild(*canvas, "Badge").GetGameObject();
    // Inactive before the component is added, so the first enabling comes after the target and the
    // offset are set.
    badge.SetActive(false);
    auto& pin = badge.AddComponent<MzUiToWorldPos>();
    pin.SetPlacementTransform(&target.GetTransform());
    pin.offset = {0, 1, 0};

    badge.SetActive(true);
    // The offset is added in world space before projecting: (2, 1, 0) + (0, 1, 0) = (2, 2, 0).
    // After the move below, (-3, 0, 0) gives (-3, 1, 0) in the same way.
    const glm::vec3 expected = camera->WorldToScreenPoint(glm::vec3(2, 2, 0));
    EXPECT_NEAR(badge.GetTransform().Position().x, expected.x, 0.01f);
    EXPECT_NEAR(badge.GetTransform().Position().y, expected.y, 0.01f);

    target.GetTransform().SetPosition({-3, 0, 0});
    harness.Frames(2);
    EXPECT_NEAR(badge.GetTransform().Position().x, expected.x, 0.01f) << "it does not follow";
    badge.SetActive(false);
    badge.SetActive(true);
    EXPECT_NEAR(badge.GetTransform().Position().x,
                camera->WorldToScreenPoint(glm::vec3(-3, 1, 0)).x, 0.01f);
}

TEST(UiToWorld, WithoutACameraNothingMoves) {
    mztest::EngineHarness harness;
    auto& target = harness.CreateObject("Ball");
    auto& badge = harness.CreateObject("Badge");
    // A position away from the origin shows that the badge was left alone rather than reset to
    // zero.
    badge.GetTransform().SetPosition({5, 6, 0});
    badge.SetActive(false);
    badge.AddComponent<MzUiToWorldPos>().SetPlacementTransform(&target.GetTransform());
    badge.SetActive(true);
    EXPECT_EQ(badge.GetTransform().Position(), glm::vec3(5, 6, 0));
}

TEST(PointsTexts, PointsShowAbbreviatedAndFollowTheEvents) {
    mztest::EngineHarness harness;
    // Written before the scene loads, because the label takes its first text from the stored
    // value: 1500 becomes 1.5K, between the prefix and the suffix.
    engine::PersistentStore::Get().SetInt("MzPoints", 1500);
    engine::Text* label = nullptr;
    MzPoints* points = nullptr;
    harness.LoadScene("Level 1", [&](engine::Scene& s) {
        auto& go = s.CreateObject("Points");
        label = &go.AddComponent<engine::Text>();
        points = &go.AddComponent<MzPoints>();
        points->prefix = "x";
        points->suffix = " pts";
    });
    harness.Frames(1);
    EXPECT_EQ(label->GetText(), "x1.5K pts")
        << "found on its own object, whatever updatePointsOnStart says";

    MzGameManager::SetPoints(25);
    EXPECT_EQ(label->GetText(), "x25 pts");
    // A disabled component stops reacting to point events, so the text keeps the 25 from before.
    points->SetEnabled(false);
    MzPointsEvent::UpdatePoints(999999);
    EXPECT_EQ(label->GetText(), "x25 pts");
}

// The two labels differ in updatePointsOnStart alone. The first replaces its placeholder with the
// level's reward, written as 1500 and not 1.5K; the second keeps the dash, which proves it was
// never written.
TEST(PointsTexts, RewardLabelShowsTheLevelsPointsInPlainDecimalWhenAsked) {
    mztest::EngineHarness harness;
    engine::Text* labels[2] = {};
    harness.LoadScene("Level 1", [&](engine::Scene& s) {
        s.CreateObject("LevelManager").AddComponent<MzLevelManager>().PointsOnLevelCompletion =
            1500;
        for (int i = 0; i < 2; ++i) {
            auto& go = s.CreateObject("Reward");
            labels[i] = &go.AddComponent<engine::Text>();
            labels[i]->SetText("-");
            auto& reward = go.AddComponent<MzPointsOnLevelCompletion>();
            reward.prefix = "+";
            reward.updatePointsOnStart = i == 0;
        }
    });
    harness.Frames(1);
    EXPECT_EQ(labels[0]->GetText(), "+1500");
    EXPECT_EQ(labels[1]->GetText(), "-");
}

// Children go to world positions 0, 2 and 4 on each chosen axis and to 0 on the others. The parent
// at (10, 20, 30) and the children's starting point (7, 7, 7) are both chosen to show that neither
// counts.
TEST(Spacer, LinesUpTheChildrenFromTheWorldOrigin) {
    mztest::EngineHarness harness;
    auto& row = harness.CreateObject("Row");
    row.GetTransform().SetPosition({10, 20, 30});
    for (int i = 0; i < 3; ++i) row.CreateChild("Item").GetTransform().SetPosition({7, 7, 7});
    auto& spacer = row.AddComponent<MzSpacer>();

    struct Case {
        bool x, y, z;
    };
    // The second case reuses the already spaced row, so it also checks that x returns to 0: the
    // last child goes from (4, 0, 0) to (0, 4, 4).
    for (const Case c : {Case{true, false, false}, Case{false, true, true}}) {
        spacer.x = c.x;
        spacer.y = c.y;
        spacer.z = c.z;
        spacer.Execute();
        for (int i = 0; i < 3; ++i) {
            const float d = 2.0f * i;
            const glm::vec3 p = row.GetTransform().GetChild(i).Position();
            EXPECT_NEAR(p.x, c.x ? d : 0.0f, 1e-4f);
            EXPECT_NEAR(p.y, c.y ? d : 0.0f, 1e-4f);
            EXPECT_NEAR(p.z, c.z ? d : 0.0f, 1e-4f);
        }
    }
}

}  // namespace
