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

// Writes the text that ExtraGender reads back, so the enum's name for Male has to stay "Male" for
// the two to agree.
std::string ExtraFor(Gender gender) {
    MzLeaderBoard::LeaderboardExtras extras;
    extras.Gender = Mazlo::Tools::Events::MzEnumName(gender);
    return engine::ToJsonText(extras);
}

}  // namespace

void MzLeaderBoard::ReadUserData() {
    // Reads the store only while no profile is cached. A missing profile is looked up again on the
    // next call; a cached one stays until ForgetUserData.
    if (!_userData) _userData = MzUserData::GetUserData();
}

std::string MzLeaderBoard::LeaderboardName(const MzUserDataStr& profile) {
    return profile.Name + std::to_string(profile.TimeCreated);
}

Gender MzLeaderBoard::ExtraGender(std::string_view extra) {
    LeaderboardExtras extras;
    // Empty text never reaches the parser. Unreadable text and any other gender name, "None"
    // included, fall through to Female.
    if (!extra.empty() && engine::FromJsonText(extra, extras) && extras.Gender == "Male")
        return Gender::Male;
    return Gender::Female;
}

void MzLeaderBoard::OnEnable() {
    MzUIPanel::OnEnable();
    if (pinnedRow) pinnedRow->GetGameObject().SetActive(false);
    GetLeaderBoard();
}

void MzLeaderBoard::OnUpdate() {
    UpdatePinnedRow();
}

std::vector<int> MzLeaderBoard::SharedRanks(const std::vector<LeaderboardEntry>& entries) {
    std::vector<int> ranks;
    ranks.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool tie = i > 0 && entries[i].Score == entries[i - 1].Score;
        ranks.push_back(tie ? ranks.back() : entries[i].Rank);
    }
    return ranks;
}

void MzLeaderBoard::UpdatePinnedRow() {
    if (!pinnedRow) return;
    bool inSight = false;
    if (_ownRow && _dataRowArr && *_ownRow < _dataRowArr->size()) {
        const auto& row = (*_dataRowArr)[*_ownRow];
        if (row && row->GetGameObject().ActiveInHierarchy()) {
            if (!viewport) {
                inSight = true;
            } else {
                const auto* rect = dynamic_cast<const engine::RectTransform*>(&row->GetTransform());
                if (!rect) return;
                const auto corners = rect->WorldCorners();
                const auto view = viewport->WorldCorners();
                const float middle = (corners[0].y + corners[2].y) * 0.5f;
                inSight = middle >= view[0].y && middle <= view[2].y;
            }
        }
    }
    const bool show = _ownEntry.has_value() && !inSight;
    engine::GameObject& go = pinnedRow->GetGameObject();
    if (go.ActiveSelf() != show) go.SetActive(show);
}

void MzLeaderBoard::ShowNotice(engine::GameObject* notice) {
    for (engine::GameObject* n : {emptyBoard.Get(), fetchFailed.Get()})
        if (n) n->SetActive(n == notice);
    if (_dataRowArr)
        for (const auto& row : *_dataRowArr)
            if (row) row->GetGameObject().SetActive(false);
    _ownRow.reset();
    _ownEntry.reset();
}

void MzLeaderBoard::FetchOwnRank() {
    LeaderboardClient::Current().FetchOwnRank(
        MzGameManager::PublicLeaderboardKey,
        [self = engine::Ref<MzLeaderBoard>(this)](std::optional<LeaderboardEntry> entry) {
            if (!self || self->_ownRow) return;  // gone, or a later render showed the own row
            const std::string ownName =
                self->_userData ? LeaderboardName(*self->_userData) : std::string();
            // Only the player's own entry is pinned (a reset identity may answer for a bot).
            if (entry && entry->Username != ownName) entry.reset();
            self->_ownEntry = std::move(entry);
            if (!self->_ownEntry || !self->pinnedRow) return;
            MzLeaderBoardDataRow& pinned = *self->pinnedRow;
            pinned.SetRank(self->_ownEntry->Rank);
            pinned.SetName(MzUtilities::ExtractLetters(self->_ownEntry->Username));
            pinned.SetScore(self->_ownEntry->Score);
            pinned.SetGender(ExtraGender(self->_ownEntry->Extra));
            pinned.ApplyUserBackground();
        });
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
            if (!entries) {
                self->ShowNotice(self->fetchFailed.Get());
                return;
            }
            if (entries->empty()) {
                self->ShowNotice(self->emptyBoard.Get());
                return;
            }
            self->Render(*entries);
        });
}

void MzLeaderBoard::Render(const std::vector<LeaderboardEntry>& entries) {
    auto& rows = *_dataRowArr;
    const std::string ownName = _userData ? LeaderboardName(*_userData) : std::string();
    const std::vector<int> ranks = SharedRanks(entries);
    ShowNotice(nullptr);
    _ownRow.reset();
    _ownEntry.reset();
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
        row.GetGameObject().SetActive(true);
        row.SetRank(ranks[i]);
        row.SetName(MzUtilities::ExtractLetters(entry.Username));
        row.SetScore(entry.Score);
        row.SetGender(ExtraGender(entry.Extra));
        if (_userData && entry.Username == ownName) {
            row.ApplyUserBackground();
            if (!_ownRow) {
                _ownRow = i;
                _ownEntry = entry;
                _ownEntry->Rank = ranks[i];
            }
        } else {
            row.ApplyNonUserBackground();
        }
        ++i;
    } while (i < entries.size() && static_cast<int>(i) < maxEntries);
    // Rows left from a longer fetch show again.
    for (std::size_t j = i; j < rows.size(); ++j)
        if (rows[j]) rows[j]->GetGameObject().SetActive(true);

    if (pinnedRow && _ownEntry) {
        MzLeaderBoardDataRow& pinned = *pinnedRow;
        pinned.SetRank(_ownEntry->Rank);
        pinned.SetName(MzUtilities::ExtractLetters(_ownEntry->Username));
        pinned.SetScore(_ownEntry->Score);
        pinned.SetGender(ExtraGender(_ownEntry->Extra));
        pinned.ApplyUserBackground();
    }
    if (_userData && !_ownRow) FetchOwnRank();
    UpdatePinnedRow();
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
