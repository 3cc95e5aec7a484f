#pragma once
// The root of a screen-space UI. Its rectangle covers the window: the UI is laid out at a
// reference resolution (portrait 1080 x 1920 canvas units) and scaled to the window by the screen
// match mode, so a layout made for a phone keeps its proportions in a window of another shape.
// Everything under it draws in hierarchy order (parents before children, earlier siblings first)
// on top of the 3D scene; canvases draw by sorting order. A canvas belongs on a root object.
//
// A world-space canvas instead stands in the 3D world: a health bar over a fighter's head. Its
// rectangle (sizeDelta, canvas units) lies on its object's XY plane and its transform places,
// turns and scales it (a scale of 0.01 makes 100 canvas units one metre); it may hang anywhere in
// the hierarchy and follows its parents. It is seen through the main camera, drawn over the 3D
// scene (without depth test) before the screen-space canvases, farthest first, and read the right
// way round from either side. With faceCamera it is drawn square to the camera whatever its own
// turn and its parents' (a bar over a fighter who turns to strike); otherwise a billboard can keep
// it facing the camera. Behind the camera it neither draws nor takes the pointer.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ui/ui_behaviour.h"

namespace engine {

enum class ScreenMatchMode {
    // Blends matching the width (0) and matching the height (1) by matchWidthOrHeight.
    MatchWidthOrHeight,
    // The whole reference rectangle fits in the window (the canvas grows the other way).
    Expand,
    // The window fits in the reference rectangle (the canvas shrinks the other way).
    Shrink,
    // constantScaleFactor screen pixels per canvas unit.
    ConstantPixelSize,
};

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

struct CameraView;
struct UiAffine;

class Canvas : public UiBehaviour {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // World space: drawn parallel to the camera's view, at its position and scale.
    bool faceCamera = false;
    glm::vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;
    // Canvases with a higher order draw later (on top) and take the pointer first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the present window.
    float ScaleFactor() const;
    // The canvas's size in canvas units (the window's size divided by the scale factor).
    glm::vec2 Size() const;
    // A screen point in canvas units from the canvas's bottom-left corner.
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

    // Makes the root rectangle cover the window (the UI pass does it every frame). World-space
    // canvases keep their own rectangle.
    void FitToScreen();
    // World space: the map from the canvas rectangle's local space to screen pixels through the
    // main camera, and the canvas's depth in front of it; false when it is behind the camera (or
    // there is no camera).
    bool WorldToScreen(UiAffine& toScreen, float& depth) const;
    // The same through a view worked out once for all the canvases of a frame.
    bool WorldToScreen(const CameraView& view, UiAffine& toScreen, float& depth) const;
    // No canvas above it: it draws on its own. A canvas inside another is laid out and drawn as
    // part of that one.
    bool IsRootCanvas() const { return _root; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UiSystem;
    // A canvas made world-space after it came live gets back what the screen fit overwrote (and
    // nobody has changed since).
    void UndoScreenFit();

    bool _root = false;
    bool _fitted = false;
    glm::vec3 _unfitPosition{0}, _unfitScale{1};
    glm::quat _unfitRotation{1, 0, 0, 0};
    glm::vec3 _fitPosition{0}, _fitScale{1};
    glm::vec2 _unfitSize{0}, _fitSize{0};
};

}  // namespace engine
