#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_entry.h"

namespace engine {

UiSystem::UiSystem() {
    // Registered under `this`, the key by which the destructor takes the callback out again; the
    // lambda uses this object, so it must not stay behind.
    Engine::Current().GetSystem<RenderSystem>().AddOverlay(
        this, [this](UiDrawList& list) { Fill(list); });
}

UiSystem::~UiSystem() {
    // The render system was made first, so it is still there while this one goes.
    if (Engine::HasCurrent())
        if (auto* render = Engine::Current().FindSystem<RenderSystem>())
            render->RemoveOverlay(this);
}

UiSystem& UiSystem::Get() {
    return Engine::Current().GetSystem<UiSystem>();
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) != _canvases.end()) return;
    _canvases.push_back(canvas);
    _sorted = false;
    _hitStale = true;
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(_canvases, canvas);
    _hitStale = true;
}

const std::vector<Canvas*>& UiSystem::Canvases() {
    if (!_sorted) {
        // Stable: canvases of one order keep the order they came live in.
        std::stable_sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder < b->sortingOrder;
        });
        _sorted = true;
    }
    return _canvases;
}

void UiSystem::RunPass(UiPass& pass) {
    _sorted = _sorted && std::is_sorted(_canvases.begin(), _canvases.end(), [](auto* a, auto* b) {
                  return a->sortingOrder < b->sortingOrder;
              });
    const TimeState& time = Engine::Current().TimeData();
    pass.unscaledTime = time.unscaledTime;
    // World-space canvases stand in the scene: under every screen-space one, the nearest on top.
    _world.clear();
    // One view of the main camera for every world-space canvas of the pass.
    const Camera* camera = nullptr;
    CameraView view;
    for (Canvas* canvas : Canvases()) {
        if (canvas->renderMode != RenderMode::WorldSpace) continue;
        canvas->UndoScreenFit();
        if (!camera) {
            camera = Camera::Main();
            if (!camera) continue;
            view = camera->View();
        }
        Projected p{canvas, {}, 0};
        if (canvas->WorldToScreen(view, p.toScreen, p.depth)) _world.push_back(p);
    }
    std::stable_sort(_world.begin(), _world.end(),
                     [](const Projected& a, const Projected& b) { return a.depth > b.depth; });
    for (const Projected& p : _world) {
        pass.canvas = p.canvas;
        // Text is rasterised for the on-screen size, in steps so that a walking fighter's label
        // does not ask for a new font size every frame.
        const float det =
            std::abs(p.toScreen.x.x * p.toScreen.y.y - p.toScreen.y.x * p.toScreen.x.y);
        pass.canvasScale = std::pow(1.25f, std::round(std::log(std::sqrt(det)) / std::log(1.25f)));
        Visit(pass, p.canvas->GetRectTransform(), UiRect{}, UiInherited{}, &p.toScreen);
    }
    for (Canvas* canvas : Canvases()) {
        if (canvas->renderMode == RenderMode::WorldSpace) continue;
        canvas->FitToScreen();
        pass.canvas = canvas;
        pass.canvasScale = canvas->ScaleFactor();
        Visit(pass, canvas->GetRectTransform(), UiRect{}, UiInherited{});
    }
}

// Lays out one node, runs the widget steps on it, then goes down to its children. There is one
// pass object for the whole walk, and every node overwrites its fields, so anything needed after a
// child's visit has to be copied first.
void UiSystem::Visit(UiPass& pass, RectTransform& rt, const UiRect& parentRect,
                     const UiInherited& inherited, const UiAffine* own) {
    rt.ApplyLayout(parentRect);
    pass.node = &rt;
    pass.parentRect = parentRect;
    pass.parentScreen = inherited.screen;
    pass.state = inherited;
    pass.state.screen = own ? *own : inherited.screen * UiAffine::LocalOf(rt);
    pass.rect = rt.LaidRect();
    // A reference, not a copy: when a widget calls Relayout in its Layout step, the clip box below
    // is computed with the new map.
    const UiAffine& m = pass.state.screen;
    // Scaled down to nothing (a panel about to scale in): nothing to draw or hit down there.
    if (std::abs(m.x.x * m.y.y - m.y.x * m.x.y) < 1e-9f) return;
    const std::vector<UiBehaviour*>& widgets = rt.Behaviours();
    for (UiBehaviour* b : widgets) b->Layout(pass);
    // Stored only after the Layout steps, since they may have moved or resized the node.
    rt.SetScreenAffine(pass.state.screen);
    for (UiBehaviour* b : widgets) b->Group(pass);
    for (UiBehaviour* b : widgets) b->Enter(pass);
    for (UiBehaviour* b : widgets) b->Draw(pass);
    // Set after the Draw step, so the clip binds the children but not the node's own graphics. It
    // is the upright box around the four mapped corners, so a rotated rectangle clips to its
    // enclosing box. Nested clips intersect: x from 0 to 100 inside a clip from 50 to 200 leaves
    // 50 to 100.
    if (rt.ClipsChildren()) {
        const glm::vec2 lo = pass.rect.min, hi = pass.rect.Max();
        const glm::vec2 c[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi),
                                m.Apply({lo.x, hi.y})};
        glm::vec4 box{glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])),
                      glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
        if (pass.state.clipped)
            box = {
                glm::max(glm::vec2(box), glm::vec2(pass.state.clip)),
                glm::min(glm::vec2(box.z, box.w), glm::vec2(pass.state.clip.z, pass.state.clip.w))};
        pass.state.clip = box;
        pass.state.clipped = true;
    }
    // Copies, because the first child's visit overwrites both fields and its siblings still need
    // this node's values.
    const UiInherited state = pass.state;
    const UiRect rect = pass.rect;
    VisitChildren(pass, rt.GetGameObject(), rect, state);
}

void UiSystem::VisitChildren(UiPass& pass, GameObject& go, const UiRect& rect,
                             const UiInherited& state) {
    for (const auto& child : go.Children()) {
        if (!child->ActiveSelf()) continue;
        Transform& t = child->GetTransform();
        if (t.IsRectTransform()) {
            Visit(pass, static_cast<RectTransform&>(t), rect, state);
        } else {
            // A plain transform between UI objects: its place and scale apply, the rectangle
            // passes through.
            UiInherited inner = state;
            inner.screen = state.screen * UiAffine::LocalOf(t);
            VisitChildren(pass, *child, rect, inner);
        }
    }
}

void UiSystem::Fill(UiDrawList& list) {
    if (_canvases.empty()) return;
    UiPass pass;
    pass.drawList = &list;
    RunPass(pass);
    if (pass.targets != _targets) {
        _targets = pass.targets;
        _hitStale = true;
    }
}

// `_focused` changes before the old field is told, so its handler already sees the new focus. That
// handler may move the focus itself, hence the second check before the new field is told.
void UiSystem::SetFocus(InputField* field) {
    InputField* old = _focused.Get();
    if (old == field) return;
    _focused = field;
    if (old) old->Unfocused();
    if (field && _focused.Get() == field) field->Focused();
}

InputField* UiSystem::FieldAt(glm::vec2 screenPoint) {
    if (_canvases.empty()) return nullptr;
    UiPass pass;
    pass.raycast = true;
    pass.pointer = screenPoint;
    RunPass(pass);
    return pass.hit.interactable ? dynamic_cast<InputField*>(pass.hit.selectable) : nullptr;
}

void UiSystem::FollowTextEntry(bool typed) {
    InputField* field = _focused.Get();
    if (!field) {
        if (_entryOpen) TextEntry::Ended();
        _entryOpen = false;
        _entryField = nullptr;
        return;
    }
    if (!_entryOpen || _entryField.Get() != field) {
        const RectTransform& rt = field->GetRectTransform();
        const UiAffine& m = rt.ScreenAffine();
        const UiRect r = rt.LaidRect();
        const glm::vec2 c[4] = {m.Apply(r.min), m.Apply({r.Max().x, r.min.y}), m.Apply(r.Max()),
                                m.Apply({r.min.x, r.Max().y})};
        const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
        const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
        _entryOpen = true;
        _entryField = field;
        _entryText = field->GetText();
        TextEntry::Began(_entryText, glm::vec4(lo, hi));
    } else if (typed || field->GetText() != _entryText) {
        _entryText = field->GetText();
        TextEntry::Shows(_entryText);
    }
}

// Moves the look from one widget to another, so that at most one has it.
void UiSystem::SetPressedLook(Selectable* s) {
    Selectable* old = _look.Get();
    if (old == s) return;
    if (old) old->_pressedLook = false;
    _look = s;
    if (s) s->_pressedLook = true;
}

void UiSystem::OnInput() {
    const InputState& in = Engine::Current().InputData();
    if (_canvases.empty() && !_pressed && !_focused && !_dragging) {
        FollowTextEntry(false);
        _pointerOverUi = false;
        _hover = nullptr;
        _hitStale = true;
        if (in.pointerDown) _pressOverUi = false;
        return;
    }
    // A widget of the last hit that is gone since counts as a change too.
    const bool lost = (_hitHadGraphic && !_hover) || (_hitHadSelectable && !_hitSelectable) ||
                      (_hitHadScroller && !_hitScroller);
    const bool pointerActive = in.pointerDown || in.pointerUp || in.scrollDelta != 0 ||
                               in.pointerDelta != glm::vec2(0) || in.pointerPosition != _hitPointer;
    if (pointerActive || _hitStale || lost) {
        UiPass pass;
        pass.raycast = true;
        pass.pointer = in.pointerPosition;
        RunPass(pass);
        if (_hover.Get() != pass.hit.graphic) _hover = pass.hit.graphic;
        _hitSelectable = pass.hit.selectable;
        _hitScroller = pass.hit.scroller;
        _hitInteractable = pass.hit.interactable;
        _hitHadGraphic = pass.hit.graphic != nullptr;
        _hitHadSelectable = pass.hit.selectable != nullptr;
        _hitHadScroller = pass.hit.scroller != nullptr;
        _hitPointer = in.pointerPosition;
        _targets = pass.targets;
        _hitStale = false;
    }
    const UiHit hit{_hover.Get(), _hitSelectable.Get(), _hitInteractable, _hitScroller.Get()};
    _pointerOverUi = hit.graphic != nullptr;
    Dispatch(hit);
    FollowTextEntry(!in.text.empty());
}

void UiSystem::Dispatch(const UiHit& hit) {
    const InputState& in = Engine::Current().InputData();
    const glm::vec2 pos = in.pointerPosition;

    // The platform's text box was put away: the field's editing ends (before a press that may
    // give the focus back).
    if (in.textEnded) SetFocus(nullptr);

    if (in.pointerDown) {
        _pressOverUi = _pointerOverUi;
        _pressed = hit.selectable && hit.interactable ? hit.selectable : nullptr;
        _pressScroller = hit.scroller;
        _dragging = nullptr;
        _pressAt = pos;
        _pressCancelled = false;
        // The keyboard follows the press: onto the field pressed, or away from any field.
        SetFocus(dynamic_cast<InputField*>(_pressed.Get()));
        if (Selectable* s = _pressed.Get())
            Engine::Current().Guarded(*s, "pointer down", [&] { s->OnPointerDown(pos); });
    }

    if (in.pointerHeld || in.pointerUp) {
        Selectable* pressed = _pressed.Get();
        const bool follows = pressed && !_pressCancelled && pressed->FollowsPointer();
        ScrollRect* scroller = _pressScroller.Get();
        if (!_dragging && scroller && !follows && glm::distance(pos, _pressAt) > dragThreshold) {
            // The press becomes a drag of the list: the widget under it lets go without a click.
            _dragging = scroller;
            _pressCancelled = true;
            scroller->BeginDrag();
            scroller->Drag(pos - _pressAt);
        } else if (ScrollRect* d = _dragging.Get()) {
            if (in.pointerDelta != glm::vec2(0)) d->Drag(in.pointerDelta);
        } else if (follows && !in.pointerDown && in.pointerDelta != glm::vec2(0)) {
            Engine::Current().Guarded(*pressed, "pointer move",
                                      [&] { pressed->OnPointerMove(pos); });
        }
    }

    Selectable* pressed = _pressed.Get();
    const bool over = pressed && hit.selectable == pressed && hit.interactable;
    SetPressedLook(pressed && !_pressCancelled && over && !in.pointerUp ? pressed : nullptr);

    if (in.pointerUp) {
        if (pressed && !_pressCancelled)
            Engine::Current().Guarded(*pressed, "pointer up",
                                      [&] { pressed->OnPointerUp(pos, over); });
        if (ScrollRect* d = _dragging.Get()) d->EndDrag();
        _pressed = nullptr;
        _dragging = nullptr;
        _pressScroller = nullptr;
        SetPressedLook(nullptr);
    }

    if (in.scrollDelta != 0)
        if (ScrollRect* s = hit.scroller) s->Scroll(in.scrollDelta);

    if (InputField* field = _focused.Get()) {
        if (!field->IsActiveAndEnabled() || !field->InteractableInHierarchy())
            SetFocus(nullptr);
        else
            field->TakeKeys(in);
    }
}

}  // namespace engine
