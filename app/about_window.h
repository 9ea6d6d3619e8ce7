#pragma once

#include <QWidget>

namespace tarvol {

// The About window ("Reference").
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
};

}  // namespace tarvol
