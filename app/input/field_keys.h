#pragma once

#include <QObject>

#include "access/keyboard_cursor.h"

namespace tarvol {

class FieldView;

// The keys of a focused field: the arrows, Home, End, Page Up and Page Down
// move the keyboard's cell, and each key is the mouse move onto that cell,
// Space or Enter then the click there, so the game cannot tell them from
// the mouse. The frame shows while the field has the focus and the player
// plays by keys: after any key pressed in the window (or its dialogs), or
// when the field was reached by Tab, until the mouse moves over the field. A
// key with Ctrl, Alt or Meta is not the field's.
class FieldKeys : public QObject {
  Q_OBJECT

 public:
  // Attached for the view's life, owned by it.
  static FieldKeys& Attach(FieldView& view);
  // The keys attached to the view, if any.
  [[nodiscard]] static FieldKeys* Of(const FieldView& view);

  // The mouse moved over the field: the frame goes until the next key.
  void PointerMoved();
  // The keyboard's cell to `cell`, as the keys move it: the mouse's move
  // onto it for the game.
  void MoveTo(KeyCell cell);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit FieldKeys(FieldView& view);

  bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);
  // The main window and the dialogs it owns.
  [[nodiscard]] bool InOurWindows(const QObject* watched) const;
  void ShowFrameIfKeyed();

  FieldView& view_;
  bool keyInput_ = false;
};

}  // namespace tarvol
