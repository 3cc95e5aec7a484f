#pragma once
// The catalogue of every payload that passes the event bus. Each payload type is a small value
// record with one shared static instance: its static trigger operations write the fields they name
// into it and publish it, so fields a trigger does not name keep the previous trigger's values.

#include "framework/event_manager.h"
#include "framework/game_event.h"

// Framework and game flow
#include "framework/events/game_events.h"
#include "framework/events/global_time_manager_event.h"
#include "framework/events/level_state_event.h"
#include "framework/events/loading_event.h"
#include "framework/events/points_event.h"
#include "framework/events/spawnable_object_event.h"
#include "framework/events/ui_button_event.h"

// User interface, profile and tutorial
#include "framework/events/gender_selection_event.h"
#include "framework/events/hit_text_event.h"
#include "framework/events/tutorial_event.h"
#include "framework/events/user_data_event.h"

// Gameplay toolkit
#include "framework/events/bezier_curve_event.h"
#include "framework/events/click_to_hold_event.h"
#include "framework/events/click_to_select_event.h"
#include "framework/events/collider_handler_event.h"
#include "framework/events/rigid_body_event.h"

// Merge-and-fight mode
#include "framework/events/merger_buttons_handler_event.h"
#include "framework/events/merger_spawn_points_event.h"
#include "framework/events/merger_specific_events.h"
#include "framework/events/previous_tile_event.h"
#include "framework/events/tiles_base_event.h"

// Football tic-tac-toe mode
#include "framework/events/tic_tac_toe_ball_event.h"
#include "framework/events/tic_tac_toe_kick_trigger_event.h"
#include "framework/events/tic_tac_toe_line_manager_event.h"
#include "framework/events/tic_tac_toe_mat_switcher_event.h"
#include "framework/events/tic_tac_toe_match_manager_event.h"
#include "framework/events/tic_tac_toe_opponent_event.h"
#include "framework/events/tic_tac_toe_player_event.h"
#include "framework/events/tic_tac_toe_tile_selection_event.h"
