#include "platform/ui/text_entry.h"

namespace engine {

// The window takes typed text from the keyboard whether or not a field has the focus (SDL's text
// input is on from the start), so there is nothing to start, follow or stop.
void TextEntry::Began(const std::string& /*text*/, const glm::vec4& /*screenRect*/) {}
void TextEntry::Shows(const std::string& /*text*/) {}
void TextEntry::Ended() {}

}  // namespace engine
