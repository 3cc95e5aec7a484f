#include "platform/nav/nav_mesh.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The one polygon flag in use: Build sets it on walkable polygons and the filter asks for it, so
// queries pass over a polygon whose flags are 0.
constexpr unsigned short kWalkFlag = 1;
// Size of the search's node pool. A search that uses it up yields the best partial path instead of
// failing.
constexpr int kQueryNodes = 2048;
// Limits both the polygons and the corners of one path. A longer route is cut short at its far
// end, not refused.
constexpr int kMaxPathPolys = 256;
// Six is also the most Detour accepts per polygon.
constexpr int kVertsPerPoly = 6;
// Beyond this many columns a build would take seconds and much memory: a cell size far too fine
// for the level.
constexpr long long kMaxColumns = 4096LL * 4096LL;

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

// The query goes first because it points into the mesh. Both calls accept null, so a NavMesh left
// half made by a failing Build is destroyed the same way.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& s,
                                        std::string& error) {
    if (geometry.Empty()) {
        error = "there are no static colliders on its layers";
        return nullptr;
    }
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
        !(s.agentClimb >= 0)) {
        error =
            "its cell sizes and agent height must be positive, its radius and climb not negative";
        return nullptr;
    }
    const float* verts = geometry.vertices.data();
    const int nverts = geometry.VertexCount();
    const int* tris = geometry.triangles.data();
    const int ntris = geometry.TriangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 90.0f);
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxColumns) {
        error = "its cell size is too fine for the level's extent";
        return nullptr;
    }

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "the voxel grid could not be made";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "the colliders could not be voxelised";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "the walkable spans could not be gathered";
        return nullptr;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable area could not be split into regions";
        return nullptr;
    }
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "the outlines of the walkable regions could not be traced";
        return nullptr;
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "the walkable polygons could not be made";
        return nullptr;
    }
    DetailMesh dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        error = "the surface heights could not be sampled";
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        error = "nothing on its layers is walkable for its agent";
        return nullptr;
    }
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    // A walkable span's top lies one cell above the surface that made it when the surface lies on
    // a cell boundary (a floor at a round height): down by one cell, agents stand on the floor.
    pmesh->bmin[1] -= cfg.ch;
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not take its polygons";
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_mesh = dtAllocNavMesh();
    if (!mesh->_mesh || dtStatusFailed(mesh->_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not take its polygons";
        return nullptr;
    }
    mesh->_query = dtAllocNavMeshQuery();
    if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_mesh, kQueryNodes))) {
        error = "Detour could not make its query";
        return nullptr;
    }
    mesh->_filter.setIncludeFlags(kWalkFlag);
    mesh->_filter.setExcludeFlags(0);
    mesh->_settings = s;
    mesh->_polygons = pmesh->npolys;
    mesh->_min = {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
    mesh->_max = {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]};
    return mesh;
}

bool NavMesh::Nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& out,
                      dtPolyRef* ref) const {
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(_query->findNearestPoly(&p.x, &halfExtents.x, &_filter, &found, nearest)) ||
        !found)
        return false;
    out = {nearest[0], nearest[1], nearest[2]};
    if (ref) *ref = found;
    return true;
}

bool NavMesh::NearestAnywhere(const glm::vec3& p, glm::vec3& out, dtPolyRef* ref) const {
    const float h = _settings.agentHeight;
    if (Nearest(p, {h, h, h}, out, ref)) return true;
    // The whole mesh seen from `p`: as far as its farthest corner in each axis.
    const glm::vec3 reach = glm::max(glm::abs(p - _min), glm::abs(p - _max)) + glm::vec3(h);
    return Nearest(p, reach, out, ref);
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                            std::vector<glm::vec3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!NearestAnywhere(from, start, &startRef) || !NearestAnywhere(to, end, &endRef))
        return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(_query->findPath(startRef, endRef, &start.x, &end.x, &_filter, polys,
                                        &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return false;
    glm::vec3 last = end;
    if (polys[npolys - 1] != endRef)
        _query->closestPointOnPoly(polys[npolys - 1], &end.x, &last.x, nullptr);
    float points[kMaxPathPolys * 3];
    int npoints = 0;
    if (dtStatusFailed(_query->findStraightPath(&start.x, &last.x, polys, npolys, points, nullptr,
                                                nullptr, &npoints, kMaxPathPolys)))
        return false;
    corners.reserve(static_cast<std::size_t>(npoints));
    for (std::size_t i = 0; i < static_cast<std::size_t>(npoints); ++i)
        corners.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    return !corners.empty();
}

}  // namespace engine
