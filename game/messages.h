#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Every text the game writes into the window, and the way back from a text
// to what it says. The words are fixed by the game's design, byte for byte;
// a shell that must know which message the window shows asks here instead
// of keeping a copy, so that a message changed here is changed for every
// reader of it too.
namespace tarvol {

// The message line (Info), when it says the same every time.
inline constexpr std::string_view kYouFirstText = "Ви стріляєте першим!";
inline constexpr std::string_view kComputerFiresText = "Стріляє Комп'ютер!";
inline constexpr std::string_view kYourMoveText = "Ваш хід!";

// A text with one number in it, written and read back by the same two
// pieces around the number. Only what it writes reads back: "X=03" or a
// text with more after it is no such text.
class NumberedText {
 public:
  constexpr NumberedText(std::string_view before, std::string_view after) : before_(before), after_(after) {}

  [[nodiscard]] std::string With(int number) const;
  [[nodiscard]] std::optional<int> Read(std::string_view text) const;

 private:
  std::string_view before_;
  std::string_view after_;
};

// The message line while the person places the fleet: the fleet to place
// when a game begins, then the ships still to place after each one. The
// noun keeps its one form whatever the number: these are the design's words.
inline constexpr NumberedText kPlaceFleetText{"Розставте флот з ", " кораблів"};
inline constexpr NumberedText kShipsLeftText{"Залишилося ", " кораблів"};

// The status bar's first two panels: the column and the row of the cell
// under the pointer.
inline constexpr NumberedText kColumnText{"X=", ""};
inline constexpr NumberedText kRowText{"Y=", ""};

// Games won (Schet) and ships afloat (ss): the person's number on the left,
// as the person's field is the left one.
[[nodiscard]] std::string PairText(int person, int computer);
[[nodiscard]] std::optional<std::pair<int, int>> ReadPair(std::string_view text);

// Which of the game's messages the message line shows, by name.
enum class Message {
  None,  // the line is empty: no game has begun
  PlaceFleet,
  ShipsLeft,
  YouFirst,
  ComputerFires,
  YourMove,
  Other,  // no text of the game's
};

[[nodiscard]] Message MessageOf(std::string_view info);

}  // namespace tarvol
