/*
 * Builds meshes by placing vertices with normals and uvs, usually on a grid of rows and columns,
 * and joining neighbours into triangles by index arithmetic. Surfaces that wrap around repeat
 * their first column at the end, since one vertex cannot carry both u = 0 and u = 1. Each
 * generator returns through Finish, which names the mesh and turns its triangles to match the
 * normals. Get builds one shared set on its first call, while the Make functions return a new mesh
 * each time.
 */
#include "platform/render/primitives.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float kPi = glm::pi<float>();

void Tri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// The corners must go round the outline, in either direction; the split runs along the diagonal
// from a to c.
void Quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(m, a, b, c);
    Tri(m, a, c, d);
}

// Front faces are the ones whose corners run clockwise seen from outside (left-handed space).
// The generators care only about which triangles they make; this pass turns every triangle so its
// face normal agrees with its vertex normals.
void Orient(Mesh& m) {
    // Comparing i + 2 with the size, rather than i with size - 2, keeps an empty list from
    // wrapping the unsigned value.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        // For the front of a unit cube, b - a is (1,0,0) and c - a is (1,1,0), so the cross
        // product is (0,0,1). The normals add up to (0,0,-3), the dot product is -3, and the
        // triangle is turned. Zero-area triangles give 0 and stay as they are.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    m.MarkDirty();
}

MeshPtr Finish(MeshPtr m, const char* name) {
    m->Name = name;
    Orient(*m);
    return m;
}

// Returns the index of the new vertex, so callers can join it to others without counting.
std::uint32_t Vtx(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A disc cap at height y facing `up`.
void Cap(Mesh& m, float radius, float y, float up, int segments) {
    const glm::vec3 n(0, up, 0);
    const std::uint32_t centre = Vtx(m, {0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    // The rim has its own vertices because its normals point along the axis, unlike those of the
    // side wall. Its last vertex repeats the first, so the loop below needs no wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float x = std::cos(a), z = std::sin(a);
        Vtx(m, {x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f - 0.5f * z});
    }
    for (int i = 0; i < segments; ++i)
        Tri(m, centre, first + static_cast<std::uint32_t>(i),
            first + static_cast<std::uint32_t>(i + 1));
}

}  // namespace

MeshPtr Primitives::MakeBox(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // For each face: normal, and two in-plane axes u (right) and v (up) as seen facing it.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}},   // front (towards a camera looking +Z)
        {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}},   // back
        {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},    // right
        {{{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},  // left
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},    // top
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}},  // bottom
    }};
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // Multiplying by h picks the half size along each axis. For size (2,4,6) the right face
        // gets centre (1,0,0), du (0,0,3) and dv (0,2,0), so its corners run from (1,-2,-3) to
        // (1,2,3).
        const glm::vec3 c = n * h;
        const glm::vec3 du = u * h, dv = v * h;
        // Faces share no vertices, since each corner needs a different normal per face: 24
        // vertices and 36 indices in all.
        const std::uint32_t base = static_cast<std::uint32_t>(m->vertices.size());
        Vtx(*m, c - du - dv, n, {0, 1});
        Vtx(*m, c + du - dv, n, {1, 1});
        Vtx(*m, c + du + dv, n, {1, 0});
        Vtx(*m, c - du + dv, n, {0, 0});
        Quad(*m, base, base + 1, base + 2, base + 3);
    }
    return Finish(m, "Cube");
}

// Rows run from the top pole to the bottom one, columns around Y. Both counts are divisors and
// must be above zero.
MeshPtr Primitives::MakeSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * kPi;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * 2 * kPi;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            Vtx(*m, n * radius, n, {u, v});
        }
    }
    // Vertices per row, one more than the segments because of the repeated seam column.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            // On the first row a and a + 1 both lie on the pole, so this triangle would have no
            // area; the next line skips its counterpart at the bottom pole. With 32 segments and
            // 20 rings that leaves 1216 triangles.
            if (r > 0) Tri(*m, a, a + 1, a + row + 1);
            if (r < rings - 1) Tri(*m, a, a + row + 1, a + row);
        }
    return Finish(m, "Sphere");
}

MeshPtr Primitives::MakePlane(const glm::vec2& size, int divisions) {
    auto m = std::make_shared<Mesh>();
    // Ten divisions give rows of 11 vertices: 121 vertices for 100 quads. The divisions must be
    // above zero, as the uvs divide by them.
    const auto row = static_cast<std::uint32_t>(divisions + 1);
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(divisions);
            const float v = static_cast<float>(j) / static_cast<float>(divisions);
            // v = 0 (the image's top row) at the far (+Z) edge.
            Vtx(*m, {(u - 0.5f) * size.x, 0, (0.5f - v) * size.y}, {0, 1, 0}, {u, v});
        }
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            const std::uint32_t a =
                static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            Quad(*m, a, a + 1, a + row + 1, a + row);
        }
    return Finish(m, "Plane");
}

MeshPtr Primitives::MakeCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * 2 * kPi;
        const glm::vec3 n(std::cos(a), 0, std::sin(a));
        // Top and bottom vertices alternate, so column i starts at index 2 * i and the next column
        // is two further on.
        Vtx(*m, n * radius + glm::vec3(0, h, 0), n, {u, 0});
        Vtx(*m, n * radius - glm::vec3(0, h, 0), n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(i * 2);
        Quad(*m, a, a + 2, a + 3, a + 1);
    }
    Cap(*m, radius, h, 1, segments);
    Cap(*m, radius, -h, -1, segments);
    return Finish(m, "Cylinder");
}

MeshPtr Primitives::MakeCapsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, which leaves a sphere of the given radius.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    // Rings from the top pole to the bottom pole; the upper hemisphere is lifted by `straight`
    // and the lower one dropped by it, with the seam ring doubled to make the straight part.
    const int half = std::max(2, rings / 2);
    // With 16 rings, half is 8 and there are 18 rows, 9 per hemisphere. Rows 8 and 9 share the
    // same angle but differ in offset, so the band between them is the straight wall.
    std::vector<std::pair<float, float>> rows;  // (phi, y offset)
    for (int r = 0; r <= half; ++r) rows.push_back({kPi * 0.5f * r / half, straight});
    for (int r = 0; r <= half; ++r) rows.push_back({kPi * 0.5f + kPi * 0.5f * r / half, -straight});
    const float total = height;
    for (const auto& [phi, dy] : rows)
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * 2 * kPi;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            const glm::vec3 p = n * radius + glm::vec3(0, dy, 0);
            // v follows the height rather than the angle, so the texture is not squeezed on the
            // straight part: for height 2, y = 1 gives 0 and y = -1 gives 1.
            Vtx(*m, p, n, {u, 0.5f - p.y / total});
        }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    const int rowCount = static_cast<int>(rows.size());
    for (int r = 0; r + 1 < rowCount; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            // The first and last rows are poles, so the triangle that would collapse there is left
            // out, as in MakeSphere.
            if (r > 0) Tri(*m, a, a + 1, a + row + 1);
            if (r + 1 < rowCount - 1) Tri(*m, a, a + row + 1, a + row);
        }
    return Finish(m, "Capsule");
}

MeshPtr Primitives::MakeTorus(float majorRadius, float minorRadius, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * 2 * kPi;
        // Direction from the centre to the middle of the tube; the inner loop circles that point
        // in the plane of dir and Y.
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(sides);
            const float b = v * 2 * kPi;
            const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            Vtx(*m, dir * majorRadius + n * minorRadius, n, {u, v});
        }
    }
    // Here a row is one circle of the tube, so adding row steps around the ring and adding 1 steps
    // around the tube.
    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const std::uint32_t a =
                static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            Quad(*m, a, a + row, a + row + 1, a + 1);
        }
    return Finish(m, "Torus");
}

MeshPtr Primitives::MakeRing(float innerRadius, float outerRadius, int segments) {
    auto m = std::make_shared<Mesh>();
    const glm::vec3 up(0, 1, 0);
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = u * 2 * kPi;
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        // All normals point up, so Orient makes the ring face +Y only; v runs from the outer edge
        // to the inner one.
        Vtx(*m, dir * outerRadius, up, {u, 0});
        Vtx(*m, dir * innerRadius, up, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(i * 2);
        Quad(*m, a, a + 2, a + 3, a + 1);
    }
    return Finish(m, "Ring");
}

const MeshPtr& Primitives::Get(PrimitiveType type) {
    // The entries must stay in the order of PrimitiveType, whose value is the index. Callers share
    // these meshes, so changing one changes it for all of them.
    static const std::array<MeshPtr, 8> meshes = {
        MakeBox(glm::vec3(1)),
        MakeSphere(0.5f, 32, 20),
        MakePlane({10, 10}, 10),
        [] {
            // A box of zero depth puts its front face at z = 0. MakeBox lists that face first, so
            // the first 6 indices and 4 vertices are exactly that face.
            auto q = MakeBox(glm::vec3(1, 1, 0));
            // Keep only the face towards -Z.
            q->indices.resize(6);
            q->vertices.resize(4);
            q->Name = "Quad";
            q->MarkDirty();
            return q;
        }(),
        MakeCylinder(0.5f, 2.0f, 32),
        MakeCapsule(0.5f, 2.0f, 32, 16),
        MakeTorus(0.35f, 0.08f, 40, 14),
        MakeRing(0.3f, 0.4f, 48),
    };
    return meshes[static_cast<std::size_t>(type)];
}

const char* Primitives::Name(PrimitiveType type) {
    // Same order as PrimitiveType, like the table in Get.
    static const char* names[] = {"Cube",     "Sphere",  "Plane", "Quad",
                                  "Cylinder", "Capsule", "Torus", "Ring"};
    return names[static_cast<int>(type)];
}

}  // namespace engine
