#include "platform/render/gl_backend.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace engine {

namespace {

const char* kLitVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec2 uMapScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMapScale;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform vec3 uEmission;
uniform sampler2D uEmissionMap;
uniform bool uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 base = uBaseColor * texture(uBaseMap, vUv);
    vec3 emission = uEmission * texture(uEmissionMap, vUv).rgb;
    vec3 color;
    if (uLit) {
        vec3 N = normalize(vNormal);
        if (!gl_FrontFacing) N = -N;
        vec3 L = -uLightDir;
        vec3 V = normalize(uCameraPos - vWorld);
        // Wrapped diffuse keeps the shadowed side from going flat.
        float ndl = dot(N, L);
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
        // Sky above, warm bounce from the pitch below.
        vec3 sky = uAmbient * vec3(1.02, 1.04, 1.10);
        vec3 ground = uAmbient * vec3(0.78, 0.80, 0.66);
        vec3 ambient = mix(ground, sky, N.y * 0.5 + 0.5);
        vec3 H = normalize(L + V);
        float specular = pow(max(dot(N, H), 0.0), 48.0) * 0.22 * step(0.0, ndl);
        float rim = pow(1.0 - max(dot(N, V), 0.0), 3.0) * 0.12;
        color = base.rgb * (ambient + diffuse * uLightColor * 0.8) + specular * uLightColor + rim * sky;
    } else {
        color = base.rgb;
    }
    color += emission;
    // A faint haze with distance ties far objects to the sky.
    float d = length(uCameraPos - vWorld);
    float fog = clamp((d - 25.0) / 90.0, 0.0, 0.6);
    color = mix(color, uFogColor, fog);
    oColor = vec4(color, base.a);
}
)";

const char* kOutlineVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform float uWidth;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    gl_Position = uViewProj * vec4(w.xyz + n * uWidth, 1.0);
}
)";

const char* kFlatFs = R"(uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

const char* kDynVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kUiVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kTexturedFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

// OpenGL takes offsets into the bound vertex or index buffer in its pointer parameters.
const void* BufferOffset(std::uintptr_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an offset the driver reads, not an address
    return reinterpret_cast<const void*>(bytes);
}

GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {gl_api::ShaderPreamble(), src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// On failure returns 0, with error filled in by Compile or from the link log, and leaves no shader
// behind.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so these
    // calls are right whether or not the link succeeded.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Program name plus its uniform locations. Locate must run after id holds a linked program,
// because the locations belong to that program.
struct LitProgram {
    GLuint id = 0;
    GLint model, normalMatrix, viewProj, mapScale, baseColor, baseMap, emission, emissionMap, lit,
        lightDir, lightColor, ambient, cameraPos, fogColor;
    void Locate() {
        model = glGetUniformLocation(id, "uModel");
        normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
        viewProj = glGetUniformLocation(id, "uViewProj");
        mapScale = glGetUniformLocation(id, "uMapScale");
        baseColor = glGetUniformLocation(id, "uBaseColor");
        baseMap = glGetUniformLocation(id, "uBaseMap");
        emission = glGetUniformLocation(id, "uEmission");
        emissionMap = glGetUniformLocation(id, "uEmissionMap");
        lit = glGetUniformLocation(id, "uLit");
        lightDir = glGetUniformLocation(id, "uLightDir");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        cameraPos = glGetUniformLocation(id, "uCameraPos");
        fogColor = glGetUniformLocation(id, "uFogColor");
    }
};

struct OutlineProgram {
    GLuint id = 0;
    GLint model, normalMatrix, viewProj, width, color;
    void Locate() {
        model = glGetUniformLocation(id, "uModel");
        normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
        viewProj = glGetUniformLocation(id, "uViewProj");
        width = glGetUniformLocation(id, "uWidth");
        color = glGetUniformLocation(id, "uColor");
    }
};

// Serves two programs with different uniforms: the world one has no uScreen and the UI one has no
// uViewProj. The missing location is -1, which glUniform calls ignore.
struct TexturedProgram {
    GLuint id = 0;
    GLint viewProj, screen, tex;
    void Locate() {
        viewProj = glGetUniformLocation(id, "uViewProj");
        screen = glGetUniformLocation(id, "uScreen");
        tex = glGetUniformLocation(id, "uTex");
    }
};

// GL objects for one Mesh. The version is that of the data last uploaded; a zero vao means nothing
// has been created yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
};

class GlBackend;
// Lets the static release hooks, which receive just an id, reach the backend. Set at the end of a
// successful Init and cleared by the destructor.
GlBackend* g_backend = nullptr;

class GlBackend : public RenderBackend {
  public:
    ~GlBackend() override;
    bool Init(const WindowOptions& options, std::string& error);

    const char* Name() const override { return "opengl"; }
    glm::ivec2 DrawableSize() const override { return _window->DrawableSize(); }
    bool HasWindow() const override { return true; }
    // Minimised, nothing is drawn at all.
    bool DrawsScene() const override { return !_window->Minimised(); }
    void Submit(const RenderFrame& frame) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Only records the id and makes no GL call, so a texture may be released while the context is
    // not current. CollectGarbage does the deletion later.
    static void TextureReleased(std::uint64_t id) {
        if (g_backend) g_backend->_deadTextures.push_back(id);
    }
    static void MeshReleased(std::uint64_t id) {
        if (g_backend) g_backend->_deadMeshes.push_back(id);
    }

  private:
    void EnsureTargets(glm::ivec2 size);
    void FreeTargets();
    void CollectGarbage();
    GpuMesh& Upload(const Mesh& mesh);
    GLuint Bind(const Texture* texture, int unit);
    void DrawItems(const std::vector<DrawItem>& items, const RenderFrame& f);
    void DrawOutlines(const std::vector<DrawItem>& items, const RenderFrame& f);
    void DrawDynamic(const RenderFrame& f);
    void DrawShadows(const RenderFrame& f);
    void DrawUi(const RenderFrame& f);
    void StreamVertices(const void* data, std::size_t bytes);
    void SetBlend(BlendMode mode);

    std::unique_ptr<Window> _window;
    LitProgram _lit;
    OutlineProgram _outline;
    TexturedProgram _dyn, _ui;
    // One vertex buffer shared by shadows, dynamic batches and UI. Each upload replaces the
    // previous contents, so a pass must issue its draws before the next pass streams.
    GLuint _streamVao = 0, _streamVbo = 0;
    // Size in bytes of the buffer's storage; it grows on demand and does not shrink.
    std::size_t _streamCapacity = 0;
    // Keyed by the mesh's or texture's Id rather than its address, so the entry can still be found
    // after the object itself has gone.
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    std::vector<std::uint64_t> _deadTextures, _deadMeshes;
    // Bound by Bind in place of a null or unusable texture. Being white, it leaves the colour it
    // is multiplied with unchanged.
    TexturePtr _white;

    // Multisampled target, and the resolved copy that is shown and read back.
    GLuint _msFbo = 0, _msColor = 0, _msDepth = 0;
    // The single-sampled copy outlives the buffer swap, which is what lets ReadPixels fetch the
    // last frame afterwards.
    GLuint _fbo = 0, _color = 0;
    // Size of the current targets in pixels, or zero when there are none. DrawUi also uses it as
    // the screen size.
    glm::ivec2 _size{0};
    int _samples = 4;
    // True once a frame has been drawn into the current targets. Recreating them clears it, since
    // their new contents are undefined.
    bool _hasFrame = false;
    // Scratch space for DrawUi, kept between frames to reuse its allocation.
    std::vector<DynVertex> _uiVertices;
};

// Detaches the hooks first, so that textures and meshes released from here on no longer reach this
// object. If another backend has since taken over g_backend, its hooks are left in place.
GlBackend::~GlBackend() {
    if (g_backend == this) {
        g_backend = nullptr;
        Texture::SetReleaseHook(nullptr);
        Mesh::SetReleaseHook(nullptr);
    }
    // Without a window there is no context, and Init cannot have created any GL objects.
    if (!_window) return;
    _window->MakeCurrent();
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.id);
    FreeTargets();
    glDeleteVertexArrays(1, &_streamVao);
    glDeleteBuffers(1, &_streamVbo);
    for (GLuint p : {_lit.id, _outline.id, _dyn.id, _ui.id})
        if (p) glDeleteProgram(p);
    // Closed last, because every delete above needs its context.
    _window.reset();
}

bool GlBackend::Init(const WindowOptions& options, std::string& error) {
    _window = Window::Open(options, error);
    if (!_window) return false;
    _window->MakeCurrent();
    if (!(_lit.id = Link(kLitVs, kLitFs, error))) return false;
    if (!(_outline.id = Link(kOutlineVs, kFlatFs, error))) return false;
    if (!(_dyn.id = Link(kDynVs, kTexturedFs, error))) return false;
    if (!(_ui.id = Link(kUiVs, kTexturedFs, error))) return false;
    _lit.Locate();
    _outline.Locate();
    _dyn.Locate();
    _ui.Locate();

    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamVbo);
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          BufferOffset(offsetof(DynVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          BufferOffset(offsetof(DynVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          BufferOffset(offsetof(DynVertex, color)));
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _samples = std::clamp(maxSamples, 0, 4);
    _white = Texture::White();

    g_backend = this;
    Texture::SetReleaseHook(&GlBackend::TextureReleased);
    Mesh::SetReleaseHook(&GlBackend::MeshReleased);
    Log::Info("Rendering: OpenGL {} ({}x{} pixels{})", _window->Description(), DrawableSize().x,
              DrawableSize().y, _window->Offscreen() ? ", offscreen" : "");
    return true;
}

// Zeroing the names and the size makes a second call harmless and forces EnsureTargets to build
// new targets next time.
void GlBackend::FreeTargets() {
    if (_msFbo) glDeleteFramebuffers(1, &_msFbo);
    if (_msColor) glDeleteRenderbuffers(1, &_msColor);
    if (_msDepth) glDeleteRenderbuffers(1, &_msDepth);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteTextures(1, &_color);
    _msFbo = _msColor = _msDepth = _fbo = _color = 0;
    _size = glm::ivec2(0);
}

// Rebuilds the targets when the drawable size changes and returns at once otherwise, so it is
// cheap to call every frame.
void GlBackend::EnsureTargets(glm::ivec2 size) {
    if (size == _size && _fbo) return;
    FreeTargets();
    _size = size;
    glGenRenderbuffers(1, &_msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
    // The colour format must stay the same as that of the _color texture below, because a
    // multisample resolve by blit needs matching formats.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glGenFramebuffers(1, &_msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);

    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. This texture has a single level, so without a
    // plain filter it would be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Rendering: the frame target is incomplete ({}x{})", size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _hasFrame = false;
}

// Deletes the GL copies of released textures and meshes. An id with no entry was never drawn here
// and is skipped. Needs the context current, so Submit calls it right after MakeCurrent.
void GlBackend::CollectGarbage() {
    for (std::uint64_t id : _deadTextures) {
        auto it = _textures.find(id);
        if (it == _textures.end()) continue;
        glDeleteTextures(1, &it->second.id);
        _textures.erase(it);
    }
    _deadTextures.clear();
    for (std::uint64_t id : _deadMeshes) {
        auto it = _meshes.find(id);
        if (it == _meshes.end()) continue;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        _meshes.erase(it);
    }
    _deadMeshes.clear();
}

GpuMesh& GlBackend::Upload(const Mesh& mesh) {
    GpuMesh& g = _meshes[mesh.Id()];
    if (g.version == mesh.Version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, uv)));
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.version = mesh.Version();
    return g;
}

// Binds a texture to a unit, uploading it first if its version has changed. Wrap, filter and
// mipmap settings are applied in that same step, so changing one of them has no effect until the
// version changes too.
GLuint GlBackend::Bind(const Texture* texture, int unit) {
    // Pixels edited to a size that no longer matches the image read as plain white, not past the
    // end.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() <
            static_cast<std::size_t>(texture->Width()) * texture->Height() * 4)
        texture = _white.get();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GpuTexture& g = _textures[texture->Id()];
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != texture->Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The first row of Pixels lands at v = 0, which is why texture coordinates count from the
        // image's top row.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
        const GLint wrap = texture->wrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        const GLint mag = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
        // Mipmap filters are chosen only when the levels were just generated; using one on a
        // texture without them would leave it incomplete.
        GLint min = mag;
        if (texture->mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
            min = texture->filterLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        g.version = texture->Version();
    }
    return g.id;
}

// Sets blending only; depth writes are up to the caller. Alpha mode at 0.25 alpha turns a channel
// of 1.0 over 0.2 into 0.25 + 0.15 = 0.4. Additive mode adds the colour scaled by its alpha and
// keeps the target's own alpha.
void GlBackend::SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Replaces the contents of the shared buffer and leaves its vertex array bound, so callers can go
// straight to glDrawArrays.
void GlBackend::StreamVertices(const void* data, std::size_t bytes) {
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVbo);
    if (bytes > _streamCapacity) {
        // Growing at least twofold keeps reallocations rare: with 1000 bytes held, a need for 1500
        // gives 2000, and a need for 5000 gives 5000.
        _streamCapacity = std::max(bytes, _streamCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_streamCapacity), nullptr,
                     GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for draws still reading it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_streamCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlBackend::DrawItems(const std::vector<DrawItem>& items, const RenderFrame& f) {
    if (items.empty()) return;
    glUseProgram(_lit.id);
    glUniformMatrix4fv(_lit.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform3fv(_lit.lightDir, 1, glm::value_ptr(f.lightDirection));
    glUniform3fv(_lit.lightColor, 1, glm::value_ptr(f.lightColor));
    glUniform3fv(_lit.ambient, 1, glm::value_ptr(f.ambient));
    glUniform3fv(_lit.cameraPos, 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(_lit.fogColor, 1, glm::value_ptr(glm::vec3(f.clearColor)));
    glUniform1i(_lit.baseMap, 0);
    glUniform1i(_lit.emissionMap, 1);
    for (const DrawItem& item : items) {
        GpuMesh& g = Upload(*item.mesh);
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(_lit.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(_lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform2fv(_lit.mapScale, 1, glm::value_ptr(item.mapScale));
        glUniform4fv(_lit.baseColor, 1, glm::value_ptr(item.baseColor));
        glUniform3fv(_lit.emission, 1, glm::value_ptr(item.emission));
        glUniform1i(_lit.lit, item.lit ? 1 : 0);
        Bind(item.baseMap, 0);
        Bind(item.emissionMap, 1);
        SetBlend(item.blend);
        const SubMesh sm = item.mesh->GetSubMesh(item.subMesh);
        glBindVertexArray(g.vao);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
            BufferOffset(static_cast<std::uintptr_t>(sm.firstIndex) * sizeof(std::uint32_t)));
    }
}

void GlBackend::DrawOutlines(const std::vector<DrawItem>& items, const RenderFrame& f) {
    bool any = false;
    for (const DrawItem& item : items) {
        if (!item.outline) continue;
        if (!any) {
            any = true;
            glUseProgram(_outline.id);
            glUniformMatrix4fv(_outline.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
            glCullFace(GL_FRONT);
        }
        GpuMesh& g = Upload(*item.mesh);
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(_outline.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(_outline.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform1f(_outline.width, item.outlineWidth);
        glUniform4fv(_outline.color, 1, glm::value_ptr(item.outlineColor));
        SetBlend(item.outlineColor.a < 0.999f ? BlendMode::Alpha : BlendMode::Opaque);
        const SubMesh sm = item.mesh->GetSubMesh(item.subMesh);
        glBindVertexArray(g.vao);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
            BufferOffset(static_cast<std::uintptr_t>(sm.firstIndex) * sizeof(std::uint32_t)));
    }
    if (any) glCullFace(GL_BACK);
}

// Blends the shadow patches over the opaque scene, which must already be in the depth buffer so
// that nearer objects hide them.
void GlBackend::DrawShadows(const RenderFrame& f) {
    if (f.shadowVertices.empty()) return;
    StreamVertices(f.shadowVertices.data(), f.shadowVertices.size() * sizeof(DynVertex));
    glUseProgram(_dyn.id);
    glUniformMatrix4fv(_dyn.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform1i(_dyn.tex, 0);
    Bind(f.shadowTexture, 0);
    // Patches test depth but do not write it, so they cannot block each other or anything drawn
    // later.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the patches slightly towards the camera, so they win the depth test
    // against the ground they lie on instead of flickering.
    glPolygonOffset(-1.0f, -4.0f);
    // Overlapping patches darken towards the deepest one instead of stacking up.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.shadowVertices.size()));
    glEnable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

// Uploads the vertices of all batches once, then draws each batch as a range of that buffer.
// Culling is off, so triangles show from both sides.
void GlBackend::DrawDynamic(const RenderFrame& f) {
    if (f.dynBatches.empty() || f.dynVertices.empty()) return;
    StreamVertices(f.dynVertices.data(), f.dynVertices.size() * sizeof(DynVertex));
    glUseProgram(_dyn.id);
    glUniformMatrix4fv(_dyn.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniform1i(_dyn.tex, 0);
    glDisable(GL_CULL_FACE);
    for (const DynBatch& b : f.dynBatches) {
        if (!b.count) continue;
        Bind(b.texture, 0);
        SetBlend(b.blend);
        // Only opaque batches write depth; a blended one would otherwise hide whatever is drawn
        // behind it later.
        glDepthMask(b.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
        if (b.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // The loop leaves these as the last batch set them, so they are put back for the passes that
    // follow.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Expands quads into triangles in pixel space and draws them over the scene in list order, without
// a depth test. EnsureTargets must have run, because _size gives the screen size.
void GlBackend::DrawUi(const RenderFrame& f) {
    const auto& quads = f.ui.Quads();
    if (quads.empty()) return;
    _uiVertices.clear();
    _uiVertices.reserve(quads.size() * 6);
    for (const UiQuad& q : quads) {
        DynVertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {glm::vec3(q.corners[i], 0), q.uv[i], q.color};
        // Two triangles share the diagonal from corner 0 to corner 2, so the corners must be given
        // in order around the quad's edge.
        _uiVertices.insert(_uiVertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
    StreamVertices(_uiVertices.data(), _uiVertices.size() * sizeof(DynVertex));
    glUseProgram(_ui.id);
    glUniform2f(_ui.screen, static_cast<float>(_size.x), static_cast<float>(_size.y));
    glUniform1i(_ui.tex, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Alpha);
    // Runs of quads with the same texture and clip share a draw.
    std::size_t start = 0;
    // Only neighbouring quads are merged, so later quads still cover earlier ones. Unclipped quads
    // with textures A, A, B, A make three draws, not two.
    while (start < quads.size()) {
        const UiQuad& first = quads[start];
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == first.texture &&
               quads[end].clipped == first.clipped &&
               (!first.clipped || quads[end].clipRect == first.clipRect))
            ++end;
        if (first.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The clip rectangle holds its minimum corner in x, y and its maximum in z, w.
            // Rounding outwards keeps partly covered pixels: 10.4 to 20.2 becomes 10 to 21, a
            // width of 11. An inverted rectangle is given zero size, since glScissor rejects
            // negative ones.
            const glm::vec4 r = first.clipRect;
            const GLint x0 = static_cast<GLint>(std::floor(r.x)),
                        y0 = static_cast<GLint>(std::floor(r.y));
            const GLint x1 = static_cast<GLint>(std::ceil(r.z)),
                        y1 = static_cast<GLint>(std::ceil(r.w));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        Bind(first.texture, 0);
        // Each quad takes six vertices, so quads 2 to 4 start at vertex 12 and span 18.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6),
                     static_cast<GLsizei>((end - start) * 6));
        start = end;
    }
    // The scissor also limits clears and framebuffer blits, so leaving it on would crop the copies
    // at the end of Submit.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void GlBackend::Submit(const RenderFrame& f) {
    if (_window->Minimised()) return;
    _window->MakeCurrent();
    CollectGarbage();
    const glm::ivec2 size = DrawableSize();
    EnsureTargets(size);

    glBindFramebuffer(GL_FRAMEBUFFER, _msFbo);
    glViewport(0, 0, size.x, size.y);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    gl_api::ClearDepth(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise in our left-handed world.
    glFrontFace(GL_CW);
    if (_samples > 0) gl_api::EnableMultisample();

    if (f.hasCamera) {
        DrawItems(f.opaque, f);
        DrawShadows(f);
        DrawOutlines(f.opaque, f);
        glDepthMask(GL_FALSE);
        DrawItems(f.transparent, f);
        glDepthMask(GL_TRUE);
        DrawOutlines(f.transparent, f);
        DrawDynamic(f);
    }
    DrawUi(f);
    glDisable(GL_BLEND);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _hasFrame = true;
    _window->Swap();
}

// Returns the last submitted frame as tightly packed RGBA, top row first. Before the first frame
// it returns false and leaves the outputs untouched.
bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!_hasFrame || !_fbo) return false;
    _window->MakeCurrent();
    width = _size.x;
    height = _size.y;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom up; images run top down.
    rgba.resize(flipped.size());
    // Copies rows in reverse: with a height of 3, output row 0 comes from GL row 2 and row 2 from
    // GL row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &flipped[static_cast<std::size_t>(height - 1 - y) * row], row);
    // Blending leaves assorted alpha values in the target; forcing 255 makes the image fully
    // opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace

// Returns null with error set when Init fails; destroying the half-built backend then releases
// whatever it had created.
std::unique_ptr<RenderBackend> CreateGlBackend(const WindowOptions& options, std::string& error) {
    auto backend = std::make_unique<GlBackend>();
    if (!backend->Init(options, error)) return nullptr;
    return backend;
}

}  // namespace engine
