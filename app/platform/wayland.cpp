#include "app/platform/wayland.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "app/widgets/own_title_bar.h"

#ifdef TARVOL_WAYLAND_CLIENT
#include <cstring>

#include <wayland-client.h>
#endif
#ifdef TARVOL_QT_NATIVE_WAYLAND
#include <qpa/qplatformnativeinterface.h>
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

#ifdef TARVOL_QT_NATIVE_WAYLAND
// xdg_toplevel's request number of show_window_menu (xdg-shell, version 1).
constexpr std::uint32_t kShowWindowMenu = 4;
#endif

}  // namespace

bool OnWayland() {
  static const bool wayland = QGuiApplication::platformName().startsWith("wayland");
  return wayland;
}

bool CompositorDrawsTitleBars() {
  static const bool draws = OnWayland() && AskCompositorForDecorations();
  return draws;
}

void EndNowOnWayland(int status) {
  if (!OnWayland()) return;
  std::fflush(nullptr);
  std::_Exit(status);
}

void UseOwnTitleBarOnWayland(QWidget& window) {
  if (!OnWayland() || CompositorDrawsTitleBars()) return;
  AddOwnTitleBar(window);
}

}  // namespace tarvol

namespace tarvol {

void ShowWindowMenu(QWidget& window, QPoint position) {
#ifdef TARVOL_QT_NATIVE_WAYLAND
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!OnWayland() || native == nullptr || window.windowHandle() == nullptr) return;
  auto* toplevel = static_cast<wl_proxy*>(native->nativeResourceForWindow("xdg_toplevel", window.windowHandle()));
  auto* seat = static_cast<wl_proxy*>(native->nativeResourceForIntegration("wl_seat"));
  // The serial of the last input event, the press that asks for the menu.
  const auto serial =
      static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));
  if (toplevel == nullptr || seat == nullptr) return;
  wl_proxy_marshal(toplevel, kShowWindowMenu, seat, serial, position.x(), position.y());
#else
  (void)window;
  (void)position;
#endif
}

}  // namespace tarvol
