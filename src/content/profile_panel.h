#pragma once
// The profile panel of a level scene: a card over the home screen with the username field, its
// message line, the two gender buttons with their highlight frames, and the submit button. It is
// shown when the scene starts and closes itself at once when a profile is stored.

namespace engine {
class GameObject;
}
class MzUserData;

namespace content {

MzUserData& BuildProfilePanel(engine::GameObject& canvas);

}  // namespace content
