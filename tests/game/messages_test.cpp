/*
 * Checks the game's message texts from both sides: the exact words written, and what is recognised
 * when they are read back. Writing and reading are tested as exact inverses, so a number counts
 * only in the one spelling the game itself produces. The last test covers naming a message from
 * its text alone, which demands the same exactness.
 */
#include "game/messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace tarvol {
namespace {

// The words are the design's: pinned here byte for byte, as the player reads
// them.
TEST(Messages, AreTheGamesWordsByteForByte) {
  EXPECT_EQ(kYouFirstText, "Ви стріляєте першим!");
  EXPECT_EQ(kComputerFiresText, "Стріляє Комп'ютер!");
  EXPECT_EQ(kYourMoveText, "Ваш хід!");
  EXPECT_EQ(kPlaceFleetText.With(10), "Розставте флот з 10 кораблів");
  EXPECT_EQ(kShipsLeftText.With(9), "Залишилося 9 кораблів");
  EXPECT_EQ(kShipsLeftText.With(1), "Залишилося 1 кораблів");
  EXPECT_EQ(kShipsLeftText.With(0), "Залишилося 0 кораблів");
  EXPECT_EQ(kColumnText.With(3), "X=3");
  EXPECT_EQ(kRowText.With(10), "Y=10");
  EXPECT_EQ(PairText(0, 0), "0 : 0");
  EXPECT_EQ(PairText(12, 7), "12 : 7");
}

// Each text reads back into the number it was written with, and only what
// the game writes reads back at all.
TEST(Messages, ReadBackOnlyWhatTheyWrite) {
  // The pair is made of n and 10 - n, so 11 is paired with -1 and 123 with -113: a minus sign has
  // to survive the round trip too.
  for (int n : {0, 1, 9, 10, 11, 123}) {
    for (const NumberedText* text : {&kPlaceFleetText, &kShipsLeftText, &kColumnText, &kRowText}) {
      EXPECT_EQ(text->Read(text->With(n)), n) << text->With(n);
    }
    EXPECT_EQ(ReadPair(PairText(n, 10 - n)), std::optional(std::pair{n, 10 - n})) << PairText(n, 10 - n);
  }
  // Near misses of the accepted spelling. "X=03" fails although its value is 3, since With(3)
  // writes "X=3"; the eleven nines exceed a 32-bit int and must give nothing rather than a wrapped
  // number.
  const struct {
    const NumberedText* text;
    const char* shown;
  } notNumbered[] = {
      {&kColumnText, ""},
      {&kColumnText, "X="},
      {&kColumnText, "X=03"},
      {&kColumnText, "X=+3"},
      {&kColumnText, "X= 3"},
      {&kColumnText, "X=3 "},
      {&kColumnText, "Y=3"},
      {&kRowText, "X=3"},
      {&kColumnText, "X=99999999999"},
      {&kShipsLeftText, "Залишилося"},
      {&kShipsLeftText, "Залишилося кораблів"},
      {&kShipsLeftText, "Залишилося 9 кораблів!"},
      {&kPlaceFleetText, "Розставте"},
      {&kPlaceFleetText, "Залишилося 9 кораблів"},
  };
  for (const auto& c : notNumbered) EXPECT_EQ(c.text->Read(c.shown), std::nullopt) << c.shown;
  for (const char* shown : {"", "ACCOUNT", "1 : ", " : 2", "1:2", "1 : 2 ", "01 : 2", "1 :  2", "1 : 2 : 3"}) {
    EXPECT_EQ(ReadPair(shown), std::nullopt) << shown;
  }
}

// An empty line is None, while unknown text is Other. The count does not change the name: 9 and 0
// ships left are both ShipsLeft.
TEST(Messages, TheMessageLineIsKnownByName) {
  const struct {
    std::string shown;
    Message message;
  } cases[] = {
      {"", Message::None},
      {kPlaceFleetText.With(10), Message::PlaceFleet},
      {kShipsLeftText.With(9), Message::ShipsLeft},
      {kShipsLeftText.With(0), Message::ShipsLeft},
      {std::string(kYouFirstText), Message::YouFirst},
      {std::string(kComputerFiresText), Message::ComputerFires},
      {std::string(kYourMoveText), Message::YourMove},
      // Only a whole message is the message: no prefix, no near copy.
      {"Розставте", Message::Other},
      {"Залишилося", Message::Other},
      {"Ваш хід", Message::Other},
      {std::string(kYourMoveText) + " ", Message::Other},
      {"X=3", Message::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.shown), c.message) << c.shown;
}

}  // namespace
}  // namespace tarvol
