#pragma once

namespace tarvol {

// Whether the program is a Wayland client (Qt's wayland platform plugin).
// The one question every room of the platform asks before a branch of
// Wayland's; under X11 and on Windows it costs nothing.
[[nodiscard]] bool OnWayland();

}  // namespace tarvol
