#include "app/platform/first_placement/x11_before_mapping.h"

#include <QWidget>

#include "app/platform/xcb_requests.h"

#if defined(TARVOL_ON_XCB)
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <mutex>
#include <poll.h>
#include <string_view>
#endif

namespace tarvol {

#if defined(TARVOL_ON_XCB)
namespace {

using namespace std::chrono_literals;
using xcb::Take;

// A window manager that supports the request answers it at once; the wait
// only bounds start-up under one that claims to and does not.
constexpr auto kAnswerTimeout = 500ms;

enum Atom { kSupportingWmCheck, kSupported, kRequestFrameExtents, kFrameExtents, kWmName, kUtf8String, kAtomCount };

// Window managers that announce the request and never answer it: waiting
// for them would only delay the window (fluxbox 1.3).
constexpr std::array<std::string_view, 1> kSilentManagers = {"Fluxbox"};

std::optional<std::array<xcb_atom_t, kAtomCount>> Atoms(xcb_connection_t* c) {
  return xcb::Intern<kAtomCount>(c,
                                 {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                  "_NET_FRAME_EXTENTS", "_NET_WM_NAME", "UTF8_STRING"},
                                 true);
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// What start-up learns of the window manager before the first window is
// shown, on a connection of its own that the question about the frame then
// goes on.
struct WindowManager {
  Connection connection{nullptr, &xcb_disconnect};
  std::array<xcb_atom_t, kAtomCount> atoms{};
  bool answers = false;
};

std::optional<std::uint32_t> FirstCard(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  const auto reply = Take(xcb_get_property_reply(c, cookie, nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// Whether a running EWMH window manager announces that it answers the
// request. A manager that has ended leaves its announcement behind, but not
// its check window naming itself. Three round trips: each question goes
// with every other one that needs no answer before it.
bool WindowManagerAnswers(xcb_connection_t* c, xcb_window_t root, const std::array<xcb_atom_t, kAtomCount>& atoms) {
  const auto checkCookie = xcb_get_property(c, 0, root, atoms[kSupportingWmCheck], XCB_ATOM_WINDOW, 0, 1);
  const auto supportedCookie = xcb_get_property(c, 0, root, atoms[kSupported], XCB_ATOM_ATOM, 0, 4096);
  const xcb_window_t check = FirstCard(c, checkCookie).value_or(XCB_WINDOW_NONE);
  const auto supported = Take(xcb_get_property_reply(c, supportedCookie, nullptr));
  if (check == XCB_WINDOW_NONE) return false;
  const auto selfCookie = xcb_get_property(c, 0, check, atoms[kSupportingWmCheck], XCB_ATOM_WINDOW, 0, 1);
  const auto nameCookie = xcb_get_property(c, 0, check, atoms[kWmName], atoms[kUtf8String], 0, 64);
  const auto self = FirstCard(c, selfCookie);
  const auto name = Take(xcb_get_property_reply(c, nameCookie, nullptr));
  if (self != check) return false;
  if (name) {
    const std::string_view named(static_cast<const char*>(xcb_get_property_value(name.get())),
                                 static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
    if (std::find(kSilentManagers.begin(), kSilentManagers.end(), named) != kSilentManagers.end()) return false;
  }
  if (!supported || supported->format != 32) return false;
  const auto* atom = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  const int count = xcb_get_property_value_length(supported.get()) / 4;
  return std::find(atom, atom + count, atoms[kRequestFrameExtents]) != atom + count;
}

WindowManager LookAtWindowManager() {
  WindowManager manager;
  manager.connection.reset(xcb_connect(nullptr, nullptr));
  xcb_connection_t* c = manager.connection.get();
  if (xcb_connection_has_error(c) != 0) return manager;
  const auto atoms = Atoms(c);
  if (!atoms) return manager;
  manager.atoms = *atoms;
  manager.answers = WindowManagerAnswers(c, xcb::Root(c), *atoms);
  return manager;
}

// Started as the program starts, so that its round trips overlap the
// making of the main window instead of holding its first showing; taken by
// the first window shown. Later windows look again, as the manager may have
// changed by then.
std::mutex early_mutex;
std::future<WindowManager> early;

WindowManager TakeWindowManager() {
  {
    const std::lock_guard lock(early_mutex);
    if (early.valid()) return early.get();
  }
  return LookAtWindowManager();
}

std::optional<QMargins> FrameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  const auto reply =
      Take(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // Left, right, top, bottom.
  return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

// Sends the request and waits for the window manager to set the window's
// _NET_FRAME_EXTENTS. On a connection of its own: Qt's reads every event of
// its connection on a thread of its own, and waiting on Qt's event loop here,
// inside the window's showing, would run any other event too.
std::optional<QMargins> Ask(xcb_connection_t* c, xcb_window_t window, const std::array<xcb_atom_t, kAtomCount>& atoms) {
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = atoms[kRequestFrameExtents];
  xcb::SendToRoot(c, request);
  xcb_flush(c);

  const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
  for (;;) {
    while (const auto event = Take(xcb_poll_for_event(c))) {
      if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      if (notify->window == window && notify->atom == atoms[kFrameExtents] && notify->state == XCB_PROPERTY_NEW_VALUE) {
        return FrameExtents(c, window, atoms[kFrameExtents]);
      }
    }
    if (xcb_connection_has_error(c) != 0) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

void FillBeforeFirstFrame(const QWidget& window) {
  xcb_connection_t* c = xcb::QtConnection();
  if (c == nullptr || window.windowHandle() == nullptr) return;
  // A pixel is the colour's red, green and blue on the usual 24-bit screen;
  // on another, the window keeps Qt's lack of a background.
  if (xcb_setup_roots_iterator(xcb_get_setup(c)).data->root_depth != 24) return;
  const std::uint32_t pixel = window.palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
  xcb_change_window_attributes(c, static_cast<xcb_window_t>(window.winId()), XCB_CW_BACK_PIXEL, &pixel);
}

void StartLookingAtTheWindowManager() {
  if (xcb::QtConnection() == nullptr) return;
  const std::lock_guard lock(early_mutex);
  if (!early.valid()) early = std::async(std::launch::async, LookAtWindowManager);
}

std::optional<QMargins> AskFrameBeforeShowing(const QWidget& window) {
  xcb_connection_t* qt = xcb::QtConnection();
  if (qt == nullptr || window.windowHandle() == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const WindowManager manager = TakeWindowManager();
  if (!manager.answers) return std::nullopt;
  // The other connection names the window: Qt's requests before this
  // reply, the window's making among them, have reached the server.
  Take(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
  return Ask(manager.connection.get(), id, manager.atoms);
}

#else

void StartLookingAtTheWindowManager() {}

std::optional<QMargins> AskFrameBeforeShowing(const QWidget&) { return std::nullopt; }

void FillBeforeFirstFrame(const QWidget&) {}

#endif

}  // namespace tarvol
