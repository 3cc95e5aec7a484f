#include "modes/merger/merger_buttons_handler.h"

#include <stdexcept>
#include <string>

#include "framework/register_event.h"
#include "modes/merger/merger_gameplay_ui_manager.h"
#include "modes/merger/merger_player_base.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"

using namespace Mazlo::Tools::Events;

namespace {

// The merge controls' owner, when the scene has one; another kind of gameplay UI manager is an
// error line.
MzMergerGameplayUIManager* MergerUI() {
    MzGameplayUIManager* ui = MzGameplayUIManager::Instance();
    // A scene without a gameplay UI is accepted silently; callers get null and leave the button
    // alone.
    if (!ui) return nullptr;
    auto* merger = dynamic_cast<MzMergerGameplayUIManager*>(ui);
    if (!merger)
        engine::Log::Error(
            "MzMergerButtonsHandler needs an MzMergerGameplayUIManager, the scene has "
            "a {}",
            ui->TypeName());
    return merger;
}

}  // namespace

void MzMergerButtonsHandler::OnStart() {
    Init();
}

void MzMergerButtonsHandler::OnEnable() {
    MzEventStartListening<MzMergerButtonsHandlerEvent>(this);
    MzEventStartListening<MzPointsEvent>(this);
}

void MzMergerButtonsHandler::OnDisable() {
    MzEventStopListening<MzMergerButtonsHandlerEvent>(this);
    MzEventStopListening<MzPointsEvent>(this);
}

void MzMergerButtonsHandler::OnMzEvent(MzPointsEvent) {
    Init();
    if (playerBase) CheckSpawnButton();
}

void MzMergerButtonsHandler::Init() {
    // A base that is already set wins over the one on this object. The checks call this as well,
    // because listening begins in OnEnable and does not wait for OnStart.
    if (!playerBase) playerBase = GetGameObject().GetComponent<MzMergerPlayerBase>();
}

void MzMergerButtonsHandler::OnMzEvent(MzMergerButtonsHandlerEvent e) {
    switch (e.ActionType) {
        case MergerButtonsHandlerActionType::CheckAllButtons:
            CheckAllButtons();
            return;
        case MergerButtonsHandlerActionType::CheckFightButton:
            CheckFightButton();
            return;
        case MergerButtonsHandlerActionType::CheckSpawnButton:
            CheckSpawnButton();
            return;
    }
    engine::ThrowUnknownValue("ActionType", e.ActionType);
}

void MzMergerButtonsHandler::CheckAllButtons() {
    CheckSpawnButton();
    CheckFightButton();
}

void MzMergerButtonsHandler::CheckSpawnButton() {
    Init();
    const MzMergerPlayerBase* base = playerBase.Get();
    if (!base) {
        engine::Log::Error("MzMergerButtonsHandler on {} has no player base", GetGameObject().Name);
        return;
    }
    MzMergerGameplayUIManager* ui = MergerUI();
    switch (base->State()) {
        case BaseState::Empty:
        case BaseState::Vacant:
            if (ui) ui->ActivateSpawnButton(true);
            return;
        case BaseState::Full:
            if (ui) ui->ActivateSpawnButton(false);
            return;
    }
    engine::ThrowUnknownValue("State", base->State());
}

void MzMergerButtonsHandler::CheckFightButton() {
    Init();
    const MzMergerPlayerBase* base = playerBase.Get();
    if (!base) {
        engine::Log::Error("MzMergerButtonsHandler on {} has no player base", GetGameObject().Name);
        return;
    }
    MzMergerGameplayUIManager* ui = MergerUI();
    switch (base->State()) {
        case BaseState::Empty:
            if (ui) ui->ActivateFightButton(false);
            return;
        case BaseState::Vacant:
        case BaseState::Full:
            if (ui) ui->ActivateFightButton(true);
            return;
    }
    engine::ThrowUnknownValue("State", base->State());
}
