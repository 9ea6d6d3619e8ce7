#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"

namespace tarvol {

// Names for the combinations of flags and running timer; never stored.
enum class Phase {
  Idle,
  PlacingFleet,
  Aiming,
  PlayerShell,
  PlayerSinking,
  ComputerShell,
  ComputerSinking,
};

[[nodiscard]] std::string_view PhaseName(Phase phase);

// The phase that the flags and timers describe, or nothing when they match
// none (a broken state).
[[nodiscard]] std::optional<Phase> PhaseOf(const GameState& g, bool t1Enabled, bool t2Enabled);

// Every rule that a handler must leave true, checked after any event by the
// tests and the fuzzer. Returns one line per broken rule; empty when sound.
[[nodiscard]] std::vector<std::string> CheckInvariants(const GameState& g, bool t1Enabled, bool t2Enabled);

}  // namespace tarvol
