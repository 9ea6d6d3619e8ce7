/*
 * Builds _NET_WM_STATE client messages by hand on Qt's XCB connection, and compiles to a function
 * that does nothing where TARVOL_ON_XCB is not defined.
 */
#include "app/platform/fixed_frame/x11_normal_state.h"

#include <QWidget>

#include "app/platform/xcb_requests.h"

#if defined(TARVOL_ON_XCB)
#include <utility>
#endif

namespace tarvol {

#if defined(TARVOL_ON_XCB)

void AskForNormalState(const QWidget& window) {
  xcb_connection_t* c = xcb::QtConnection();
  if (c == nullptr || window.windowHandle() == nullptr) return;
  const auto atoms = xcb::Intern<4>(
      c, {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_FULLSCREEN"},
      false);
  if (!atoms) return;
  constexpr std::uint32_t kRemove = 0;
  constexpr std::uint32_t kFromApplication = 1;
  // One message holds at most two states, so three states take two messages: both maximised ones
  // together, then full screen with 0 for no second.
  for (const auto& [first, second] : {std::pair{(*atoms)[1], (*atoms)[2]}, std::pair{(*atoms)[3], xcb_atom_t{0}}}) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = (*atoms)[0];
    request.data.data32[0] = kRemove;
    request.data.data32[1] = first;
    request.data.data32[2] = second;
    request.data.data32[3] = kFromApplication;
    xcb::SendToRoot(c, request);
  }
  // XCB buffers requests, so without the flush they could wait unsent.
  xcb_flush(c);
}

#else

void AskForNormalState(const QWidget&) {}

#endif

}  // namespace tarvol
