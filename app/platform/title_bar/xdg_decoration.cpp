/*
 * Connects to the compositor, looks through its announced globals for the decoration manager and
 * disconnects again.
 */
#include "app/platform/title_bar/xdg_decoration.h"

#ifdef TARVOL_WAYLAND_CLIENT
#include <cstdint>
#include <cstring>

#include <wayland-client.h>
#endif

namespace tarvol {

bool CompositorOffersDecorations() {
#ifdef TARVOL_WAYLAND_CLIENT
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  static const wl_registry_listener listener = {
      [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  // The globals arrive before the round trip's answer, so a flag still false here means not
  // offered; a failed trip counts as no.
  if (wl_display_roundtrip(display) < 0) offered = false;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
#else
  return false;
#endif
}

}  // namespace tarvol
