#pragma once
// The name entry of the profile panel: checks each text the name field reports and keeps the last
// valid username for the whole run. Everything wrong with a name is told at once, in one sentence
// ("Username can't contain spaces and must only contain letters."), and a name the field cut at
// its limit says so ("Cut to 16 letters."). Messages go to an optional label; every check ends
// with a request to re-check the submit button.

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}

class MzUsernameSelection : public engine::Component {
  public:
    // Shows why a name was refused; hidden while the name is valid.
    engine::Ref<engine::Text> infoText;

    // The last valid username of this run; none before the first one.
    static const std::optional<std::string>& UserName() { return _userName; }
    // Forgets the selection, as a new run starts (tests run many games in one process).
    static void ClearSelection() { _userName.reset(); }

    // The current text of the name field.
    void SetUsername(const std::string& username);
    // The field dropped what was typed past `limit` letters.
    void NameCut(int limit);

    // What is wrong with a name, as one sentence; empty for a valid name.
    static std::string Problems(const std::string& username);

  private:
    void ShowMessage(const std::string& message);
    void HideMessage();
    void Tell();

    std::string _problems;
    int _cutAt = 0;  // the limit the shown name was cut at; 0 when it was not cut

    static inline std::optional<std::string> _userName;
};
