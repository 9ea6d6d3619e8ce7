#pragma once

#include <QString>
#include <functional>

class QWidget;

#include "access/cell_names.h"
#include "access/keyboard_cursor.h"
#include "render/tile.h"

namespace tarvol {

class FieldView;

// What a screen reader sees of the window: each field a table of 10 x 10
// cells (in the role of list items, which screen readers read one at a
// time) named by what their pictures show, the keyboard's cell its focused
// and selected cell; each text panel its text. Installed once; the
// interfaces are made only when an assistive technology (or a test) asks.
void InstallAccessibility();

// Makes a field readable: the table is named by `caption`, a cell as
// "<state>, X=<col>, Y=<row>" with its state read off the tile it shows, and
// a screen reader is told when the keyboard's cell moves or a cell's state
// changes.
void AttachCellNames(FieldView& view, const render::TileSet& tiles, FieldSide side, const QString& caption);

// A screen reader is told when the caption of a text panel of the window
// changes (the message line, the status bar); labels tell it themselves.
void AttachTextNames(QWidget& window);

// Events for a field's cells, sent only while someone listens.
void NotifyCellFocused(FieldView& view, KeyCell cell);
void NotifyCellNameChanged(FieldView& view, KeyCell cell);

// A readable field (AttachCellNames) tells `watcher` of each change of a
// cell's look, once the picture shows it; and the look of a cell now.
void WatchCellLooks(FieldView& view, std::function<void(KeyCell cell, CellLook look)> watcher);
[[nodiscard]] CellLook CellLookOf(const FieldView& view, KeyCell cell);

}  // namespace tarvol
