/*
 * Sends the window menu request by hand on the toplevel, seat and input serial that Qt's platform
 * interface hands out.
 */
#include "app/platform/title_bar/xdg_window_menu.h"

#include <QPoint>
#include <QWidget>

#ifdef TARVOL_QT_NATIVE_WAYLAND
#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "app/platform/window_system.h"
#endif

namespace tarvol {

#ifdef TARVOL_QT_NATIVE_WAYLAND
namespace {

// xdg_toplevel's request number of show_window_menu (xdg-shell, version 1).
constexpr std::uint32_t kShowWindowMenu = 4;

}  // namespace

void ShowWindowMenu(QWidget& window, QPoint position) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  // A widget has no window handle until its native window is made, and the lookups below need one.
  if (!OnWayland() || native == nullptr || window.windowHandle() == nullptr) return;
  auto* toplevel = static_cast<wl_proxy*>(native->nativeResourceForWindow("xdg_toplevel", window.windowHandle()));
  auto* seat = static_cast<wl_proxy*>(native->nativeResourceForIntegration("wl_seat"));
  // The serial of the last input event, the press that asks for the menu.
  const auto serial =
      static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));
  if (toplevel == nullptr || seat == nullptr) return;
  // The arguments are variadic, so their order and 32-bit types must fit the request: seat,
  // serial, x, y. Nothing here flushes; the request leaves with the connection's next flush.
  wl_proxy_marshal(toplevel, kShowWindowMenu, seat, serial, position.x(), position.y());
}

#else

void ShowWindowMenu(QWidget&, QPoint) {}

#endif

}  // namespace tarvol
