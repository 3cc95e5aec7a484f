/*
 * Publishes an ordered list of transforms: AssignLineSeq moves the list into one shared payload
 * and passes that to the event manager.
 */
#pragma once
// The three tiles of the winning line, in order.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/event_manager.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

enum class TicTacToeLineManagerEvents : std::int32_t { AssignLineSeq = 0 };
constexpr auto MzEnumMembers(TicTacToeLineManagerEvents) {
    return std::array<std::string_view, 1>{"AssignLineSeq"};
}

struct TicTacToeLineManagerEvent {
    TicTacToeLineManagerEvents Event{};
    // Keeps its entries after the event until the next call. The length is not checked here, and
    // an empty list is passed on as well.
    std::vector<engine::Ref<engine::Transform>> lineSeq;

    static void AssignLineSeq(std::vector<engine::Ref<engine::Transform>> seq) {
        _e.Event = TicTacToeLineManagerEvents::AssignLineSeq;
        // Replaces the earlier list instead of appending: two calls with 3 transforms each leave
        // 3, not 6.
        _e.lineSeq = std::move(seq);
        Mazlo::Tools::Events::MzEventManager::TriggerEvent(_e);
    }

    void TraceFields(Mazlo::Tools::Events::MzTraceJson& fields) const {
        fields["Event"] = Mazlo::Tools::Events::MzTraceValue(Event);
        fields["lineSeq"] = Mazlo::Tools::Events::MzTraceValue(lineSeq);
    }

  private:
    static TicTacToeLineManagerEvent _e;
};

inline TicTacToeLineManagerEvent TicTacToeLineManagerEvent::_e{};
