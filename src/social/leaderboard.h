#pragma once
// The leaderboard panel: every opening fetches the board's top entries and shows one row per entry
// (at most maxEntries), the player's own row highlighted. Rows are made from the row template on
// demand and reused by later fetches. It also uploads the player's entry after a won level, and
// seeds the board with bot players for development.
//
// The player is known on the board by the profile's name followed by its creation tick count
// ("Mia638712345678901234"); the gender travels in the entry's extra text as {"Gender":"Male"}.
// Without a stored profile nothing is uploaded and no row is highlighted.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gender.h"
#include "framework/user_data_str.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/json/json.h"
#include "social/leaderboard_client.h"
#include "ui/ui_panel.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class MzLeaderBoardDataRow;

class MzLeaderBoard : public MzUIPanel {
  public:
    // The entry's extra text.
    struct LeaderboardExtras {
        std::string Gender;
        MZ_JSON_RECORD_MEMBERS(LeaderboardExtras, Gender)
    };

    // Passed to the service as the sort order of the fetch.
    bool ascendingOrder = false;
    // Copies the row template under the content and returns the copy's row.
    std::function<MzLeaderBoardDataRow&(engine::RectTransform& content)> leaderBoardDataRowTemplate;
    // Parent of the rows: the scrolling content.
    engine::Ref<engine::RectTransform> contentRt;
    // Shown while a fetch is pending.
    engine::Ref<engine::GameObject> loading;
    // Most rows rendered from one fetch.
    int maxEntries = 100;

    // Fetches the board and renders it.
    void GetLeaderBoard();
    // Uploads the player's entry with this score (the win count); skipped offline and without a
    // stored profile.
    static void UploadLeaderboardEntry(int score);
    // Seeds the board with one entry per bot name (male names, then female names), each scoring
    // a random number from minScore to maxScore, as a routine on this panel.
    void UploadFakeData(int minScore, int maxScore);
    // One bot's score: uniform from minScore to maxScore, both ends drawn, for any range of ints.
    static int BotScore(int minScore, int maxScore);
    // Whether a seeding runs, and how its uploads went so far.
    bool Seeding() const { return _seeding; }
    int SeededUploads() const { return _seeded; }
    int FailedSeedUploads() const { return _seedFailures; }

    // The rows made so far, in display order.
    std::vector<MzLeaderBoardDataRow*> Rows() const;
    // The player's name on the board for a profile.
    static std::string LeaderboardName(const MzUserDataStr& profile);
    // The gender an entry's extra text names: Male only for exactly "Male", else Female.
    static Gender ExtraGender(std::string_view extra);
    // Forgets the profile read for the board, as a new run does.
    static void ForgetUserData() { _userData.reset(); }

  protected:
    void OnEnable() override;

  private:
    void Render(const std::vector<LeaderboardEntry>& entries);
    engine::Routine UploadFakeDataRoutine(int minScore, int maxScore);
    engine::Routine BotUpload(std::span<const std::string_view> names, Gender gender, int minScore,
                              int maxScore);
    static void ReadUserData();

    std::optional<std::vector<engine::Ref<MzLeaderBoardDataRow>>> _dataRowArr;
    bool _seeding = false;
    int _seeded = 0;
    int _seedFailures = 0;
    static inline std::optional<MzUserDataStr> _userData;
};
