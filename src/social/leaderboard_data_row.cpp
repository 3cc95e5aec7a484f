#include "social/leaderboard_data_row.h"

#include <stdexcept>
#include <string>

#include "platform/core/unknown_value.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "util/utilities.h"

void MzLeaderBoardDataRow::SetSprite(const engine::Ref<engine::Image>& image,
                                     const engine::TexturePtr& sprite) {
    // Without a texture the image keeps the picture it already has.
    if (image && sprite) image->sprite = sprite;
}

void MzLeaderBoardDataRow::SetRank(int rank) {
    SetSprite(userScoreIcon, rank == 1 ? firstRankScoreSprite : noFirstRankScoreSprite);
    if (userRank) userRank->SetText(MzUtilities::ConvertNumberToShorthand(rank));
}

void MzLeaderBoardDataRow::SetName(const std::string& uName) {
    if (userName) userName->SetText(uName);
}

void MzLeaderBoardDataRow::SetScore(int score) {
    if (userScore) userScore->SetText(MzUtilities::ConvertNumberToShorthand(score));
}

void MzLeaderBoardDataRow::SetGender(Gender gender) {
    switch (gender) {
        case Gender::None:
        case Gender::Male:
            SetSprite(genderIcon, maleSprite);
            return;
        case Gender::Female:
            SetSprite(genderIcon, femaleSprite);
            return;
    }
    engine::ThrowUnknownValue("gender", gender);
}

void MzLeaderBoardDataRow::ApplyUserBackground() {
    SetSprite(rowBg, userRowSprite);
}

void MzLeaderBoardDataRow::ApplyNonUserBackground() {
    SetSprite(rowBg, nonUserRowSprite);
}
