#include "app/input/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "app/widgets/field_view.h"

namespace tarvol {
namespace {

// Fusion, the style of Linux without a desktop, highlights an item of the
// bar only while its menu is open, so the bar's keyboard mode showed
// nothing. While the bar has the focus (which only the keyboard gives it),
// its current item is drawn as an open one.
class KeyboardMenuBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr && widget != nullptr && widget->hasFocus() &&
        (item->state & State_Selected)) {
      QStyleOptionMenuItem keyed(*item);
      keyed.state |= State_Sunken;
      QProxyStyle::drawControl(element, &keyed, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// The field that had the focus last, for the menu to give it back to. Found
// again with findChild, which needs the class's own meta-object.
class FieldFocusMemory : public QObject {
  Q_OBJECT

 public:
  explicit FieldFocusMemory(QMainWindow& window) : QObject(&window), window_(window) {
    setObjectName("FieldFocusMemory");
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (auto* field = qobject_cast<FieldView*>(now); field != nullptr && field->window() == &window_) last_ = field;
    });
  }

  void Return() {
    if (last_) last_->setFocus(Qt::OtherFocusReason);
  }

 private:
  QMainWindow& window_;
  QPointer<FieldView> last_;
};

}  // namespace

void OpenMenuBarOnF10(QMainWindow& window) {
  // The same style as every other control, by name, under the proxy.
  QMenuBar* bar = window.menuBar();
  auto* style = new KeyboardMenuBarStyle(QStyleFactory::create(bar->style()->name()));
  style->setParent(bar);
  bar->setStyle(style);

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

void RememberFieldFocus(QMainWindow& window) { new FieldFocusMemory(window); }

void ReturnFieldFocus(QMainWindow& window) {
  if (auto* memory = window.findChild<FieldFocusMemory*>("FieldFocusMemory", Qt::FindDirectChildrenOnly)) {
    memory->Return();
  }
}

}  // namespace tarvol

#include "menu_keys.moc"
