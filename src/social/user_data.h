#pragma once
// The profile panel: the player picks a username and a gender once, before the first game. Submit
// stores the profile as JSON under "MzUserData"; from then on the panel closes itself whenever it
// is shown. The name entry and the gender buttons talk to it only through events.

#include <optional>
#include <string>

#include "framework/events.h"
#include "framework/user_data_str.h"
#include "platform/core/ref.h"
#include "platform/json/json.h"
#include "ui/ui_panel.h"

class MzDoScale;
class MzUserDataSubmitButton;

MZ_JSON_RECORD(MzUserDataStr, Name, Gender, TimeCreated)

class MzUserData : public MzUIPanel,
                   public Mazlo::Tools::Events::IMzEventListener<MzUserDataEvent>,
                   public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    engine::Ref<MzUserDataSubmitButton> submitButton;
    // Closes the panel with its scale-out when set.
    engine::Ref<MzDoScale> mzDoScale;

    void DisablePanel() override;

    // The stored profile; none when no profile is stored or its text is not a profile record
    // (an error line says so).
    static std::optional<MzUserDataStr> GetUserData();

    void OnMzEvent(MzUserDataEvent e) override;
    void OnMzEvent(MzUIButtonEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CheckSubmitButtonInteraction();
    static void SaveData();
    static void SaveData(const MzUserDataStr& userData);
    // The raw stored text; none when nothing is stored.
    static std::optional<std::string> UserData();
};
