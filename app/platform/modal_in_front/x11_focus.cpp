#include "app/platform/modal_in_front/x11_focus.h"

#include <QWidget>

#include "app/platform/xcb_requests.h"

#if defined(TARVOL_ON_XCB)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWindow>
#include <utility>
#endif

namespace tarvol {

#if defined(TARVOL_ON_XCB)

class X11FocusWatch::Filter : public QAbstractNativeEventFilter {
 public:
  explicit Filter(std::function<void(WId)> focused) : focused_(std::move(focused)) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_FOCUS_IN) return false;
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    // As Qt: the pointer's being over a window is not the window's focus.
    if (focus->detail != XCB_NOTIFY_DETAIL_POINTER) focused_(static_cast<WId>(focus->event));
    return false;
  }

 private:
  std::function<void(WId)> focused_;
};

X11FocusWatch::X11FocusWatch(std::function<void(WId)> focused) {
  if (xcb::QtConnection() == nullptr) return;
  filter_ = std::make_unique<Filter>(std::move(focused));
  QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

X11FocusWatch::~X11FocusWatch() {
  if (filter_) QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

void PassX11FocusTo(const QWidget& window) {
  xcb_connection_t* c = xcb::QtConnection();
  if (c == nullptr || window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) return;
  // The focus event that calls for this carries no time, and a time older
  // than the window manager's own last change of the focus would be
  // ignored. A window the window manager unmaps meanwhile makes the request
  // fail, which is of no matter: its error is dropped.
  const xcb_void_cookie_t cookie = xcb_set_input_focus_checked(
      c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
  xcb_discard_reply(c, cookie.sequence);
  xcb_flush(c);
}

#else

class X11FocusWatch::Filter {};

X11FocusWatch::X11FocusWatch(std::function<void(WId)>) {}

X11FocusWatch::~X11FocusWatch() = default;

void PassX11FocusTo(const QWidget&) {}

#endif

}  // namespace tarvol
