// Every announcement of one whole narrated game, headless, with the game
// time it is made at: the input of scripts/figures/narration-speech.sh,
// which speaks each and times how long a listener waits for it. The person
// places the standard fleet and fires at the computer's field row by row,
// so that the game mixes hits, misses and the computer's turns of one shot
// and of more.
//
// One line per announcement: <ms> TAB <kind> TAB <text>, kind being
// "press", "tick" or "new", with "+back" when the message line turned to
// the person's move and "+computer" when it turned to the computer's; and a
// line <ms> TAB fire before each of the person's shots.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/access/narrated_driver.h"

int main(int argc, char** argv) {
  using tarvol::FieldSide;
  using tarvol::KeyCell;
  using tarvol::Narrator;
  const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1U;
  tarvol::testing::NarratedDriver d(seed);
  static_cast<void>(d.New());
  d.PlaceFleet();
  const std::string schet = d.h.window.schet;
  // Where each shot comes among the announcements, and when.
  std::vector<std::pair<std::size_t, long long>> fired;
  for (int row = 1; row <= tarvol::kLastCell && d.h.window.schet == schet; ++row) {
    for (int col = 1; col <= tarvol::kLastCell && d.h.window.schet == schet; ++col) {
      fired.emplace_back(d.told.size(), d.h.clock.Now());
      static_cast<void>(d.Press(FieldSide::Computer, KeyCell{col, row}));
      while (d.Animating()) static_cast<void>(d.NextTold());
    }
  }
  if (d.h.window.schet == schet) {
    std::fprintf(stderr, "the game did not end\n");
    return 1;
  }
  auto shot = fired.begin();
  for (std::size_t i = 0; i < d.told.size(); ++i) {
    for (; shot != fired.end() && shot->first == i; ++shot) std::printf("%lld\tfire\t\n", shot->second);
    const tarvol::testing::Told& t = d.told[i];
    std::string kind = t.cause == Narrator::Cause::Press ? "press" : t.cause == Narrator::Cause::Tick ? "tick" : "new";
    if (t.turnBack) kind += "+back";
    if (t.toComputer) kind += "+computer";
    std::printf("%lld\t%s\t%s\n", t.at, kind.c_str(), t.text.c_str());
  }
  return 0;
}
