#include "app/input/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QShortcut>

namespace tarvol {

void OpenMenuBarOnF10(QMainWindow& window) {
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
  f10->setObjectName("F10");
  QObject::connect(f10, &QShortcut::activated, &window, [&window] {
    // Reference is an item of the bar with no menu, so F10 cannot simply open
    // Game: the bar itself must take the keyboard (Game highlighted, no menu
    // open), as Alt pressed and released alone makes it do on Windows; then
    // Right reaches Reference and Return runs it. The menu bar keeps that
    // keyboard mode to itself and enters it only on an Alt that reaches the
    // window, so F10 hands the window such an Alt.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    for (QKeyEvent* event : {&override, &press, &release}) QCoreApplication::sendEvent(target, event);
  });
}

}  // namespace tarvol
