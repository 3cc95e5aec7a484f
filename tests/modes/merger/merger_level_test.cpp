#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/event_log.h"
#include "flow/game_manager.h"
#include "framework/events.h"
#include "modes/merger/merge_fixture.h"
#include "modes/merger/mergeable_object.h"
#include "platform/ui/text.h"
#include "ui/do_scale.h"

namespace {

using mergetest::MergeLevel;

// The key is a fixed prefix followed by the sport's name, so each sport keeps its own price.
constexpr const char* kFootballPrice = "RequiredPointsToSpawnFootball";

TEST_F(MergeLevel, StartStoresTheDefaultPriceOnlyWhenNoneIsStored) {
    struct Case {
        const char* name;
        // A separate flag is needed because 0 is a valid stored price and can't stand for "none".
        bool stored;
        int storedPrice;
        int price;
        const char* label;
    };
    const Case cases[] = {
        {"first run", false, 0, 40, "40"},
        {"a free spawn stays free", true, 0, 0, "0"},
        {"a raised price stays", true, 1500, 1500, "1.5K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves its price in the store, so the key is removed to give each case a
        // known start.
        Store().DeleteKey(kFootballPrice);
        if (c.stored) Store().SetInt(kFootballPrice, c.storedPrice);
        mztest::EventLog<MzClickToHoldEvent> drag;
        Load();
        EXPECT_EQ(MzMergerLevelManager::Sport(), Sports::Football);
        // The fallback of -1 matches no expected price, so a missing key can't pass for a free
        // spawn.
        EXPECT_EQ(Store().GetInt(kFootballPrice, -1), c.price);
        EXPECT_EQ(MzMergerLevelManager::RequiredPointsToSpawn(), c.price);
        ASSERT_EQ(drag.Count(), 1u);
        EXPECT_FALSE(drag.Last().Enable) << "no dragging before Play";
        ReachLoad();
        EXPECT_EQ(priceLabel->text->GetText(), c.label);
    }
}

TEST_F(MergeLevel, SportWithoutNameReadsThePriceUnderItsNumber) {
    // This value has no name, so the key ends in the number itself. The price reads as -1 until
    // something is stored under that key.
    MzMergerLevelManager::SetSport(static_cast<Sports>(0));
    EXPECT_EQ(MzMergerLevelManager::RequiredPointsToSpawn(), -1);
    Store().SetInt("RequiredPointsToSpawn0", 7);
    EXPECT_EQ(MzMergerLevelManager::RequiredPointsToSpawn(), 7);
    MzMergerLevelManager::SetSport(Sports::Punching);
    mztest::EventLog<MzMergerSpawnPointsEvent> announced;
    MzMergerLevelManager::SetRequiredPointsToSpawn(55);
    EXPECT_EQ(Store().GetInt("RequiredPointsToSpawnPunching"), 55);
    EXPECT_EQ(announced.Count(), 1u);
}

TEST_F(MergeLevel, SpawnButtonNeedsThePriceAndTakesIt) {
    struct Case {
        int points;
        bool interactable;
    };
    // The order matters: the level with 40 points is still loaded after the loop, and the steps
    // below spend those points.
    for (const Case c : {Case{39, false}, Case{40, true}}) {
        SCOPED_TRACE(std::to_string(c.points) + " points");
        MzGameManager::SetPoints(c.points);
        Load();
        Play();
        EXPECT_EQ(Interactable(*spawn), c.interactable);
        EXPECT_FALSE(Interactable(*fight)) << "nothing to fight with yet";
        EXPECT_TRUE(Shown(*spawn));
        EXPECT_TRUE(Shown(*fight));
    }
    Click(*spawn);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(MzGameManager::Points(), 0);
    EXPECT_FALSE(Interactable(*spawn)) << "0 points buy nothing";
    EXPECT_TRUE(Interactable(*fight)) << "the first unit can fight";
}

TEST_F(MergeLevel, FullBaseLocksTheSpawnButtonWhateverThePoints) {
    // Must come before Load, since the tiles are made while the scene is built.
    setup.tiles = 2;
    MzGameManager::SetPoints(1000);
    Load();
    Play();
    Click(*spawn);
    EXPECT_TRUE(Interactable(*spawn));
    Click(*spawn);
    EXPECT_EQ(base->State(), BaseState::Full);
    EXPECT_FALSE(Interactable(*spawn));
    // Two spawns at 40 each leave 1000 - 80 = 920. That would pay for many more, so the lock comes
    // from the full base alone.
    EXPECT_EQ(MzGameManager::Points(), 920);

    // Tile 1 keeps its unit; one free tile is enough to make the base vacant again.
    tiles[0]->DestroyMergeableObject();
    tiles[1]->PerformHouseFullCheck();
    EXPECT_EQ(base->State(), BaseState::Vacant);
    EXPECT_TRUE(Interactable(*spawn)) << "a free tile and enough points";
}

TEST_F(MergeLevel, TutorialLevelStartsTheTutorialInsteadOfTheControls) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial level" : "ordinary level");
        setup.tutorialLevel = tutorial;
        mztest::EventLog<MzMergerButtonsHandlerEvent> checks;
        mztest::EventLog<MzTutorialEvent> steps;
        mztest::EventLog<MzClickToHoldEvent> drag;
        Load();
        ReachLoad();
        // Taken before Play, so it covers only the events sent up to the Load state.
        const bool checkedAll =
            std::any_of(checks.events.begin(), checks.events.end(), [](auto& e) {
                return e.ActionType == MergerButtonsHandlerActionType::CheckAllButtons;
            });
        EXPECT_EQ(checkedAll, !tutorial);
        Play();
        EXPECT_TRUE(Shown(*levelInfo));
        EXPECT_EQ(Shown(*spawn), !tutorial);
        EXPECT_EQ(Shown(*fight), !tutorial);
        EXPECT_EQ(steps.Count(), tutorial ? 1u : 0u);
        ASSERT_FALSE(drag.events.empty());
        // Loading switches dragging off, so the last event tells whether Play switched it back on.
        EXPECT_EQ(drag.Last().Enable, !tutorial);
    }
}

TEST_F(MergeLevel, CompletedLevelPaysItsCompletionPointsOnceAfterTheDelay) {
    MzGameManager::SetPoints(5);
    Load();
    Play();
    level->LevelComplete();
    EXPECT_EQ(MzGameManager::Points(), 5) << "nothing at once";
    harness.Seconds(2.05);
    EXPECT_EQ(MzGameManager::Points(), 5 + level->PointsOnLevelCompletion)
        << "the one amount, after the delay";
    EXPECT_EQ(MzGameManager::WinCount(), 1);
    EXPECT_TRUE(Shown(*complete));
    harness.Seconds(3);
    EXPECT_EQ(MzGameManager::Points(), 15) << "and nothing later";

    level->LevelFailed();
    EXPECT_EQ(MzGameManager::Points(), 15) << "only the first outcome counts";
}

TEST_F(MergeLevel, FightPressStopsDraggingThenHidesTheControls) {
    MzGameManager::SetPoints(40);
    Load();
    Play();
    Click(*spawn);
    // Created after Play so that the event which enabled dragging is not counted. The one event
    // expected below is then the fight's own.
    mztest::EventLog<MzClickToHoldEvent> drag;
    mztest::EventLog<MzGameSpecificEvents::MzMergerSpecificEvents> fights;
    Click(*fight);
    EXPECT_EQ(fights.Count(), 1u);
    EXPECT_FALSE(Shown(*spawn));
    EXPECT_FALSE(Shown(*fight));
    ASSERT_EQ(drag.Count(), 1u);
    EXPECT_FALSE(drag.Last().Enable);
}

TEST_F(MergeLevel, EndPanelButtonsAdvanceOrReplayTheLevel) {
    struct Case {
        const char* name;
        bool won;
        MzUIButton* MergeLevel::*button;
        const char* loads;
        int levelAfter;
    };
    const Case cases[] = {
        {"Next", true, &MergeLevel::next, "Level 2", 2},
        {"Home after a win", true, &MergeLevel::completeHome, "Level 2", 2},
        {"Restart after a win: no replay of a won level", true, &MergeLevel::completeRestart,
         "Level 2", 2},
        {"Restart after a loss", false, &MergeLevel::failedRestart, "Level 1", 1},
        {"Home after a loss", false, &MergeLevel::failedHome, "Level 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MzGameManager::SetCurrentLevel(1);
        MzGameManager::SetLevelNumber(1);
        Load();
        Play();
        if (c.won)
            level->LevelComplete();
        else
            level->LevelFailed();
        harness.Seconds(2.05);
        Click(*(this->*c.button));
        EXPECT_EQ(MzGameManager::CurrentLevel(), c.levelAfter);
        EXPECT_EQ(MzGameManager::LevelNumber(), c.levelAfter);
        harness.Frames(2);
        EXPECT_EQ(ActiveScene(), c.loads);
        EXPECT_EQ(level->LevelState, MzLevelState::Start) << "a fresh level manager";
    }
}

TEST_F(MergeLevel, SecondTapOnNextWhileThePanelClosesSkipsNoLevel) {
    Load();
    Play();
    // Gives the panel a scaling animation, so that closing takes time and leaves a gap for further
    // taps.
    complete->GetGameObject().AddComponent<MzDoScale>().runOnStart = false;
    level->LevelComplete();
    harness.Seconds(2.05);
    Click(*next);
    harness.Seconds(0.2);
    ASSERT_TRUE(Shown(*complete)) << "still scaling out";
    // Both taps land while the panel is closing. A second advance would give level 3, which the
    // game manager's maximum allows, and a restart could undo the first, so staying at 2 shows
    // that neither counted.
    Click(*next);
    Click(*completeRestart);
    EXPECT_EQ(MzGameManager::CurrentLevel(), 2);
    EXPECT_EQ(MzGameManager::LevelNumber(), 2);
    harness.Seconds(0.5);
    harness.Frames(2);
    EXPECT_EQ(ActiveScene(), "Level 2");
}

}  // namespace
