#pragma once

class QWidget;

namespace tarvol {

// Hands the mouse presses and moves of a window to its fields (`FieldView`)
// by the rule of the left button: a left button pressed on a field keeps the
// moves and presses on that field while it is held, in that field's
// coordinates wherever the pointer goes; every other press and move belongs
// to the field under the pointer, or to none.
//
// Qt grabs the mouse for the widget where the first held button went down,
// whichever button it was, so the routing is done once for the whole window,
// before Qt hands the event to a widget.
void RoutePointerToFields(QWidget& window);

}  // namespace tarvol
