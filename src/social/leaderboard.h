#pragma once
// The leaderboard panel: every opening fetches the board's top entries and shows one row per entry
// (at most maxEntries), the player's own row highlighted. Rows are made from the row template on
// demand and reused by later fetches. Equal scores share a rank (the first of them). The player's
// own row stays in sight: while it is scrolled out of the viewport, or not among the shown rows at
// all, the pinned row under the list shows it (its rank then comes from the service's own-rank
// route; without an answer there the pinned row stays hidden). An empty board shows emptyBoard, a
// failed fetch fetchFailed, each instead of the rows (which keep their content for the next fetch
// that succeeds). It also uploads the player's entry after a won level, and seeds the board with
// bot players for development.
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
    // The visible part of the list (the scroll view); the own row counts as in sight while its
    // middle lies inside it.
    engine::Ref<engine::RectTransform> viewport;
    // A row outside the list that shows the player's own entry while its own row is out of sight.
    engine::Ref<MzLeaderBoardDataRow> pinnedRow;
    // Shown instead of rows when the board has no entries.
    engine::Ref<engine::GameObject> emptyBoard;
    // Shown instead of rows when the fetch failed (no answer, or not a board).
    engine::Ref<engine::GameObject> fetchFailed;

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
    // The rank shown for each entry: an entry with the score of the one before shares its rank.
    static std::vector<int> SharedRanks(const std::vector<LeaderboardEntry>& entries);
    // The player's own entry as last known (from the list or the own-rank route); none without a
    // profile, or while the board has not been read or has no entry of the player.
    const std::optional<LeaderboardEntry>& OwnEntry() const { return _ownEntry; }
    // Forgets the profile read for the board, as a new run does.
    static void ForgetUserData() { _userData.reset(); }

  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Render(const std::vector<LeaderboardEntry>& entries);
    // Shows `notice` (the empty board or the failed fetch) instead of the rows.
    void ShowNotice(engine::GameObject* notice);
    void FetchOwnRank();
    // Shows or hides the pinned row for where the own row is now.
    void UpdatePinnedRow();
    engine::Routine UploadFakeDataRoutine(int minScore, int maxScore);
    engine::Routine BotUpload(std::span<const std::string_view> names, Gender gender, int minScore,
                              int maxScore);
    static void ReadUserData();

    std::optional<std::vector<engine::Ref<MzLeaderBoardDataRow>>> _dataRowArr;
    std::optional<LeaderboardEntry> _ownEntry;
    // Index of the own row among the rows of the last render, if it is there.
    std::optional<std::size_t> _ownRow;
    bool _seeding = false;
    int _seeded = 0;
    int _seedFailures = 0;
    static inline std::optional<MzUserDataStr> _userData;
};
