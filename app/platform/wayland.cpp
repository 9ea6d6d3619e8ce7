/*
 * Finds out once whether the program runs on Wayland and who draws the title bars, and on that
 * basis adds a bar, asks for menus, brings windows forward or ends the process. Questions about
 * globals and the taskbar protocol use connections opened here, while requests about one of Qt's
 * windows go through Qt's own objects. TaskbarActivation keeps its connection and a list of
 * toplevels, which libwayland's callbacks fill during round trips and Activate then searches. The
 * QGuiApplication must exist before the first call, since the platform answer is kept for good.
 */
#include "app/platform/wayland.h"

#include <QGuiApplication>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
  // With a null name libwayland takes the display from the environment.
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
  // The registry's globals come before the answer to this trip, so one trip sees the whole list.
  // After an error the list may be cut short, and the result is dropped.
  if (wl_display_roundtrip(display) < 0) offered = false;
  // Disconnecting does not free the proxies, so the registry goes first, while its display still
  // exists.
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

// Compares the start of the name only, so "wayland-egl" counts as well as "wayland".
bool OnWayland() {
  static const bool wayland = QGuiApplication::platformName().startsWith("wayland");
  return wayland;
}

bool CompositorDrawsTitleBars() {
  // The platform is tested first, so elsewhere no connection is tried.
  static const bool draws = OnWayland() && AskCompositorForDecorations();
  return draws;
}

// Ends the process without running destructors or atexit handlers. On other platforms it returns,
// so the caller must still have its ordinary way out.
void EndNowOnWayland(int status) {
  if (!OnWayland()) return;
  // _Exit need not write out buffered stdio output, so it is flushed first.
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
  // Either may be missing, and a request cannot be sent on a null proxy or name a null seat.
  if (toplevel == nullptr || seat == nullptr) return;
  wl_proxy_marshal(toplevel, kShowWindowMenu, seat, serial, position.x(), position.y());
#else
  (void)window;
  (void)position;
#endif
}

}  // namespace tarvol

namespace tarvol {

#ifdef TARVOL_WAYLAND_CLIENT
namespace {

// The two interfaces of wlr foreign toplevel management (version 1) that
// are used, written out: the protocol is not among the ones libwayland
// ships. Only the types of new objects matter to libwayland.
extern const wl_interface kToplevelHandle;

// In these tables an entry's position is its number on the wire, so entries must not be reordered
// or left out, even those not used here.
const wl_message kManagerRequests[] = {{"stop", "", nullptr}};
const wl_interface* kToplevelType[] = {&kToplevelHandle};
// The "n" argument is a new object: kToplevelType tells libwayland which interface to give the
// proxy it makes for it.
const wl_message kManagerEvents[] = {{"toplevel", "n", kToplevelType}, {"finished", "", nullptr}};
const wl_interface kToplevelManager = {"zwlr_foreign_toplevel_manager_v1", 1, 1, kManagerRequests, 2, kManagerEvents};

// libwayland looks up one type for each argument, so this needs as many entries as the longest
// signature that uses it: six, for set_dbus_properties below.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message kHandleRequests[] = {{"set_maximized", "", nullptr},       {"unset_maximized", "", nullptr},
                                      {"set_minimized", "", nullptr},       {"unset_minimized", "", nullptr},
                                      {"activate", "o", kNoTypes},          {"close", "", nullptr},
                                      {"set_rectangle", "oiiii", kNoTypes}, {"destroy", "", nullptr}};
// The listener array in Add must follow this order, from title at 0 to closed at 6.
const wl_message kHandleEvents[] = {{"title", "s", kNoTypes},        {"app_id", "s", kNoTypes},
                                    {"output_enter", "o", kNoTypes}, {"output_leave", "o", kNoTypes},
                                    {"state", "a", kNoTypes},        {"done", "", nullptr},
                                    {"closed", "", nullptr}};
const wl_interface kToplevelHandle = {"zwlr_foreign_toplevel_handle_v1", 1, 8, kHandleRequests, 7, kHandleEvents};

// Positions in kHandleRequests counted from 0: four requests stand before activate, seven before
// destroy.
constexpr std::uint32_t kActivate = 4;
constexpr std::uint32_t kDestroy = 7;

}  // namespace

// Owns the connection and everything bound on it. Its address is given to libwayland as callback
// data, so it must stay in place; moving the unique_ptr that holds it does not move it. The
// display must be set before it is destroyed, because the destructor disconnects it
// unconditionally.
struct TaskbarActivation::Connection {
  // One window of the desktop, sole owner of its handle; a copy would destroy the handle twice. It
  // lives on the heap because libwayland keeps its address, which growth of the vector must not
  // change.
  struct Toplevel {
    explicit Toplevel(wl_proxy* proxy) : handle(proxy) {}
    ~Toplevel() {
      // Tells the compositor first; the next call frees only the client's side, after which the
      // proxy cannot send.
      wl_proxy_marshal(handle, kDestroy);
      wl_proxy_destroy(handle);
    }
    Toplevel(const Toplevel&) = delete;
    Toplevel& operator=(const Toplevel&) = delete;

    wl_proxy* handle;
    std::string title;
    std::string appId;
    bool closed = false;
  };

  ~Connection() {
    // Cleared by hand: left to the member's own destruction, the handles would send their requests
    // after the display was gone.
    toplevels.clear();
    if (seat != nullptr) wl_proxy_destroy(seat);
    if (manager != nullptr) wl_proxy_destroy(manager);
    if (registry != nullptr) wl_registry_destroy(registry);
    wl_display_disconnect(display);
  }

  // Each toplevel of the desktop as the compositor tells it; a closed one
  // is let go at the next look (Activate).
  void Add(wl_proxy* handle) {
    using Text = void (*)(void*, wl_proxy*, const char*);
    using Object = void (*)(void*, wl_proxy*, wl_proxy*);
    using Array = void (*)(void*, wl_proxy*, wl_array*);
    using Plain = void (*)(void*, wl_proxy*);
    // The text is copied because it lasts only for the callback. It cannot be null, as the
    // signature is "s" and not "?s". A later title event replaces the old one.
    static const Text title = [](void* data, wl_proxy*, const char* text) {
      static_cast<Toplevel*>(data)->title = text;
    };
    static const Text appId = [](void* data, wl_proxy*, const char* text) {
      static_cast<Toplevel*>(data)->appId = text;
    };
    // Events without interest still need a function: libwayland aborts when it has to call an
    // empty slot.
    static const Object output = [](void*, wl_proxy*, wl_proxy*) {};
    static const Array state = [](void*, wl_proxy*, wl_array*) {};
    static const Plain done = [](void*, wl_proxy*) {};
    // Only marks the entry, so that no handle is destroyed inside its own callback.
    static const Plain closed = [](void* data, wl_proxy*) { static_cast<Toplevel*>(data)->closed = true; };
    // libwayland calls slot n for event n with that event's arguments; output stands twice, for
    // output_enter and output_leave.
    static void (*listener[])() = {reinterpret_cast<void (*)()>(title),  reinterpret_cast<void (*)()>(appId),
                                   reinterpret_cast<void (*)()>(output), reinterpret_cast<void (*)()>(output),
                                   reinterpret_cast<void (*)()>(state),  reinterpret_cast<void (*)()>(done),
                                   reinterpret_cast<void (*)()>(closed)};
    toplevels.push_back(std::make_unique<Toplevel>(handle));
    // Set while the toplevel event is still being handled, so the title and app_id events that
    // follow find their listener.
    wl_proxy_add_listener(handle, listener, toplevels.back().get());
  }

  void Listen() {
    using Made = void (*)(void*, wl_proxy*, wl_proxy*);
    using Plain = void (*)(void*, wl_proxy*);
    static const Made toplevel = [](void* data, wl_proxy*, wl_proxy* handle) {
      static_cast<Connection*>(data)->Add(handle);
    };
    static const Plain finished = [](void*, wl_proxy*) {};
    static void (*listener[])() = {reinterpret_cast<void (*)()>(toplevel), reinterpret_cast<void (*)()>(finished)};
    wl_proxy_add_listener(manager, listener, this);
  }

  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_proxy* manager = nullptr;
  wl_proxy* seat = nullptr;
  std::vector<std::unique_ptr<Toplevel>> toplevels;
};

// Leaves connection_ empty unless every step succeeds. An early return after the connection is
// made destroys the local Connection, which also disconnects.
TaskbarActivation::TaskbarActivation() {
  if (!OnWayland()) return;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return;
  auto connection = std::make_unique<Connection>();
  connection->display = display;
  static const wl_registry_listener registryListener = {
      [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto* c = static_cast<Connection*>(data);
        if (std::strcmp(interface, kToplevelManager.name) == 0 && c->manager == nullptr) {
          // Bound at version 1 even where more is offered, so that no event arrives that the
          // tables do not describe.
          c->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kToplevelManager, 1));
          // At once: the compositor tells every toplevel as soon as it is bound.
          c->Listen();
        } else if (std::strcmp(interface, "wl_seat") == 0 && c->seat == nullptr) {
          // The activate request must name a seat. No listener is set, as its events are not
          // needed.
          c->seat = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        }
      },
      [](void*, wl_registry*, uint32_t) {},
  };
  connection->registry = wl_display_get_registry(display);
  wl_registry_add_listener(connection->registry, &registryListener, connection.get());
  // The bind requests are made while this trip is being answered, so the toplevels may be told
  // after it; the round trip in Activate collects them.
  if (wl_display_roundtrip(display) < 0 || connection->manager == nullptr || connection->seat == nullptr) return;
  connection_ = std::move(connection);
}

// Defaulted here and not in the header, because deleting the Connection needs its full type.
TaskbarActivation::~TaskbarActivation() = default;

bool TaskbarActivation::Activate(const QString& title) {
  if (!connection_) return false;
  Connection& c = *connection_;
  // Up to date with every window opened, renamed or closed meanwhile.
  if (wl_display_roundtrip(c.display) < 0) return false;
  const std::string wanted = title.toStdString();
  // The app id must match too, so another program's window with the same title does not count.
  const std::string appId = QGuiApplication::desktopFileName().toStdString();
  // Done before counting: a closed window with the wanted title beside its open successor would
  // make two matches and a refusal.
  std::erase_if(c.toplevels, [](const auto& toplevel) { return toplevel->closed; });
  const Connection::Toplevel* found = nullptr;
  int matches = 0;
  for (const auto& toplevel : c.toplevels) {
    if (toplevel->title == wanted && toplevel->appId == appId) {
      found = toplevel.get();
      ++matches;
    }
  }
  if (matches != 1) return false;
  wl_proxy_marshal(found->handle, kActivate, c.seat);
  // Without the flush the request could wait in the buffer until the next Activate. True means
  // that it was sent, not that the compositor obeyed.
  return wl_display_flush(c.display) >= 0;
}

#if defined(TARVOL_QT_NATIVE_WAYLAND)
namespace {

// GNOME's gtk_shell1 and gtk_surface1 (version 4), as far as they are used.
extern const wl_interface kGtkSurface;
// Matches "no": the new gtk_surface1 first, then the wl_surface, whose type is left open.
const wl_interface* kGtkSurfaceTypes[] = {&kGtkSurface, nullptr};
const wl_message kGtkShellRequests[] = {{"get_gtk_surface", "no", kGtkSurfaceTypes},
                                        {"set_startup_id", "?s", kNoTypes},
                                        {"system_bell", "?o", kNoTypes},
                                        {"notify_launch", "3s", kNoTypes}};
const wl_message kGtkShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kGtkShell = {"gtk_shell1", 4, 4, kGtkShellRequests, 1, kGtkShellEvents};
// A leading digit is the version that brought the request, and "?" allows null: release, "4",
// needs version 4.
const wl_message kGtkSurfaceRequests[] = {{"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
                                          {"set_modal", "", nullptr},
                                          {"unset_modal", "", nullptr},
                                          {"present", "u", kNoTypes},
                                          {"request_focus", "3?s", kNoTypes},
                                          {"release", "4", nullptr}};
const wl_message kGtkSurfaceEvents[] = {{"configure", "a", kNoTypes}, {"configure_edges", "2a", kNoTypes}};
const wl_interface kGtkSurface = {"gtk_surface1", 4, 6, kGtkSurfaceRequests, 2, kGtkSurfaceEvents};

// Positions in the two request tables above, from 0: the first in kGtkShellRequests, the others in
// kGtkSurfaceRequests.
constexpr std::uint32_t kGetGtkSurface = 0;
constexpr std::uint32_t kPresent = 3;
constexpr std::uint32_t kRelease = 5;

// gtk_shell1, bound once on Qt's own connection (a gtk_surface1 belongs to
// the connection of its wl_surface), in an event queue of its own so that
// Qt's queue never sees it.
wl_proxy* GtkShell(wl_display* display) {
  // Runs for the first display passed and ignores later ones. A null result is kept too, so a
  // compositor without gtk_shell1 is asked once.
  static wl_proxy* const shell = [display]() -> wl_proxy* {
    wl_event_queue* queue = wl_display_create_queue(display);
    // A registry made through the wrapper is in the new queue from birth; moving it there
    // afterwards could let its first events reach Qt's queue.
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
          // The release request needs version 4, and binding a higher version than the one offered
          // is a protocol error that would end Qt's connection.
          if (std::strcmp(interface, kGtkShell.name) == 0 && version >= 4 && f->shell == nullptr) {
            f->shell = static_cast<wl_proxy*>(wl_registry_bind(r, name, &kGtkShell, 4));
          }
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, &found);
    // Dispatches this queue alone, so no handler of Qt's runs in the middle of the call. The
    // registry is destroyed next, before found, its callback data, goes out of scope.
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    return found.shell;
  }();
  return shell;
}

}  // namespace

// Asks mutter to present the window through a short-lived gtk_surface1. False means that nothing
// could be asked or sent; true says only that the request went out.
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
  // Ends the object at the compositor, which wl_proxy_destroy alone would not do.
  wl_proxy_marshal(gtkSurface, kRelease);
  wl_proxy_destroy(gtkSurface);
  return wl_display_flush(display) >= 0;
}
#else
bool PresentOnGnome(QWidget&) { return false; }
#endif

#else

bool PresentOnGnome(QWidget&) { return false; }

// Empty but defined, since the unique_ptr member cannot be destroyed with an incomplete type.
struct TaskbarActivation::Connection {};

TaskbarActivation::TaskbarActivation() = default;

TaskbarActivation::~TaskbarActivation() = default;

bool TaskbarActivation::Activate(const QString&) { return false; }

#endif

}  // namespace tarvol
