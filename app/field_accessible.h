#pragma once

#include "app/keyboard_cursor.h"

namespace tarvol {

class FieldView;

// What a screen reader sees of the window: each field a table of 10 x 10
// cells named by what their pictures show, the keyboard's cell its focused
// and selected cell; each text panel its text. Installed once; the
// interfaces are made only when an assistive technology (or a test) asks.
void InstallAccessibility();

// Events for a field's cells, sent only while someone listens.
void NotifyCellFocused(FieldView& view, KeyCell cell);
void NotifyCellNameChanged(FieldView& view, KeyCell cell);

}  // namespace tarvol
