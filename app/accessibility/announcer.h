#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "access/narration.h"
#include "render/tile.h"

class QWidget;
class QAccessibleInterface;

namespace tarvol {

class FieldView;

// Speaks to a screen reader while the focus stays where it is: from Qt 6.8
// on by Qt's announcement event; before, each announcement is an object of
// the notification role shown anew, which is what screen readers present
// from a program that has no announcement event of its own, and on Windows
// UI Automation's notification event instead (platform/announcement/). The
// words come from the Narrator, out of what
// the window shows; the window's own texts and pixels stay as they are.
class Announcer : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    FieldView& people;
    FieldView& computer;
    const render::TileSet& tiles;
    // What the window shows now.
    std::function<Shown()> shown;
  };

  // Attached to the main window for its life, owned by it.
  static Announcer& Attach(QWidget& window, Parts parts);
  ~Announcer() override;
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  // Around every game handler: what caused it, and afterwards the
  // announcement of what it did.
  void Begin(Narrator::Cause cause, FieldSide pressed = FieldSide::People);
  void End();

  // The player's keys: the state of the game, the computer's shots of its
  // last turn, the last announcement again; and where the computer's last
  // shot fell, if it has fired.
  void Summary();
  void LastShots();
  void Repeat();
  [[nodiscard]] std::optional<KeyCell> LastShot() const { return narrator_.LastShot(); }

  // The last announcement made.
  [[nodiscard]] const QString& Last() const { return last_; }

 private:
  Announcer(QWidget& window, Parts parts);
  void Announce(const QString& text);
  [[nodiscard]] CellLook Look(FieldSide side, KeyCell cell) const;

  QWidget& window_;
  Parts parts_;
  Narrator narrator_;
  QString last_;
  QAccessibleInterface* notification_ = nullptr;
};

}  // namespace tarvol
