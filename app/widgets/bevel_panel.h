#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace tarvol {

// A panel with an outer and an inner bevel of a common width, filled with its
// colour, its caption centred on one line. Children are placed by hand inside
// the frame, whose thickness is the sum of the bevels present.
class BevelPanel : public QWidget {
  Q_OBJECT

 public:
  enum class Bevel { None, Raised, Lowered };

  BevelPanel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth, QColor color);

  [[nodiscard]] const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  void SetTextColor(QColor color);
  [[nodiscard]] QColor Color() const { return color_; }
  [[nodiscard]] int FrameWidth() const;

 signals:
  void captionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Bevel outer_;
  Bevel inner_;
  int bevelWidth_;
  QColor color_;
  QColor textColor_;
  QString caption_;
};

}  // namespace tarvol
