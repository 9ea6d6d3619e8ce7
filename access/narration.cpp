/*
 * Puts what a game handler changed in the window into Ukrainian sentences for a screen reader.
 * Begin stores a snapshot and empties the change list, CellChanged collects cells while the
 * handler runs, and End compares the snapshot with the new state, choosing the wording by cause.
 * The last shell cell on each field and the shots of the computer's turn outlive a handler,
 * because later ticks and LastShots need them. Summary depends on none of this and reads the
 * window afresh.
 */
#include "access/narration.h"

#include <utility>

#include "game/messages.h"

namespace tarvol {
namespace {

// Both the number of ships and the side of the field: the cell loops and bounds checks use it too,
// so it cannot change for one meaning alone.
constexpr int kFleet = 10;

constexpr const char* kPlacePrompt = "Розставте свій флот: 10 кораблів на полі People.";

// What the window shows is known by the game's names for its texts, never
// by a copy of their words.
bool Placing(const Shown& s) {
  const Message message = MessageOf(s.info);
  return message == Message::PlaceFleet || message == Message::ShipsLeft;
}

bool Idle(const Shown& s) { return MessageOf(s.info) == Message::None; }

bool ComputersTurn(const Shown& s) { return s.animating && MessageOf(s.info) == Message::ComputerFires; }

// "X 3, Y 5": a voice reads "=" as a word of its own, a second a shot at a
// brisk rate, which a listener waiting for the turn does without.
std::string CellText(KeyCell cell) { return "X " + std::to_string(cell.col) + ", Y " + std::to_string(cell.row); }

// Gives a cell only if both panels can be read and lie in 1 to 10, so callers may pass it straight
// to a LookAt.
std::optional<KeyCell> StatusCell(const Shown& s) {
  const std::optional<int> col = kColumnText.Read(s.x);
  const std::optional<int> row = kRowText.Read(s.y);
  if (!col || !row || *col < 1 || *col > 10 || *row < 1 || *row > 10) return std::nullopt;
  return KeyCell{*col, *row};
}

// "залишився 1 корабель", "залишилося 4 кораблі".
std::string Left(int count) {
  // The verb follows the noun that Ships picks: 21 is singular (21 % 10 is 1), while 11 is
  // excluded and takes the plural verb.
  const bool one = count % 10 == 1 && count % 100 != 11;
  return std::string(one ? "залишився " : "залишилося ") + Ships(count);
}

void Add(std::string& text, const std::string& sentence) {
  if (sentence.empty()) return;
  if (!text.empty()) text += ' ';
  text += sentence;
}

int CountLooks(const LookAt& look, FieldSide side, std::initializer_list<CellLook> looks) {
  int count = 0;
  for (int row = 1; row <= kFleet; ++row) {
    for (int col = 1; col <= kFleet; ++col) {
      const CellLook now = look(side, {col, row});
      // A look listed twice would count its cell twice, so callers pass distinct looks.
      for (CellLook l : looks) count += now == l ? 1 : 0;
    }
  }
  return count;
}

std::string Score(const std::string& schet) {
  const auto wins = ReadPair(schet);
  if (!wins) return {};
  return "ви " + std::to_string(wins->first) + ", комп'ютер " + std::to_string(wins->second);
}

}  // namespace

std::string Ships(int count) {
  const int tens = count % 100;
  const int ones = count % 10;
  const char* noun = "кораблів";
  // The teens are exceptions: 22 gives "кораблі", but 12 falls in 12 to 14 and keeps "кораблів",
  // as 11 does despite ending in 1.
  if (ones == 1 && tens != 11) {
    noun = "корабель";
  } else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) {
    noun = "кораблі";
  }
  return std::to_string(count) + " " + noun;
}

std::string ScoreName(const std::string& schet) {
  const std::string score = Score(schet);
  // Text that does not read as a pair of numbers becomes the name unchanged.
  return score.empty() ? schet : "рахунок: " + score;
}

std::string ShipsAfloatName(const std::string& ss) {
  const auto afloat = ReadPair(ss);
  if (!afloat) return ss;
  return "кораблі на плаву: ваші " + std::to_string(afloat->first) + ", комп'ютера " + std::to_string(afloat->second);
}

void Narrator::Begin(Cause cause, FieldSide pressed, Shown before) {
  cause_ = cause;
  pressed_ = pressed;
  before_ = std::move(before);
  // Only the changes are dropped. shell_ and computerTurn_ must stay, since a shell's fall and its
  // result can come in different handlers.
  changes_.clear();
}

void Narrator::CellChanged(FieldSide side, KeyCell cell, CellLook now) {
  changes_.push_back({side, cell, now});
  // Each newer shell look overwrites the cell, so GameOver finds the latest one.
  if (now == CellLook::Shell) shell_[side == FieldSide::People ? 0 : 1] = cell;
}

std::string Narrator::End(const Shown& after, const LookAt& look) {
  switch (cause_) {
    case Cause::NewGame:
      computerTurn_.clear();
      shell_ = {};
      return std::string("Нова гра. ") + kPlacePrompt;
    case Cause::Press:
      return Press(after, look);
    case Cause::Tick:
      return Tick(after);
    case Cause::Other:
      break;
  }
  return {};
}

std::string Narrator::Tick(const Shown& after) {
  // This goes first: a changed score means the game has ended, and GameOver tells the last shot
  // from shell_ instead of from this tick's changes.
  if (after.schet != before_.schet) return GameOver(after);
  // Each announcement says the result first, the cell after it, then what
  // follows, in short sentences: a listener who stops listening early still
  // has the news.
  std::string text;
  const auto afloat = ReadPair(after.ss);
  for (const Change& c : changes_) {
    const bool people = c.side == FieldSide::People;
    if (c.look == CellLook::Miss && !people) {
      // The player's miss: the computer's turn begins.
      computerTurn_.clear();
      Add(text, "Промах, " + CellText(c.cell) + ".");
    } else if (c.look == CellLook::Miss) {
      computerTurn_.push_back({c.cell, false});
      Add(text, "Комп'ютер: промах, " + CellText(c.cell) + ".");
    } else if (c.look == CellLook::Wreck && !people) {
      // computerTurn_ is kept here: the player shoots again, so the computer's last turn is still
      // the one LastShots should tell.
      Add(text, "Потоплено, " + CellText(c.cell) + ".");
      if (afloat) Add(text, "У комп'ютера " + Left(afloat->second) + ".");
      Add(text, "Стріляйте ще.");
    } else if (c.look == CellLook::Wreck) {
      computerTurn_.push_back({c.cell, true});
      Add(text, "Комп'ютер потопив ваш корабель, " + CellText(c.cell) + ".");
      if (afloat) Add(text, "У вас " + Left(afloat->first) + ".");
      Add(text, "Стріляє знову.");
    }
  }
  // The computer's turn is not said when it begins: its first shot, told a
  // second later, begins with "Комп'ютер", and the words saved are what lets
  // the turn coming back be heard in time.
  if (after.info != before_.info && MessageOf(after.info) == Message::YourMove) Add(text, "Ваш хід.");
  return text;
}

std::string Narrator::GameOver(const Shown& after) {
  computerTurn_.clear();
  const auto before = ReadPair(before_.schet);
  const auto wins = ReadPair(after.schet);
  // The person's count must have risen: "1 : 0" to "2 : 0" is a win for the person, "1 : 0" to "1
  // : 1" one for the computer.
  const bool personWon = before && wins && wins->first > before->first;
  std::string text;
  // The final shell lies on the loser's field: index 1, the computer's, when the person won.
  const std::optional<KeyCell>& shot = shell_[personWon ? 1 : 0];
  if (personWon) {
    Add(text, "Ви перемогли!");
    Add(text, "Останній корабель комп'ютера потоплено" + (shot ? ", " + CellText(*shot) : std::string()) + ".");
  } else {
    Add(text, "Переміг комп'ютер.");
    Add(text, "Ваш останній корабель потоплено" + (shot ? ", " + CellText(*shot) : std::string()) + ".");
  }
  Add(text, "Рахунок: " + Score(after.schet) + ".");
  Add(text, std::string("Нова гра. ") + kPlacePrompt);
  return text;
}

std::string Narrator::Press(const Shown& after, const LookAt& look) const {
  for (const Change& c : changes_) {
    // On the person's field a press makes a Ship look appear only by placing one, so this change
    // marks an accepted placement.
    if (c.side == FieldSide::People && c.look == CellLook::Ship) {
      std::string text = "Поставлено, " + CellText(c.cell) + ".";
      if (MessageOf(after.info) == Message::YouFirst) {
        Add(text, "Флот розставлено. Ви стріляєте першим: ціль на полі Computer.");
      } else {
        // Counted from the pictures after the placement: with 3 ships standing it says 7 are left.
        Add(text, "Ще " + Ships(kFleet - CountLooks(look, FieldSide::People, {CellLook::Ship})) + ".");
      }
      return text;
    }
  }
  // Any other visible effect means the press was accepted, and later ticks tell its result.
  if (!changes_.empty() || after.info != before_.info || after.animating != before_.animating) return {};
  // Nothing changed: the press was refused. Say why, from what the window
  // shows.
  if (before_.animating) {
    return ComputersTurn(before_) ? "Зачекайте: стріляє комп'ютер." : "Зачекайте: снаряд ще летить.";
  }
  if (Idle(before_)) return "Гру ще не почато: оберіть у меню Game пункт New.";
  const std::optional<KeyCell> cell = StatusCell(after);
  if (Placing(before_)) {
    if (pressed_ == FieldSide::Computer) return "Спершу розставте свій флот на полі People.";
    if (!cell) return {};
    // Checked before the neighbours, because the loop below also visits the cell itself (dc and dr
    // both 0) and would give the wrong reason.
    if (look(FieldSide::People, *cell) == CellLook::Ship) return "Тут уже стоїть корабель.";
    for (int dc = -1; dc <= 1; ++dc) {
      for (int dr = -1; dr <= 1; ++dr) {
        const KeyCell n{cell->col + dc, cell->row + dr};
        // Border cells have neighbours off the field, which must not reach look.
        if (n.col < 1 || n.col > kFleet || n.row < 1 || n.row > kFleet) continue;
        if (look(FieldSide::People, n) == CellLook::Ship) return "Не можна: поруч корабель.";
      }
    }
    return {};
  }
  if (pressed_ == FieldSide::People) return "Це ваше поле. Стріляйте по полю Computer.";
  // An unhit ship looks Empty just as water does, so this answer gives away nothing hidden.
  if (cell && look(FieldSide::Computer, *cell) != CellLook::Empty) return "Сюди вже стріляли.";
  return {};
}

std::string Narrator::Summary(const Shown& now, const LookAt& look) const {
  if (Idle(now)) return "Гру ще не почато: оберіть у меню Game пункт New.";
  std::string text;
  if (Placing(now)) {
    // No ship is afloat before the fleet stands: what counts is what is
    // placed and what is left, by the game's own count on the message line.
    const std::optional<int> left =
        MessageOf(now.info) == Message::PlaceFleet ? kPlaceFleetText.Read(now.info) : kShipsLeftText.Read(now.info);
    // The message line gives only the ships left; the placed ones are the rest, so 7 left means 3
    // placed.
    if (left) Add(text, "Розставляєте флот: поставлено " + Ships(kFleet - *left) + ", " + Left(*left) + ".");
    Add(text, "Рахунок: " + Score(now.schet) + ".");
    return text;
  }
  if (ComputersTurn(now)) {
    Add(text, "Стріляє комп'ютер.");
  } else if (now.animating && CountLooks(look, FieldSide::Computer, {CellLook::Sinking}) > 0) {
    // The animating flag covers both a falling shell and a sinking ship; only a Sinking look on
    // the computer's field tells them apart.
    Add(text, "Корабель комп'ютера тоне.");
  } else if (now.animating) {
    Add(text, "Ваш снаряд летить.");
  } else {
    Add(text, "Ваш хід.");
  }
  if (const auto afloat = ReadPair(now.ss)) {
    Add(text, "Кораблів на плаву: ваших " + std::to_string(afloat->first) + ", комп'ютера " +
                  std::to_string(afloat->second) + ".");
  }
  // Shell is left out, so a shot in flight does not count until its result shows. A hit on the
  // person's field joins the count only after the first sinking frame, which still looks like a
  // Ship.
  const std::initializer_list<CellLook> fired = {CellLook::Miss, CellLook::Sinking, CellLook::Wreck};
  Add(text, "Пострілів: ваших " + std::to_string(CountLooks(look, FieldSide::Computer, fired)) + ", комп'ютера " +
                std::to_string(CountLooks(look, FieldSide::People, fired)) + ".");
  Add(text, "Рахунок: " + Score(now.schet) + ".");
  return text;
}

std::string Narrator::LastShots() const {
  if (computerTurn_.empty()) return "Комп'ютер ще не стріляв.";
  std::string text = "Постріли комп'ютера:";
  for (std::size_t i = 0; i < computerTurn_.size(); ++i) {
    // A hit on (3, 5) and then a miss on (4, 5) read "влучання, X 3, Y 5; промах, X 4, Y 5".
    text += (i == 0 ? " " : "; ") + std::string(computerTurn_[i].hit ? "влучання, " : "промах, ") +
            CellText(computerTurn_[i].cell);
  }
  return text + ".";
}

std::optional<KeyCell> Narrator::LastShot() const {
  if (computerTurn_.empty()) return std::nullopt;
  // The latest resolved shot: Tick adds one when its Miss or Wreck look appears, not while the
  // shell falls or the ship sinks.
  return computerTurn_.back().cell;
}

}  // namespace tarvol
