#pragma once
// One row of the leaderboard: rank, name, score, the score icon (its own for rank 1), the gender
// icon, and a background that marks the player's own row.

#include "framework/gender.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class MzLeaderBoardDataRow : public engine::Component {
  public:
    engine::Ref<engine::Text> userRank;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> userScore;
    engine::Ref<engine::Image> rowBg;
    engine::Ref<engine::Image> userScoreIcon;
    engine::Ref<engine::Image> genderIcon;
    engine::TexturePtr userRowSprite;
    engine::TexturePtr nonUserRowSprite;
    engine::TexturePtr firstRankScoreSprite;
    engine::TexturePtr noFirstRankScoreSprite;
    engine::TexturePtr maleSprite;
    engine::TexturePtr femaleSprite;

    // The rank, abbreviated (1.5K), and the score icon of rank 1 or of every other rank.
    void SetRank(int rank);
    void SetName(const std::string& uName);
    void SetScore(int score);
    // None and Male show the male icon, Female the female one; other values throw.
    void SetGender(Gender gender);
    void ApplyUserBackground();
    void ApplyNonUserBackground();

  private:
    static void SetSprite(const engine::Ref<engine::Image>& image,
                          const engine::TexturePtr& sprite);
};
