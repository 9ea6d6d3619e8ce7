/*
 * Lets a field be played by keys: they move its frame from cell to cell and reach the game through
 * the view's onMove and onPress, as the mouse would. One event filter sits on both the view and
 * the application, and the application's runs first, so a key handled there is consumed and acts
 * once. keyInput_ remembers whether keys or the pointer came last; the frame shows only while it
 * is set and the field has focus.
 */
#include "app/input/field_keys.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <optional>

#include "access/keyboard_cursor.h"
#include "app/widgets/field_view.h"

namespace tarvol {
namespace {

std::optional<FieldKey> FieldKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return FieldKey::Left;
    case Qt::Key_Right:
      return FieldKey::Right;
    case Qt::Key_Up:
      return FieldKey::Up;
    case Qt::Key_Down:
      return FieldKey::Down;
    case Qt::Key_Home:
      return FieldKey::Home;
    case Qt::Key_End:
      return FieldKey::End;
    case Qt::Key_PageUp:
      return FieldKey::PageUp;
    case Qt::Key_PageDown:
      return FieldKey::PageDown;
    default:
      return std::nullopt;
  }
}

bool IsPressKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

FieldKeys::FieldKeys(FieldView& view) : QObject(&view), view_(view) {
  setObjectName("FieldKeys");
  view.installEventFilter(this);
  // Any key pressed in the window or its dialogs (Alt, F10, Escape on the
  // About window ...) makes it a keyboard player's: the focused field shows
  // where it is.
  QCoreApplication::instance()->installEventFilter(this);
}

// The view owns the new object as its parent and deletes it.
FieldKeys& FieldKeys::Attach(FieldView& view) { return *new FieldKeys(view); }

FieldKeys* FieldKeys::Of(const FieldView& view) {
  return view.findChild<FieldKeys*>("FieldKeys", Qt::FindDirectChildrenOnly);
}

void FieldKeys::PointerMoved() {
  keyInput_ = false;
  view_.ShowFrame(false);
}

// Counts the field's own window and windows parented directly to it; a dialog opened from such a
// dialog does not count.
bool FieldKeys::InOurWindows(const QObject* watched) const {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr) return false;
  const QWidget* window = widget->window();
  return window == view_.window() ||
         (window != nullptr && window->parentWidget() != nullptr && window->parentWidget()->window() == view_.window());
}

bool FieldKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &view_) {
    const auto type = event->type();
    // A key taken as a shortcut may arrive only as ShortcutOverride, so both types count.
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && !keyInput_ && InOurWindows(watched)) {
      keyInput_ = true;
      ShowFrameIfKeyed();
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      return KeyPressed(key->key(), key->modifiers());
    }
    case QEvent::FocusIn: {
      // Reached by Tab or Shift+Tab, the field is a keyboard player's.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) keyInput_ = true;
      ShowFrameIfKeyed();
      break;
    }
    // Focus has already moved when this arrives, so hasFocus() is false and the frame goes;
    // keyInput_ stays, so it returns with the focus.
    case QEvent::FocusOut:
      ShowFrameIfKeyed();
      break;
    default:
      break;
  }
  return false;
}

void FieldKeys::MoveTo(KeyCell cell) {
  view_.MoveFrame(cell);
  keyInput_ = true;
  ShowFrameIfKeyed();
  if (view_.onMove) view_.onMove(KeyCellPixel(cell.col), KeyCellPixel(cell.row));
}

bool FieldKeys::KeyPressed(int key, Qt::KeyboardModifiers modifiers) {
  // Shortcuts with Ctrl, Alt or Meta are not the field's; Shift and the
  // keypad's own flag do not change a key's meaning here.
  const auto foreign = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const std::optional<FieldKey> move = FieldKeyOf(key);
  if ((modifiers & foreign) || (!move && !IsPressKey(key))) return false;
  if (move) view_.MoveFrame(MoveKeyCell(view_.FrameCell(), *move));
  keyInput_ = true;
  ShowFrameIfKeyed();
  const KeyCell cell = view_.FrameCell();
  // The move goes first because onPress carries no position: Space on cell (3, 4) sends that
  // cell's pixel, then the press.
  if (view_.onMove) view_.onMove(KeyCellPixel(cell.col), KeyCellPixel(cell.row));
  if (!move && view_.onPress) view_.onPress();
  return true;
}

void FieldKeys::ShowFrameIfKeyed() { view_.ShowFrame(keyInput_ && view_.hasFocus()); }

}  // namespace tarvol
