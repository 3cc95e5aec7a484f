/*
 * Runs the profile panel and keeps the profile in the persistent store. Events from the name and
 * gender choices lead to a check that enables the submit button; pressing it gathers both choices,
 * stores them as JSON and closes the panel. A save event carrying a finished record goes straight
 * to the store.
 */
#include "social/user_data.h"

#include "framework/mz_constants.h"
#include "framework/register_event.h"
#include "platform/core/log.h"
#include "platform/random/date_time.h"
#include "platform/store/persistent_store.h"
#include "social/gender_selection.h"
#include "social/user_data_submit_button.h"
#include "social/username_selection.h"
#include "ui/do_scale.h"

using namespace Mazlo::Tools::Events;

namespace {
constexpr std::string_view kKey = MzConstants::MzData::MzPrefs::UserData;
}

void MzUserData::OnEnable() {
    MzUIPanel::OnEnable();
    MzEventStartListening<MzUserDataEvent>(this);
    MzEventStartListening<MzUIButtonEvent>(this);
    // Looks only for non-empty stored text and does not parse it.
    if (const auto stored = UserData(); stored && !stored->empty()) DisablePanel();
}

void MzUserData::OnDisable() {
    MzUIPanel::OnDisable();
    MzEventStopListening<MzUserDataEvent>(this);
    MzEventStopListening<MzUIButtonEvent>(this);
}

void MzUserData::DisablePanel() {
    if (mzDoScale) {
        mzDoScale->ScaleOut([self = engine::Ref<MzUserData>(this)] {
            // The qualified call runs the base version, which ends the closing. A plain
            // DisablePanel() would come back to this override and start the scale-out again.
            if (self) self->MzUIPanel::DisablePanel();
        });
    } else {
        MzUIPanel::DisablePanel();
    }
}

void MzUserData::OnMzEvent(MzUserDataEvent e) {
    switch (e.Event) {
        case MzUserDataEvents::CheckSubmitButtonInteraction:
            CheckSubmitButtonInteraction();
            break;
        case MzUserDataEvents::SaveData:
            SaveData(e.UserData);
            break;
        default:
            break;
    }
}

void MzUserData::OnMzEvent(MzUIButtonEvent e) {
    if (!dynamic_cast<MzUserDataSubmitButton*>(e.ButtonType.Get())) return;
    SaveData();
    DisablePanel();
}

void MzUserData::CheckSubmitButtonInteraction() {
    if (!submitButton) return;
    // The name is optional, so it is tested for presence before its content.
    const auto& name = MzUsernameSelection::UserName();
    submitButton->ActivateButton(name && !name->empty() &&
                                 MzGenderSelection::SelectedGender() != Gender::None);
}

void MzUserData::SaveData() {
    const auto& name = MzUsernameSelection::UserName();
    const Gender gender = MzGenderSelection::SelectedGender();
    // Becomes TimeCreated, which the leaderboard appends to the name. Saving the same name again
    // later therefore gives the player a different board name.
    const std::int64_t ticks = engine::DateTime::NowTicks();
    if (!name || name->empty()) {
        engine::Log::Error("Username Must Not Be Empty");
        return;
    }
    if (gender == Gender::None) {
        if (engine::Log::Development()) engine::Log::Error("No Gender Selected");
        return;
    }
    SaveData(MzUserDataStr(*name, gender, ticks));
}

void MzUserData::SaveData(const MzUserDataStr& userData) {
    engine::PersistentStore::Get().SetString(kKey, engine::ToJsonText(userData));
}

std::optional<std::string> MzUserData::UserData() {
    auto& store = engine::PersistentStore::Get();
    if (!store.HasKey(kKey)) return std::nullopt;
    return store.GetString(kKey);
}

std::optional<MzUserDataStr> MzUserData::GetUserData() {
    const auto text = UserData();
    // Having no profile yet is a normal state and returns without a log line; only text that fails
    // to parse is reported.
    if (!text || text->empty()) return std::nullopt;
    MzUserDataStr record;
    std::string error;
    if (!engine::FromJsonText(*text, record, &error)) {
        engine::Log::Error("The stored profile is not readable: {}", error);
        return std::nullopt;
    }
    return record;
}
