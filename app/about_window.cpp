/*
 * Sets up an empty, fixed-size window titled "Reference".
 */
#include "app/about_window.h"

namespace tarvol {

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle("Reference");
  setFixedSize(494, 225);
}

}  // namespace tarvol
