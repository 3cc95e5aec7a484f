#pragma once
// Links of the tile chain, addressed by tile id: set the previous tile or the agent, pause or
// resume the agent. The tile and agent classes live above the framework: the triggers are
// templates so their definitions are needed only where this payload is published.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/event_manager.h"
#include "framework/tile_id.h"
#include "platform/core/ref.h"

class MzNavmeshAgentBase;
class MzPreviousTile;

enum class PreviousTileEventType : std::int32_t {
    SetPreviousTile = 0,
    SetAgent = 1,
    PauseAgent = 2,
    UnPauseAgent = 3
};
constexpr auto MzEnumMembers(PreviousTileEventType) {
    return std::array<std::string_view, 4>{"SetPreviousTile", "SetAgent", "PauseAgent",
                                           "UnPauseAgent"};
}

struct MzPreviousTileEvent {
    ::TileId TileId;
    PreviousTileEventType EventType{};
    engine::Ref<MzNavmeshAgentBase> Agent;
    engine::Ref<MzPreviousTile> PreviousTile;

    template <class TileClass = MzPreviousTile>
    static void SetPreviousTile(::TileId id, TileClass* tile) {
        _e.TileId = id;
        _e.EventType = PreviousTileEventType::SetPreviousTile;
        _e.PreviousTile = tile;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    template <class AgentClass = MzNavmeshAgentBase>
    static void SetAgent(::TileId id, AgentClass* agent) {
        _e.TileId = id;
        _e.Agent = agent;
        _e.EventType = PreviousTileEventType::SetAgent;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    template <class TileClass = MzPreviousTile>
    static void PauseAgent(::TileId id) {
        _e.TileId = id;
        _e.EventType = PreviousTileEventType::PauseAgent;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }
    template <class TileClass = MzPreviousTile>
    static void UnpauseAgent(::TileId id) {
        _e.TileId = id;
        _e.EventType = PreviousTileEventType::UnPauseAgent;
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    // A template, so the referenced classes are needed only where the payload is published.
    template <class Json>
    void TraceFields(Json& fields) const {
        fields["TileId"] = Mazlo::Tools::Events::MzTraceValue(TileId);
        fields["EventType"] = Mazlo::Tools::Events::MzTraceValue(EventType);
        fields["Agent"] = Mazlo::Tools::Events::MzTraceValue(Agent);
        fields["PreviousTile"] = Mazlo::Tools::Events::MzTraceValue(PreviousTile);
    }

  private:
    static MzPreviousTileEvent _e;
};

inline MzPreviousTileEvent MzPreviousTileEvent::_e{};
