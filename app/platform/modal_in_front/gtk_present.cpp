#include "app/platform/modal_in_front/gtk_present.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "app/platform/window_system.h"

#if defined(TARVOL_WAYLAND_CLIENT) && defined(TARVOL_QT_NATIVE_WAYLAND)
#include <cstring>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>
#endif

namespace tarvol {

#if defined(TARVOL_WAYLAND_CLIENT) && defined(TARVOL_QT_NATIVE_WAYLAND)
namespace {

// GNOME's gtk_shell1 and gtk_surface1 (version 4), as far as they are used:
// the protocol is not among the ones libwayland ships. Only the types of new
// objects matter to libwayland.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
extern const wl_interface kGtkSurface;
const wl_interface* kGtkSurfaceTypes[] = {&kGtkSurface, nullptr};
const wl_message kGtkShellRequests[] = {{"get_gtk_surface", "no", kGtkSurfaceTypes},
                                        {"set_startup_id", "?s", kNoTypes},
                                        {"system_bell", "?o", kNoTypes},
                                        {"notify_launch", "3s", kNoTypes}};
const wl_message kGtkShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kGtkShell = {"gtk_shell1", 4, 4, kGtkShellRequests, 1, kGtkShellEvents};
const wl_message kGtkSurfaceRequests[] = {{"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
                                          {"set_modal", "", nullptr},
                                          {"unset_modal", "", nullptr},
                                          {"present", "u", kNoTypes},
                                          {"request_focus", "3?s", kNoTypes},
                                          {"release", "4", nullptr}};
const wl_message kGtkSurfaceEvents[] = {{"configure", "a", kNoTypes}, {"configure_edges", "2a", kNoTypes}};
const wl_interface kGtkSurface = {"gtk_surface1", 4, 6, kGtkSurfaceRequests, 2, kGtkSurfaceEvents};

constexpr std::uint32_t kGetGtkSurface = 0;
constexpr std::uint32_t kPresent = 3;
constexpr std::uint32_t kRelease = 5;

// gtk_shell1, bound once on Qt's own connection (a gtk_surface1 belongs to
// the connection of its wl_surface), in an event queue of its own so that
// Qt's queue never sees it.
wl_proxy* GtkShell(wl_display* display) {
  static wl_proxy* const shell = [display]() -> wl_proxy* {
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    struct Found {
      wl_registry* registry;
      wl_proxy* shell;
    } found{registry, nullptr};
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
          auto* f = static_cast<Found*>(data);
          if (std::strcmp(interface, kGtkShell.name) == 0 && version >= 4 && f->shell == nullptr) {
            f->shell = static_cast<wl_proxy*>(wl_registry_bind(r, name, &kGtkShell, 4));
          }
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, &found);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    return found.shell;
  }();
  return shell;
}

}  // namespace

bool PresentOnGnome(QWidget& window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (!OnWayland() || native == nullptr || window.windowHandle() == nullptr) return false;
  auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  auto* surface = static_cast<wl_proxy*>(native->nativeResourceForWindow("surface", window.windowHandle()));
  if (display == nullptr || surface == nullptr) return false;
  wl_proxy* shell = GtkShell(display);
  if (shell == nullptr) return false;
  // Made, used and let go at once: a wl_surface takes one at a time, and
  // Qt makes a new wl_surface each time the window is shown.
  wl_proxy* gtkSurface = wl_proxy_marshal_constructor(shell, kGetGtkSurface, &kGtkSurface, nullptr, surface);
  if (gtkSurface == nullptr) return false;
  // No time: mutter takes it as now, later than the click that focused the
  // other window.
  wl_proxy_marshal(gtkSurface, kPresent, 0U);
  wl_proxy_marshal(gtkSurface, kRelease);
  wl_proxy_destroy(gtkSurface);
  return wl_display_flush(display) >= 0;
}
#else
bool PresentOnGnome(QWidget&) { return false; }
#endif

}  // namespace tarvol
