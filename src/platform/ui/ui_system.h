#pragma once
// The UI service. In the render phase it lays out the live canvases and fills the UI draw list:
// the one walk of the UI in a frame. In the input phase it finds the topmost widget under the
// pointer, by a pointer walk over the canvases, only when the pointer moved, pressed, released or
// scrolled, or when what it could hit changed in the last frame (anything that takes the pointer
// moved, came, went or changed its claim); otherwise the last frame's hit stands. Changes made
// between frames from outside them (a test moving a widget) are seen by the next frame's walk, or
// at once with the next pointer event. Then it dispatches the pointer: a press goes to the nearest
// interactable
// widget above the topmost hit graphic (greyed-out widgets swallow it), a release over the same
// widget clicks it, a press that travels becomes a drag of the scroll view around it, the wheel
// scrolls the view under the pointer, and typed keys go to the focused input field. In the render
// phase it fills the UI draw list. Widgets on inactive objects neither draw nor react.
//
//   if (engine::UiSystem::Get().PointerOverUi()) return;  // a tap on a panel is no tap on the
//   pitch

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_pass.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;
class Selectable;
class ScrollRect;
class UiDrawList;

class UiSystem : public EngineSystem {
  public:
    UiSystem();
    ~UiSystem() override;

    static UiSystem& Get();

    // The pointer is over a graphic that takes the pointer (this frame).
    bool PointerOverUi() const { return _pointerOverUi; }
    // The topmost graphic under the pointer this frame, if any.
    Graphic* GraphicUnderPointer() const { return _hover.Get(); }
    // The press now held, or released this frame, began over the UI.
    bool PressBeganOverUi() const { return _pressOverUi; }
    // The widget that is held down now, if any.
    Selectable* PressedWidget() const { return _pressed.Get(); }
    // The input field that takes the keyboard, if any (game key shortcuts stay quiet meanwhile).
    InputField* FocusedField() const { return _focused.Get(); }
    void SetFocus(InputField* field);
    // The input field a press at `screenPoint` would give the keyboard to now (the hit test of a
    // frame's press, on the last frame's layout), or null. For a platform that must know within
    // the player's own tap, between frames (text_entry.h).
    InputField* FieldAt(glm::vec2 screenPoint);

    // Screen pixels the pointer travels before a press turns into a drag.
    float dragThreshold = 12;

    void OnInput() override;
    // Lays out and draws every live canvas into `list` (the render overlay calls it).
    void Fill(UiDrawList& list);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& Canvases();

  private:
    void RunPass(UiPass& pass);
    // `own` replaces the node's map to the screen (a world-space canvas's projection).
    void Visit(UiPass& pass, RectTransform& rt, const UiRect& parentRect,
               const UiInherited& inherited, const UiAffine* own = nullptr);
    void VisitChildren(UiPass& pass, GameObject& go, const UiRect& rect, const UiInherited& state);
    void Dispatch(const UiHit& hit);
    void SetPressedLook(Selectable* s);
    // Tells the platform's text entry about the focused field (text_entry.h); `typed` when the
    // frame brought typed text.
    void FollowTextEntry(bool typed);

    std::vector<Canvas*> _canvases;
    // World-space canvases of this pass with their projections, farthest first.
    struct Projected {
        Canvas* canvas;
        UiAffine toScreen;
        float depth;
    };
    std::vector<Projected> _world;
    bool _sorted = true;
    // The last pointer walk's result, kept while neither the pointer nor the targets change.
    std::uint64_t _targets = 0;  // fingerprint of the last drawn frame's pointer targets
    bool _hitStale = true;
    glm::vec2 _hitPointer{0};
    Ref<Selectable> _hitSelectable;
    Ref<ScrollRect> _hitScroller;
    bool _hitInteractable = false;
    bool _hitHadGraphic = false, _hitHadSelectable = false, _hitHadScroller = false;
    bool _pointerOverUi = false;
    bool _pressOverUi = false;
    Ref<Graphic> _hover;
    Ref<Selectable> _pressed;
    Ref<Selectable> _look;
    Ref<ScrollRect> _pressScroller;
    Ref<ScrollRect> _dragging;
    Ref<InputField> _focused;
    // The field the platform's text entry was last told about, and the text it was told.
    Ref<InputField> _entryField;
    bool _entryOpen = false;
    std::string _entryText;
    glm::vec2 _pressAt{0};
    bool _pressCancelled = false;
};

}  // namespace engine
