#include "social/leaderboard.h"

#include <memory>

#include "flow/constants.h"
#include "flow/game_manager.h"
#include "framework/enum_names.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/random/date_time.h"
#include "platform/random/random.h"
#include "platform/ui/rect_transform.h"
#include "social/leaderboard_data_row.h"
#include "social/user_data.h"
#include "util/utilities.h"

namespace {

std::string ExtraFor(Gender gender) {
    MzLeaderBoard::LeaderboardExtras extras;
    extras.Gender = Mazlo::Tools::Events::MzEnumName(gender);
    return engine::ToJsonText(extras);
}

}  // namespace

void MzLeaderBoard::ReadUserData() {
    if (!_userData) _userData = MzUserData::GetUserData();
}

std::string MzLeaderBoard::LeaderboardName(const MzUserDataStr& profile) {
    return profile.Name + std::to_string(profile.TimeCreated);
}

Gender MzLeaderBoard::ExtraGender(std::string_view extra) {
    LeaderboardExtras extras;
    if (!extra.empty() && engine::FromJsonText(extra, extras) && extras.Gender == "Male")
        return Gender::Male;
    return Gender::Female;
}

void MzLeaderBoard::OnEnable() {
    MzUIPanel::OnEnable();
    GetLeaderBoard();
}

std::vector<MzLeaderBoardDataRow*> MzLeaderBoard::Rows() const {
    std::vector<MzLeaderBoardDataRow*> rows;
    if (_dataRowArr)
        for (const auto& row : *_dataRowArr)
            if (row) rows.push_back(row.Get());
    return rows;
}

void MzLeaderBoard::GetLeaderBoard() {
    if (!_dataRowArr) _dataRowArr.emplace();
    ReadUserData();
    if (loading) loading->SetActive(true);
    LeaderboardClient::Current().FetchBoard(
        MzGameManager::PublicLeaderboardKey, ascendingOrder,
        [self = engine::Ref<MzLeaderBoard>(this)](
            std::optional<std::vector<LeaderboardEntry>> entries) {
            if (!self) return;  // the scene went away meanwhile
            if (self->loading) self->loading->SetActive(false);
            if (!entries || entries->empty()) return;
            self->Render(*entries);
        });
}

void MzLeaderBoard::Render(const std::vector<LeaderboardEntry>& entries) {
    auto& rows = *_dataRowArr;
    const std::string ownName = _userData ? LeaderboardName(*_userData) : std::string();
    std::size_t i = 0;
    do {
        const LeaderboardEntry& entry = entries[i];
        if (i >= rows.size() || !rows[i]) {
            if (!contentRt || !leaderBoardDataRowTemplate) {
                engine::Log::Error("MzLeaderBoard on \"{}\" has no row template or content",
                                   GetGameObject().Name);
                return;
            }
            MzLeaderBoardDataRow& made = leaderBoardDataRowTemplate(*contentRt);
            if (i < rows.size())
                rows[i] = &made;
            else
                rows.emplace_back(made);
        }
        MzLeaderBoardDataRow& row = *rows[i];
        row.SetRank(entry.Rank);
        row.SetName(MzUtilities::ExtractLetters(entry.Username));
        row.SetScore(entry.Score);
        row.SetGender(ExtraGender(entry.Extra));
        if (_userData && entry.Username == ownName)
            row.ApplyUserBackground();
        else
            row.ApplyNonUserBackground();
        ++i;
    } while (i < entries.size() && static_cast<int>(i) < maxEntries);
}

void MzLeaderBoard::UploadLeaderboardEntry(int score) {
    auto& client = LeaderboardClient::Current();
    if (!client.ServiceReachable()) return;
    ReadUserData();
    if (!_userData) {
        engine::Log::Info("Leaderboard upload skipped: no player profile is stored");
        return;
    }
    client.UploadEntry(MzGameManager::PublicLeaderboardKey, LeaderboardName(*_userData), score,
                       ExtraFor(_userData->Gender));
}

void MzLeaderBoard::UploadFakeData(int minScore, int maxScore) {
    StartRoutine(UploadFakeDataRoutine(minScore, maxScore));
}

int MzLeaderBoard::BotScore(int minScore, int maxScore) {
    return engine::Random::RangeInclusive(minScore, maxScore);
}

engine::Routine MzLeaderBoard::UploadFakeDataRoutine(int minScore, int maxScore) {
    _seeding = true;
    _seeded = 0;
    _seedFailures = 0;
    // Every bot gets an identity of its own: the first one must not take over the player's entry.
    LeaderboardClient::Current().ResetPlayerIdentity();
    const std::vector<std::string_view> male(MzConstants::FakeData::MaleNames.begin(),
                                             MzConstants::FakeData::MaleNames.end());
    const std::vector<std::string_view> female(MzConstants::FakeData::FemaleNames.begin(),
                                               MzConstants::FakeData::FemaleNames.end());
    co_await StartRoutine(BotUpload(male, Gender::Male, minScore, maxScore));
    co_await StartRoutine(BotUpload(female, Gender::Female, minScore, maxScore));
    engine::Log::Dev("Data Upload Complete");
    _seeding = false;
}

engine::Routine MzLeaderBoard::BotUpload(std::span<const std::string_view> names, Gender gender,
                                         int minScore, int maxScore) {
    auto& client = LeaderboardClient::Current();
    for (const std::string_view name : names) {
        const std::string boardName =
            std::string(name) + std::to_string(engine::DateTime::UtcNowTicks());
        const int score = BotScore(minScore, maxScore);
        auto done = std::make_shared<bool>(false);
        client.UploadEntry(MzGameManager::PublicLeaderboardKey, boardName, score, ExtraFor(gender),
                           [done, self = engine::Ref<MzLeaderBoard>(this)](bool ok) {
                               LeaderboardClient::Current().ResetPlayerIdentity();
                               if (self) {
                                   if (ok)
                                       ++self->_seeded;
                                   else
                                       ++self->_seedFailures;
                               }
                               *done = true;
                           });
        // A named wait: g++ 12 destroys a temporary awaited in a routine twice.
        const engine::WaitUntil uploaded{[done] { return *done; }};
        co_await uploaded;
    }
}
