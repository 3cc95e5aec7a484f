#pragma once
// The root of a screen-space UI. Its rectangle covers the window: the UI is laid out at a
// reference resolution (portrait 1080 x 1920 canvas units) and scaled to the window by the screen
// match mode, so a layout made for a phone keeps its proportions in a window of another shape.
// Everything under it draws in hierarchy order (parents before children, earlier siblings first)
// on top of the 3D scene; canvases draw by sorting order. A canvas belongs on a root object.

#include <glm/glm.hpp>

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

class Canvas : public UiBehaviour {
  public:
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

    // Makes the root rectangle cover the window (the UI pass does it every frame).
    void FitToScreen();
    // No canvas above it: it draws on its own. A canvas inside another is laid out and drawn as
    // part of that one.
    bool IsRootCanvas() const { return _root; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool _root = false;
};

}  // namespace engine
