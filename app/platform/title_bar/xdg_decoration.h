#pragma once

namespace tarvol {

// Whether the Wayland compositor offers server-side decorations
// (zxdg_decoration_manager_v1), asked with one round trip on a connection
// of its own: Qt's is not public API. False where there is no compositor to
// ask, or in a build without libwayland-client.
[[nodiscard]] bool CompositorOffersDecorations();

}  // namespace tarvol
