/*
 * Pins the exact scene names, the strings built for store keys and sampled positions in the bot
 * name lists, so an edit that alters one of these values fails here.
 */
#include "flow/constants.h"

#include <gtest/gtest.h>

namespace {

TEST(Constants, SceneNamesAndStoreKeys) {
    EXPECT_EQ(MzConstants::Scenes::Loading, "Loading");
    EXPECT_EQ(MzConstants::Scenes::LevelPrefix, "Level ");
    EXPECT_EQ(MzConstants::MzData::RequiredPointsToSpawnKey("Football"),
              "RequiredPointsToSpawnFootball");
    EXPECT_EQ(MzConstants::MzData::BoardKey("Player", 1), "Player 1");
    EXPECT_EQ(MzConstants::MzData::BoardKey("Enemy", 12), "Enemy 12");
}

TEST(Constants, BotNameListsKeepTheirOrder) {
    const auto& male = MzConstants::FakeData::MaleNames;
    EXPECT_EQ(male.front(), "Jackson");
    EXPECT_EQ(male[3], "Ethan");
    EXPECT_EQ(male[47], "Ian");
    EXPECT_EQ(male.back(), "Aiden");
    const auto& female = MzConstants::FakeData::FemaleNames;
    EXPECT_EQ(female.front(), "Emma");
    // "Elizabeth" stands at both 12 and 33, so a name does not identify one index; dropping either
    // entry would also shift "Skylar" away from 46.
    EXPECT_EQ(female[12], "Elizabeth");
    EXPECT_EQ(female[33], "Elizabeth");
    EXPECT_EQ(female[46], "Skylar");
    EXPECT_EQ(female.back(), "Ellie");
}

}  // namespace
