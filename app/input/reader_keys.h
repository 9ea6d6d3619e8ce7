#pragma once

#include <functional>

namespace tarvol {

class FieldView;

// The keys a player with a screen reader asks with, on a focused field, as
// letters without Ctrl, Alt or Meta (Shift is allowed), by the key's place
// on a Latin, Ukrainian or Russian layout alike:
//   S  the state of the game: whose turn, ships afloat, shots, score;
//   L  the computer's shots of its last turn;
//   J  the keyboard's cell of "People" to the computer's last shot;
//   R  the last announcement again.
// Screen readers and desktops leave plain letters to the program.
struct ReaderCommands {
  std::function<void()> summary;
  std::function<void()> lastShots;
  std::function<void()> jumpToLastShot;
  std::function<void()> repeat;
};

// Attached for the view's life, owned by it.
void AttachReaderKeys(FieldView& view, ReaderCommands commands);

}  // namespace tarvol
