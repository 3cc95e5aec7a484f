#include "platform/nav/navigation_world.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_geometry.h"
#include "platform/nav/nav_mesh_surface.h"

namespace engine {

namespace {

constexpr int kFirstCapacity = 32;
constexpr float kMinCrowdRadius = 1.0f;
// Closer than this to the destination (or than the stopping distance) is there.
constexpr float kArriveDistance = 0.02f;
// A destination this close to the last one is the same: no new request.
constexpr float kSameTarget = 1e-3f;
// A destination that moved less than this is slid along the mesh within the current path
// instead of planning a new one.
constexpr float kSlideTarget = 1.5f;
// How far the crowd's position may drift from the object's before the object counts as moved by
// game code (and the agent is put where the object is).
constexpr float kTeleport = 1e-3f;
// Steps of the crowd are no longer than this: a long frame is walked in pieces.
constexpr float kMaxStep = 0.1f;

glm::vec3 ToGlm(const float* v) {
    return {v[0], v[1], v[2]};
}

bool PathSearching(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

namespace detail {

struct NavAgentSlot {
    NavMeshAgent* agent = nullptr;
    int crowdIndex = -1;
    glm::vec3 target{0.0f};  // the destination on the mesh
    dtPolyRef targetRef = 0;
    bool sent = false;     // the crowd walks towards `target`
    bool arrived = false;  // within the stopping distance: standing until a new destination
    bool planned = false;  // a path to `target` was worked out (the crowd may have dropped it)
    glm::vec3 written{0.0f};
    // The last attempt to join the crowd that failed: for which mesh and where.
    std::uint64_t failedVersion = std::numeric_limits<std::uint64_t>::max();
    glm::vec3 failedAt{0.0f};
    // What the crowd was last told.
    dtCrowdAgentParams params{};
};

}  // namespace detail

using detail::NavAgentSlot;

struct NavigationWorld::Impl {
    std::unique_ptr<NavMesh> mesh;
    std::uint64_t version = 0;  // counts builds and clears
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    float crowdRadius = 0;
    std::vector<std::unique_ptr<NavAgentSlot>> agents;
    std::vector<Ref<NavMeshSurface>> pendingSurfaces;
    Ref<NavMeshSurface> meshSurface;

    ~Impl() { dtFreeCrowd(crowd); }

    // --- the crowd ---

    void DropCrowd() {
        for (auto& s : agents) s->crowdIndex = -1;
        dtFreeCrowd(crowd);
        crowd = nullptr;
        capacity = 0;
    }

    // A crowd on the current mesh with room for every agent and wide enough for the widest.
    bool EnsureCrowd() {
        if (!mesh) return false;
        float widest = kMinCrowdRadius;
        for (auto& s : agents) widest = std::max(widest, s->agent->radius);
        const int needed = static_cast<int>(agents.size());
        if (crowd && needed <= capacity && widest <= crowdRadius) return true;
        // Joined agents join the new crowd where they stand.
        for (auto& s : agents)
            if (s->crowdIndex >= 0)
                s->agent->_nextPosition = ToGlm(crowd->getAgent(s->crowdIndex)->npos);
        DropCrowd();
        int size = kFirstCapacity;
        while (size < needed) size *= 2;
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(size, widest, &mesh->Mesh())) {
            Log::Error("Navigation crowd couldn't be made for {0} agents", size);
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        capacity = size;
        crowdRadius = widest;
        crowd->getEditableFilter(0)->setIncludeFlags(mesh->Filter().getIncludeFlags());
        // Fewer velocity samples than the library's defaults: smooth enough for fighters on an
        // open arena at a fraction of the cost.
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoid);
        return true;
    }

    static dtCrowdAgentParams ParamsOf(const NavAgentSlot& s, float maxSpeed) {
        const NavMeshAgent& a = *s.agent;
        dtCrowdAgentParams p{};
        p.radius = std::max(a.radius, 0.01f);
        p.height = std::max(a.height, 0.01f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = std::max(maxSpeed, 0.0f);
        p.collisionQueryRange = p.radius * 8;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        p.userData = nullptr;
        return p;
    }

    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height &&
               a.maxAcceleration == b.maxAcceleration && a.maxSpeed == b.maxSpeed &&
               a.collisionQueryRange == b.collisionQueryRange &&
               a.pathOptimizationRange == b.pathOptimizationRange &&
               a.separationWeight == b.separationWeight && a.updateFlags == b.updateFlags;
    }

    glm::vec3 PlacementExtents(const NavMeshAgent& a) const {
        const float across = std::max(2 * a.radius, 0.5f);
        return {across, std::max(a.height, 0.5f), across};
    }

    void ReportOff(NavAgentSlot& s, const glm::vec3& at, bool noMesh) {
        if (s.failedVersion == version) return;
        s.failedVersion = version;
        s.failedAt = at;
        if (noMesh)
            Log::Error(
                "Navigation agent on \"{0}\" has no navigation mesh to walk on: it stands still",
                s.agent->GetGameObject().Name);
        else
            Log::Error("Navigation agent on \"{0}\" is not on the navigation mesh: it stands still",
                       s.agent->GetGameObject().Name);
    }

    // Puts the agent into the crowd at the mesh point nearest `at`.
    bool Join(NavAgentSlot& s, const glm::vec3& at) {
        NavMeshAgent& a = *s.agent;
        if (!mesh) {
            ReportOff(s, at, true);
            a._onMesh = false;
            return false;
        }
        glm::vec3 onMesh;
        if (!mesh->Nearest(at, PlacementExtents(a), onMesh) || !EnsureCrowd()) {
            ReportOff(s, at, false);
            a._onMesh = false;
            return false;
        }
        s.params = ParamsOf(s, a.speed);
        s.crowdIndex = crowd->addAgent(&onMesh.x, &s.params);
        if (s.crowdIndex < 0) {
            ReportOff(s, at, false);
            a._onMesh = false;
            return false;
        }
        s.failedVersion = std::numeric_limits<std::uint64_t>::max();
        s.sent = false;
        s.planned = false;
        a._onMesh = true;
        a._nextPosition = onMesh;
        a._velocity = glm::vec3(0.0f);
        s.written = a.GetTransform().Position();
        return true;
    }

    void Leave(NavAgentSlot& s) {
        if (s.crowdIndex >= 0 && crowd) crowd->removeAgent(s.crowdIndex);
        s.crowdIndex = -1;
        s.sent = false;
    }

    // Joins when it is not in the crowd yet and something changed since the last try.
    bool TryJoin(NavAgentSlot& s) {
        if (s.crowdIndex >= 0) return true;
        BuildPending();
        if (s.crowdIndex >= 0) return true;
        // An agent that does not move its object has a place of its own.
        const NavMeshAgent& a = *s.agent;
        const glm::vec3 at = a.updatePosition ? a.GetTransform().Position() : a._nextPosition;
        if (s.failedVersion == version &&
            glm::all(glm::lessThan(glm::abs(at - s.failedAt), glm::vec3(kTeleport))))
            return false;
        if (!Join(s, at)) return false;
        if (s.agent->_hasDestination) Aim(s, s.agent->_destination);
        return true;
    }

    // Snaps a destination onto the mesh and remembers it; the request goes out before the next
    // move. A small move of a destination being walked to slides the path's end instead.
    bool Aim(NavAgentSlot& s, const glm::vec3& wanted) {
        NavMeshAgent& a = *s.agent;
        glm::vec3 target;
        dtPolyRef ref = 0;
        if (!mesh->NearestAnywhere(wanted, target, &ref)) return false;
        a._destination = target;
        a._hasDestination = true;
        if ((s.sent || s.arrived) &&
            glm::all(glm::lessThan(glm::abs(target - s.target), glm::vec3(kSameTarget))))
            return true;
        // Arrived, and the destination moved but is still within reach: it stays where it is.
        if (s.arrived && glm::distance(a._nextPosition, target) <=
                             std::max(a.stoppingDistance, kArriveDistance)) {
            s.target = target;
            s.targetRef = ref;
            return true;
        }
        s.arrived = false;
        if (s.sent && s.crowdIndex >= 0 && glm::distance(target, s.target) < kSlideTarget) {
            dtCrowdAgent* ag = crowd->getEditableAgent(s.crowdIndex);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                ag->corridor.moveTargetPosition(
                    &target.x, const_cast<dtNavMeshQuery*>(&mesh->Query()), &mesh->Filter()) &&
                dtVdist2DSqr(ag->corridor.getTarget(), &target.x) < kSameTarget * kSameTarget) {
                dtVcopy(ag->targetPos, ag->corridor.getTarget());
                ag->targetRef = ag->corridor.getLastPoly();
                s.target = target;
                s.targetRef = ag->targetRef;
                return true;
            }
        }
        s.target = target;
        s.targetRef = ref;
        s.sent = false;
        s.planned = false;
        a._pathPending = true;
        return true;
    }

    // --- surfaces ---

    bool BuildFrom(const NavMeshSettings& settings, const std::string& owner) {
        DropCrowd();
        mesh.reset();
        ++version;
        std::string error;
        mesh =
            NavMesh::Build(NavMeshGeometry::FromStaticColliders(settings.layers), settings, error);
        if (!mesh) {
            Log::Error("Navigation mesh of \"{0}\" couldn't be built: {1}", owner, error);
            return false;
        }
        return true;
    }

    void BuildPending() {
        if (pendingSurfaces.empty()) return;
        auto pending = std::move(pendingSurfaces);
        pendingSurfaces.clear();
        // The surface enabled last wins.
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            if (NavMeshSurface* s = it->Get(); s && s->IsActiveAndEnabled()) {
                meshSurface = Ref<NavMeshSurface>(*s);
                BuildFrom(s->settings, s->GetGameObject().Name);
                return;
            }
    }

    // --- one move ---

    void BeforeMove(NavAgentSlot& s) {
        NavMeshAgent& a = *s.agent;
        if (s.crowdIndex < 0 && !TryJoin(s)) return;
        const dtCrowdAgent* ag = crowd->getAgent(s.crowdIndex);
        // Moved by game code: the agent goes where its object is.
        if (a.updatePosition) {
            const glm::vec3 now = a.GetTransform().Position();
            if (glm::any(glm::greaterThan(glm::abs(now - s.written), glm::vec3(kTeleport)))) {
                Leave(s);
                if (!Join(s, now)) return;
                ag = crowd->getAgent(s.crowdIndex);
            }
        }
        // A stopped agent keeps its destination, but a target in the crowd only until its path
        // is worked out: then it brakes and stands with no path for the crowd to follow and tidy
        // every move, and walks on along a path planned again from where it stands.
        const bool wantTarget = a._hasDestination && !s.arrived;
        const bool keep = wantTarget && (!a.isStopped || !s.planned);
        if (!keep && (s.sent || ag->targetState != DT_CROWDAGENT_TARGET_NONE)) {
            crowd->resetMoveTarget(s.crowdIndex);
            s.sent = false;
            a._pathPending = false;
        }
        if (keep && !s.sent) {
            crowd->requestMoveTarget(s.crowdIndex, s.targetRef, &s.target.x);
            s.sent = true;
            a._pathPending = true;
        }
        // Brake so as to stand still at the stopping distance.
        float maxSpeed = a.isStopped ? 0.0f : a.speed;
        if (s.sent && a._hasPath) {
            const float left =
                std::max(0.0f, a._remainingDistance - std::max(a.stoppingDistance, 0.0f));
            maxSpeed =
                std::min(maxSpeed, std::sqrt(2 * std::max(a.acceleration, 0.0f) * left) + 0.05f);
        }
        dtCrowdAgentParams p = ParamsOf(s, maxSpeed);
        // One that stands (held, or with nowhere to go) has no way to pick nor anyone to keep
        // away from: the crowd's costliest steps are skipped for it, and it looks for neighbours
        // only as far as one could touch it (the collisions that push it aside). The others
        // still see it and step around it.
        if (maxSpeed <= 0 || !wantTarget) {
            p.updateFlags = 0;
            p.collisionQueryRange = p.radius + crowdRadius;
        }
        if (!SameParams(p, s.params)) {
            s.params = p;
            crowd->updateAgentParameters(s.crowdIndex, &s.params);
        }
    }

    static float RemainingOf(const dtCrowdAgent& ag, const glm::vec3& target) {
        glm::vec3 from = ToGlm(ag.npos);
        float d = 0;
        bool end = false;
        for (int i = 0; i < ag.ncorners; ++i) {
            const glm::vec3 c = ToGlm(&ag.cornerVerts[3 * static_cast<std::size_t>(i)]);
            d += glm::distance(from, c);
            from = c;
            end = (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
        }
        // Past the corners the crowd looks ahead to, at least the straight line.
        if (!end) d += glm::distance(from, target);
        return d;
    }

    void AfterMove(NavAgentSlot& s, float dt) {
        NavMeshAgent& a = *s.agent;
        if (s.crowdIndex < 0) {
            a._velocity = glm::vec3(0.0f);
            return;
        }
        const dtCrowdAgent& ag = *crowd->getAgent(s.crowdIndex);
        a._nextPosition = ToGlm(ag.npos);
        a._velocity = ToGlm(ag.vel);
        if (s.sent) {
            a._pathPending = PathSearching(ag.targetState);
            if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
                a._hasPath = true;
                s.planned = true;
                a._remainingDistance = RemainingOf(ag, s.target);
                if (a._remainingDistance <= std::max(a.stoppingDistance, kArriveDistance)) {
                    s.arrived = true;
                    crowd->resetMoveTarget(s.crowdIndex);
                    s.sent = false;
                }
            } else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a._hasPath = false;
                a._pathPending = false;
                a._remainingDistance = 0;
            }
        } else if (a._hasDestination) {
            a._remainingDistance = glm::distance(a._nextPosition, s.target);
        }
        Transform& t = a.GetTransform();
        if (a.updatePosition) {
            t.SetPosition(a._nextPosition);
            s.written = a._nextPosition;
        }
        if (a.updateRotation && dt > 0) {
            const glm::vec2 flat(a._velocity.x, a._velocity.z);
            if (glm::dot(flat, flat) > 1e-4f) {
                const float want = std::atan2(flat.x, flat.y);
                const glm::vec3 f = t.Forward();
                const float have = std::atan2(f.x, f.z);
                float turn = std::remainder(want - have, 2 * glm::pi<float>());
                const float most = glm::radians(std::max(a.angularSpeed, 0.0f)) * dt;
                turn = std::clamp(turn, -most, most);
                t.SetRotation(glm::angleAxis(have + turn, glm::vec3(0, 1, 0)));
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------

NavigationWorld::NavigationWorld() : _impl(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() {
    for (auto& s : _impl->agents) s->agent->_slot = nullptr;
}

bool NavigationWorld::Build(const NavMeshSettings& settings) {
    _impl->meshSurface = {};
    return _impl->BuildFrom(settings, "the loaded scenes");
}

void NavigationWorld::Clear() {
    _impl->DropCrowd();
    _impl->mesh.reset();
    _impl->meshSurface = {};
    ++_impl->version;
}

bool NavigationWorld::HasMesh() const {
    return _impl->mesh != nullptr;
}

int NavigationWorld::PolygonCount() const {
    return _impl->mesh ? _impl->mesh->PolygonCount() : 0;
}

std::size_t NavigationWorld::AgentCount() const {
    return _impl->agents.size();
}

bool NavigationWorld::SamplePosition(const glm::vec3& position, float maxDistance,
                                     glm::vec3& hit) const {
    _impl->BuildPending();
    if (!_impl->mesh || !(maxDistance >= 0)) return false;
    glm::vec3 found;
    if (!_impl->mesh->Nearest(position, glm::vec3(maxDistance), found)) return false;
    if (glm::distance(found, position) > maxDistance) return false;
    hit = found;
    return true;
}

bool NavigationWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                    std::vector<glm::vec3>& corners) const {
    _impl->BuildPending();
    corners.clear();
    return _impl->mesh && _impl->mesh->CalculatePath(from, to, corners);
}

void NavigationWorld::OnAfterUpdate() {
    Update(Time::DeltaTime());
}

void NavigationWorld::OnSceneLoaded(Scene&) {
    _impl->BuildPending();
}

void NavigationWorld::Update(float dt) {
    Impl& w = *_impl;
    w.BuildPending();
    if (w.agents.empty()) return;
    if (w.mesh) w.EnsureCrowd();
    // Agents may leave the crowd (and the list) while one moves: walk a snapshot by index.
    for (std::size_t i = 0; i < w.agents.size(); ++i) w.BeforeMove(*w.agents[i]);
    if (w.crowd && dt > 0) {
        float left = dt;
        while (left > 0) {
            const float step = std::min(left, kMaxStep);
            w.crowd->update(step, nullptr);
            left -= step;
        }
    }
    for (std::size_t i = 0; i < w.agents.size(); ++i) w.AfterMove(*w.agents[i], dt);
}

// --- agents ---

void NavigationWorld::AddAgent(NavMeshAgent& agent) {
    if (agent._slot) return;
    auto slot = std::make_unique<NavAgentSlot>();
    slot->agent = &agent;
    agent._slot = slot.get();
    agent._onMesh = false;
    agent._velocity = glm::vec3(0.0f);
    agent._nextPosition = agent.GetTransform().Position();
    _impl->agents.push_back(std::move(slot));
}

void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
    NavAgentSlot* s = agent._slot;
    if (!s) return;
    _impl->Leave(*s);
    agent._slot = nullptr;
    agent._onMesh = false;
    agent._velocity = glm::vec3(0.0f);
    agent._pathPending = false;
    std::erase_if(_impl->agents, [s](auto& p) { return p.get() == s; });
}

bool NavigationWorld::SetAgentDestination(NavMeshAgent& agent, const glm::vec3& target) {
    NavAgentSlot* s = agent._slot;
    if (!s || !_impl->TryJoin(*s)) {
        // Kept for when the agent gets onto a mesh.
        agent._destination = target;
        agent._hasDestination = true;
        return false;
    }
    return _impl->Aim(*s, target);
}

void NavigationWorld::ResetAgentPath(NavMeshAgent& agent) {
    NavAgentSlot* s = agent._slot;
    if (!s) return;
    if (s->crowdIndex >= 0) _impl->crowd->resetMoveTarget(s->crowdIndex);
    s->sent = false;
    s->arrived = false;
    s->planned = false;
}

bool NavigationWorld::WarpAgent(NavMeshAgent& agent, const glm::vec3& position) {
    NavAgentSlot* s = agent._slot;
    if (!s) return false;
    _impl->BuildPending();
    _impl->Leave(*s);
    if (!_impl->Join(*s, position)) return false;
    if (agent.updatePosition) {
        agent.GetTransform().SetPosition(agent._nextPosition);
        s->written = agent._nextPosition;
    }
    if (agent._hasDestination) _impl->Aim(*s, agent._destination);
    return true;
}

// --- surfaces ---

void NavigationWorld::SurfaceEnabled(NavMeshSurface& surface) {
    _impl->pendingSurfaces.emplace_back(surface);
}

void NavigationWorld::SurfaceDisabled(NavMeshSurface& surface) {
    std::erase_if(_impl->pendingSurfaces, [&](auto& r) { return r.Identity() == &surface; });
    if (_impl->meshSurface.Identity() == &surface) Clear();
}

bool NavigationWorld::BuildFor(NavMeshSurface& surface) {
    std::erase_if(_impl->pendingSurfaces, [&](auto& r) { return r.Identity() == &surface; });
    _impl->meshSurface = Ref<NavMeshSurface>(surface);
    return _impl->BuildFrom(surface.settings, surface.GetGameObject().Name);
}

}  // namespace engine
