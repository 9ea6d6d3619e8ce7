#include "app/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QShortcut>

namespace tarvol {

void OpenMenuBarOnF10(QMainWindow& window) {
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
  f10->setObjectName("F10");
  QObject::connect(f10, &QShortcut::activated, &window, [&window] {
    // F10 is Alt pressed and released alone, as on Windows: the menu bar takes
    // the keyboard with Game highlighted and no menu open. Opening Game
    // instead left Reference, which has no menu, out of reach: Right
    // highlighted it, but Return went to the field that kept the focus. The
    // menu bar keeps that keyboard mode to itself and enters it only on an
    // Alt that reaches the window, so F10 hands the window such an Alt.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    for (QKeyEvent* event : {&override, &press, &release}) QCoreApplication::sendEvent(target, event);
  });
}

}  // namespace tarvol
