#pragma once
// The rendering service. Each frame (the engine's render phase) it prepares a frame on the engine
// side — collects the live renderers, culls them against the main camera, computes their matrices,
// builds line ribbons and particle billboards, lets the overlays fill the UI draw list — and hands
// it to the backend: the null backend headless, the OpenGL backend with a window (on screen or
// offscreen for screenshots). Get it with Engine::Current().GetSystem<RenderSystem>().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/render/render_frame.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw_list.h"

namespace engine {

class RenderBackend;
class Renderer;
class DirectionalLight;
class ContactShadow;
class Camera;

class RenderSystem : public EngineSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    // Opens a window with a GL 3.3 core context (a hidden one under SDL's "offscreen" driver when
    // `offscreen`), replacing the null backend. False with an error line (and the null backend
    // kept) when no context can be had; LastError() says why.
    bool OpenWindow(int width, int height, const std::string& title, bool offscreen);
    void CloseWindow();
    bool HasWindow() const;
    const std::string& LastError() const { return _lastError; }

    // Reads back the last drawn frame and writes it as a PNG. False with an error line when there
    // is no GL window or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // The last drawn frame as RGBA8 rows, top row first; false, the outputs untouched and no
    // error line, when the backend draws nothing (no GL window).
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // Overlays draw on top of the 3D pass in the order they were added. `fill` runs every frame,
    // after the 3D pass is prepared; adding again with the same owner replaces the fill.
    void AddOverlay(const void* owner, std::function<void(UiDrawList&)> fill);
    void RemoveOverlay(const void* owner);

    // Prepares the frame and submits it to the backend (the engine calls this in its render phase).
    // A backend that draws no scene gets the overlays only; the 3D half is then prepared when
    // Frame() is first read.
    void OnRender() override;
    // Advances particle bursts by the frame's scaled time (the engine's late-frame phase).
    void OnLateFrame() override;
    // Engine-side half only: fills Frame() without drawing (benchmarks, tests).
    void PrepareFrame();
    const RenderFrame& Frame();
    RenderBackend& Backend() { return *_backend; }

    // Renderers and lights register themselves while live.
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(DirectionalLight* l);
    void Unregister(DirectionalLight* l);
    void Register(ContactShadow* s);
    void Unregister(ContactShadow* s);
    const std::vector<Renderer*>& Renderers() const { return _renderers; }

    // Ambient light and the sky colour used when there is no camera.
    glm::vec3 ambientColor{0.42f, 0.46f, 0.52f};
    // Draws soft contact shadows under objects that cast shadows.
    bool blobShadows = true;

  private:
    struct Overlay {
        const void* owner;
        std::function<void(UiDrawList&)> fill;
    };
    Camera* FindCamera();
    void BeginFrame();
    void PrepareScene();
    void FillOverlays();
    void BuildContactShadows(RenderFrame& frame, const CollectContext& ctx);

    std::unique_ptr<RenderBackend> _backend;
    std::vector<Renderer*> _renderers;
    std::vector<Ref<Renderer>> _advancing;
    std::vector<CollectContext::Box> _casters;
    std::vector<CollectContext::Box> _receivers;
    Ref<Camera> _camera;
    std::vector<DirectionalLight*> _lights;
    std::vector<ContactShadow*> _shadowGroups;
    std::vector<Overlay> _overlays;
    RenderFrame _frame;
    std::string _lastError;
    bool _rendering = false;
    bool _sceneStale = false;  // the last render phase skipped the 3D half
};

}  // namespace engine
