/*
 * Gives a window an F10 shortcut that activates the first item of its menu bar.
 */
#include "app/menu_keys.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

namespace tarvol {

void OpenMenuBarOnF10(QMainWindow& window) {
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
  f10->setObjectName("F10");
  QObject::connect(f10, &QShortcut::activated, &window, [&window] {
    QMenuBar* bar = window.menuBar();
    // first() requires a non-empty list, so F10 does nothing on an empty bar.
    if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
  });
}

}  // namespace tarvol
