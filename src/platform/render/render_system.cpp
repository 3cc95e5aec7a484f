#include "platform/render/render_system.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/directional_light.h"
#include "platform/render/gl_backend.h"
#include "platform/render/null_backend.h"
#include "platform/render/png_writer.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {

// Asks for the first `lines` cache lines of an object without waiting for them (a hint only).
void FetchAhead(const void* object, std::ptrdiff_t lines) {
    const char* at = static_cast<const char*>(object);
    for (std::ptrdiff_t k = 0; k < lines; ++k) __builtin_prefetch(at + k * 64);
}

}  // namespace

// Starting with the null backend means _backend is never null, so the other methods use it without
// a check.
RenderSystem::RenderSystem() : _backend(std::make_unique<NullBackend>()) {}

// Clears the back pointers first, so a renderer destroyed after the system finds _system null and
// does not call Unregister on a dead object.
RenderSystem::~RenderSystem() {
    for (Renderer* r : _renderers) {
        r->_system = nullptr;
        r->_slot = -1;
    }
    for (DirectionalLight* l : _lights) l->_system = nullptr;
    for (ContactShadow* s : _shadowGroups) s->_system = nullptr;
    _backend.reset();
}

bool RenderSystem::OpenWindow(int width, int height, const std::string& title, bool offscreen) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.title = title;
    options.offscreen = offscreen;
    std::string error;
    // The new backend is built before the old one is let go, so a failure leaves the current
    // backend working.
    auto backend = CreateGlBackend(options, error);
    if (!backend) {
        _lastError = error;
        Log::Error("Rendering: cannot open a window: {}", error);
        return false;
    }
    _backend = std::move(backend);
    _lastError.clear();
    return true;
}

void RenderSystem::CloseWindow() {
    if (_backend->HasWindow()) _backend = std::make_unique<NullBackend>();
}

bool RenderSystem::HasWindow() const {
    return _backend->HasWindow();
}

bool RenderSystem::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    return _backend->ReadPixels(rgba, width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!_backend->ReadPixels(rgba, w, h)) {
        _lastError = "no drawn frame to save (the " + std::string(_backend->Name()) +
                     " backend draws nothing)";
        Log::Error("Screenshot not written to {}: {}", path, _lastError);
        return false;
    }
    std::string error;
    if (!WritePng(path, w, h, rgba, error)) {
        _lastError = error;
        Log::Error("Screenshot not written to {}: {}", path, error);
        return false;
    }
    return true;
}

void RenderSystem::AddOverlay(const void* owner, std::function<void(UiDrawList&)> fill) {
    for (auto& o : _overlays)
        if (o.owner == owner) {
            // Replacing in place keeps the owner's position in the drawing order.
            o.fill = std::move(fill);
            return;
        }
    _overlays.push_back({owner, std::move(fill)});
}

void RenderSystem::RemoveOverlay(const void* owner) {
    for (auto& o : _overlays)
        if (o.owner == owner) {
            o.owner = nullptr;  // erased after the fill pass when one is running
            o.fill = nullptr;
        }
    // During a fill pass the emptied entry stays in the vector, so the indexes FillOverlays is
    // walking do not shift.
    if (!_rendering) std::erase_if(_overlays, [](const Overlay& o) { return !o.owner; });
}

void RenderSystem::Register(Renderer* r) {
    if (r->_system == this) return;
    r->_system = this;
    r->_slot = static_cast<int>(_renderers.size());
    _renderers.push_back(r);
}

// Removes in constant time by moving the last renderer into the freed slot: taking B out of A, B,
// C, D gives A, D, C, with D's slot now 1. List order is therefore not stable. The slot of r is
// reset last because r may itself be the last entry.
void RenderSystem::Unregister(Renderer* r) {
    if (r->_system != this || r->_slot < 0) return;
    const auto slot = static_cast<std::size_t>(r->_slot);
    Renderer* last = _renderers.back();
    _renderers[slot] = last;
    last->_slot = r->_slot;
    _renderers.pop_back();
    r->_system = nullptr;
    r->_slot = -1;
}

void RenderSystem::Register(DirectionalLight* l) {
    if (l->_system == this) return;
    l->_system = this;
    _lights.push_back(l);
}

void RenderSystem::Unregister(DirectionalLight* l) {
    if (l->_system != this) return;
    // Erasing keeps the order of the remaining lights, which matters because PrepareScene uses the
    // front one.
    std::erase(_lights, l);
    l->_system = nullptr;
}

void RenderSystem::Register(ContactShadow* s) {
    if (s->_system == this) return;
    s->_system = this;
    _shadowGroups.push_back(s);
}

void RenderSystem::Unregister(ContactShadow* s) {
    if (s->_system != this) return;
    std::erase(_shadowGroups, s);
    s->_system = nullptr;
}

void RenderSystem::OnLateFrame() {
    const float dt = Engine::Current().TimeData().deltaTime;
    // Advancing may finish a burst, which may disable it and so reorder the list: copy first.
    _advancing.clear();
    for (Renderer* r : _renderers)
        if (r->NeedsAdvance()) _advancing.emplace_back(r);
    // The reference is looked up again for each entry, since an earlier Advance may have removed a
    // later renderer.
    for (auto& r : _advancing)
        if (Renderer* live = r.Get()) live->Advance(dt);
}

// Reuses the cached camera while it is enabled and still tagged, and otherwise asks Camera::Main()
// and caches the answer, null included.
Camera* RenderSystem::FindCamera() {
    if (Camera* c = _camera.Get())
        if (c->IsActiveAndEnabled() && c->GetGameObject().CompareTag("MainCamera")) return c;
    Camera* c = Camera::Main();
    _camera = c;
    return c;
}

void RenderSystem::PrepareFrame() {
    BeginFrame();
    PrepareScene();
    FillOverlays();
}

// Runs the postponed 3D step at most once per skipped frame. PrepareScene appends to the lists, so
// a second run without BeginFrame would double every draw.
const RenderFrame& RenderSystem::Frame() {
    if (_sceneStale) PrepareScene();
    return _frame;
}

void RenderSystem::BeginFrame() {
    RenderFrame& f = _frame;
    // Clear leaves the matrices and clear colour of the last camera in place, so hasCamera has to
    // be checked before the matrices are used.
    f.Clear();
    const glm::ivec2 size = _backend->DrawableSize();
    f.width = size.x;
    f.height = size.y;
    f.ambient = ambientColor;
    f.shadowTexture = ProceduralTextures::ContactShadow().get();
    _sceneStale = false;
}

void RenderSystem::PrepareScene() {
    RenderFrame& f = _frame;
    _sceneStale = false;
    CollectContext ctx;
    _casters.clear();
    _receivers.clear();
    if (blobShadows) {
        ctx.casters = &_casters;
        ctx.receivers = &_receivers;
    }

    if (Camera* cam = FindCamera()) {
        const Transform& t = cam->GetTransform();
        f.hasCamera = true;
        f.view = cam->ViewMatrix();
        f.projection = cam->ProjectionMatrix();
        f.viewProjection = f.projection * f.view;
        f.cameraPosition = t.Position();
        f.clearColor = cam->backgroundColor;
        ctx.view = f.view;
        ctx.cameraPosition = f.cameraPosition;
        ctx.cameraRight = glm::vec3(f.view[0][0], f.view[1][0], f.view[2][0]);
        ctx.cameraUp = glm::vec3(f.view[0][1], f.view[1][1], f.view[2][1]);
        ctx.cameraForward = glm::vec3(f.view[0][2], f.view[1][2], f.view[2][2]);
        // View volume planes straight from the combined matrix (rows combined pairwise).
        const glm::mat4& m = f.viewProjection;
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float len = glm::length(glm::vec3(planes[i]));
            ctx.planes[i] = len > 0 ? planes[i] / len : planes[i];
        }
        ctx.cull = true;
    }

    if (!_lights.empty()) {
        const DirectionalLight* light = _lights.front();
        f.lightDirection = glm::normalize(light->Direction());
        f.lightColor = light->color * light->intensity;
    } else {
        f.lightDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
        f.lightColor = glm::vec3(1.0f, 0.97f, 0.92f);
    }

    if (f.hasCamera) {
        // Renderers and their transforms lie apart in memory, and each collect waits on both: they
        // are fetched ahead (a renderer eight places ahead, the transform of one four ahead, whose
        // renderer is in by then), so the walk does not wait on memory renderer after renderer.
        constexpr std::size_t kRendererAhead = 8, kTransformAhead = 4;
        const std::size_t n = _renderers.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kRendererAhead < n) FetchAhead(_renderers[i + kRendererAhead], 6);
            if (i + kTransformAhead < n)
                FetchAhead(&_renderers[i + kTransformAhead]->GetTransform(), 3);
            _renderers[i]->Collect(f, ctx);
        }
    }

    if (f.transparent.size() > 1)
        std::sort(f.transparent.begin(), f.transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
    if (blobShadows && f.hasCamera) BuildContactShadows(f, ctx);
}

void RenderSystem::FillOverlays() {
    RenderFrame& f = _frame;
    _rendering = true;
    for (std::size_t i = 0; i < _overlays.size(); ++i)
        if (_overlays[i].fill) _overlays[i].fill(f.ui);
    _rendering = false;
    std::erase_if(_overlays, [](const Overlay& o) { return !o.owner; });
}

void RenderSystem::BuildContactShadows(RenderFrame& f, const CollectContext& ctx) {
    // A soft dark patch on the highest flat receiver under each caster, nudged along the light and
    // fading as the caster rises off the ground.
    const glm::vec3 L = f.lightDirection;
    const glm::vec2 slant = L.y < -0.1f ? glm::vec2(L.x, L.z) / -L.y : glm::vec2(0);
    auto patch = [&](const glm::vec3& centre, float bottom, float footprint, float top,
                     float strength) {
        const CollectContext::Box* ground = nullptr;
        for (const auto& r : _receivers) {
            if (centre.x < r.min.x || centre.x > r.max.x || centre.z < r.min.z ||
                centre.z > r.max.z)
                continue;
            if (r.max.y > centre.y) continue;
            if (!ground || r.max.y > ground->max.y) ground = &r;
        }
        if (!ground || footprint <= 0.0f) return;
        const float height = std::max(0.0f, bottom - ground->max.y);
        const float fade = 1.0f - std::clamp(height / (footprint * 4.0f + 0.5f), 0.0f, 1.0f);
        if (fade <= 0.01f) return;
        const float alpha = strength * fade;
        const float radius = footprint * (1.5f + 0.5f * (1.0f - fade));
        const glm::vec2 offset = slant * (height + (top - bottom) * 0.35f);
        const glm::vec3 p(centre.x + offset.x, ground->max.y + 0.004f, centre.z + offset.y);
        const glm::vec3 ex(radius * (1.0f + std::abs(slant.x) * 0.3f), 0, 0);
        const glm::vec3 ez(0, 0, radius * (1.0f + std::abs(slant.y) * 0.3f));
        if (!ctx.Visible(p, ex.x + ez.z)) return;
        const glm::vec4 col(0.04f, 0.07f, 0.1f, alpha);
        // Each vertex made where it stays, its corner worked out in the call: zeroing the slots
        // first, pushing a vertex made aside, copying one back out of the list or keeping the
        // corners aside (they spill to the stack) stalls on the stores just made.
        std::vector<DynVertex>& v = f.shadowVertices;
        v.emplace_back(p - ex - ez, glm::vec2(0, 1), col);
        v.emplace_back(p + ex - ez, glm::vec2(1, 1), col);
        v.emplace_back(p + ex + ez, glm::vec2(1, 0), col);
        v.emplace_back(p - ex - ez, glm::vec2(0, 1), col);
        v.emplace_back(p + ex + ez, glm::vec2(1, 0), col);
        v.emplace_back(p - ex + ez, glm::vec2(0, 0), col);
    };
    // Room for every patch at once, instead of growing the list patch by patch.
    f.shadowVertices.reserve(f.shadowVertices.size() +
                             6 * (_casters.size() + _shadowGroups.size()));
    for (const auto& c : _casters) {
        const glm::vec3 centre = (c.min + c.max) * 0.5f;
        const glm::vec3 half = (c.max - c.min) * 0.5f;
        patch(centre, c.min.y, std::max(half.x, half.z), c.max.y, 0.55f);
    }
    for (const ContactShadow* s : _shadowGroups) {
        const glm::vec3 at = s->GetTransform().Position();
        patch(at + glm::vec3(0, 0.05f, 0), at.y, s->radius, at.y + s->radius * 2, s->strength);
    }
}

void RenderSystem::OnRender() {
    if (_backend->DrawsScene()) {
        PrepareFrame();
    } else {
        BeginFrame();
        FillOverlays();
        // Marks the 3D half as missing, so Frame() fills it in from the scene as it stands at that
        // later moment.
        _sceneStale = true;
    }
    _backend->Submit(_frame);
}

}  // namespace engine
