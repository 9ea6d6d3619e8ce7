#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "access/cell_names.h"
#include "access/keyboard_cursor.h"

// What a screen reader is told in words, beyond the names of the controls:
// one announcement for each thing that happened, composed only from what the
// window shows (the texts the game writes, the looks of the cells' pictures,
// whether an animation runs). The game's texts are read back by the game's
// own names for them (game/messages.h), so that the words are written once.
// No Qt here, so that it is read as plain text.
namespace tarvol {

// What the window shows at one moment.
struct Shown {
  std::string info;        // the message line
  std::string schet;       // games won, "<person> : <computer>"
  std::string ss;          // ships afloat, "<person> : <computer>"
  std::string x;           // the status bar's first panel, "X=<col>" or empty
  std::string y;           // its second, "Y=<row>" or empty
  bool animating = false;  // a timer runs: a shell falls or a ship sinks
};

// The look of a cell as its picture shows it now.
using LookAt = std::function<CellLook(FieldSide side, KeyCell cell)>;

// "10 кораблів", "1 корабель", "3 кораблі".
[[nodiscard]] std::string Ships(int count);
// The accessible names of the score labels: what their numbers are.
[[nodiscard]] std::string ScoreName(const std::string& schet);
[[nodiscard]] std::string ShipsAfloatName(const std::string& ss);

class Narrator {
 public:
  enum class Cause { NewGame, Press, Tick, Other };

  // A handler is about to run: what caused it, the field pressed (for a
  // press) and what the window showed before.
  void Begin(Cause cause, FieldSide pressed, Shown before);
  // A cell's picture changed to another look while the handler ran.
  void CellChanged(FieldSide side, KeyCell cell, CellLook now);
  // The handler has run: what to announce of it, empty for nothing.
  [[nodiscard]] std::string End(const Shown& after, const LookAt& look);

  // Asked for by the player: the state of the game, and the computer's shots
  // of its last turn (also of the one under way).
  [[nodiscard]] std::string Summary(const Shown& now, const LookAt& look) const;
  [[nodiscard]] std::string LastShots() const;
  [[nodiscard]] std::optional<KeyCell> LastShot() const;

 private:
  struct Shot {
    KeyCell cell;
    bool hit;
  };
  struct Change {
    FieldSide side;
    KeyCell cell;
    CellLook look;
  };

  std::string Tick(const Shown& after);
  std::string Press(const Shown& after, const LookAt& look) const;
  std::string GameOver(const Shown& after);

  Cause cause_ = Cause::Other;
  FieldSide pressed_ = FieldSide::People;
  Shown before_;
  std::vector<Change> changes_;
  // Where the last shell fell on each field, People first: the cell a hit
  // resolves on, as the picture showed it.
  std::array<std::optional<KeyCell>, 2> shell_{};
  std::vector<Shot> computerTurn_;
};

}  // namespace tarvol
