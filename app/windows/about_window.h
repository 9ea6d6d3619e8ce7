#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

class QKeyEvent;

namespace tarvol {

// The About window ("Reference"): title, portrait, credits and legal notice.
// It has no behaviour of its own. Start-up creates it hidden, as a dialog of
// the main window; the menu command shows it with ShowModal, which runs a
// nested event loop, so the main window's timers keep ticking behind it while
// the main window takes no input. Closing only hides it: the next showing
// finds it where the person left it.
class TForm1 : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 494;
  static constexpr int kClientHeight = 225;
  // The outer top-left corner, title bar included, as the layout fixes it.
  static constexpr QPoint kPlace{522, 507};

  // `parent` is the main window: the window manager treats the About window
  // as its dialog.
  explicit TForm1(QWidget* parent = nullptr);

  void setVisible(bool visible) override;

 protected:
  // Escape and Enter close it, besides the system's close-window key; it has
  // no buttons.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  // Qt's notice in full, with a way to Qt's own About box.
  void ShowQtNotice();

  bool built_ = false;
};

// Qt's copyright notice, its licences and where their texts are.
QString QtNoticeText();

}  // namespace tarvol
