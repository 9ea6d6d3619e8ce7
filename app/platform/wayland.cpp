#include "app/platform/wayland.h"

#include <QGuiApplication>

#include "app/widgets/own_title_bar.h"

#ifdef TARVOL_WAYLAND_CLIENT
#include <cstring>

#include <wayland-client.h>
#endif

namespace tarvol {
namespace {

// One round trip on a connection of our own: Qt's is not public.
bool AskCompositorForDecorations() {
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
  if (wl_display_roundtrip(display) < 0) offered = false;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
#else
  return false;
#endif
}

}  // namespace

bool OnWayland() {
  static const bool wayland = QGuiApplication::platformName().startsWith("wayland");
  return wayland;
}

bool CompositorDrawsTitleBars() {
  static const bool draws = OnWayland() && AskCompositorForDecorations();
  return draws;
}

void UseOwnTitleBarOnWayland(QWidget& window) {
  if (!OnWayland() || CompositorDrawsTitleBars()) return;
  AddOwnTitleBar(window);
}

}  // namespace tarvol
