#include "app/widgets/bevel_panel.h"

#include <QPainter>

#include "app/widgets/system_colours.h"

namespace tarvol {
namespace {

// One ring of a bevel, one pixel wide, on the edge of `r`. The top-right and
// bottom-left corners take the bottom colour, as the classic look has them.
void DrawRing(QPainter& p, const QRect& r, QColor top, QColor bottom) {
  p.fillRect(r.left(), r.top(), r.width() - 1, 1, top);
  p.fillRect(r.left(), r.top(), 1, r.height(), top);
  p.fillRect(r.right(), r.top(), 1, r.height(), bottom);
  p.fillRect(r.left(), r.bottom(), r.width(), 1, bottom);
}

// Draws `width` rings of one bevel inward from `r` and returns what is left.
QRect DrawBevel(QPainter& p, QRect r, BevelPanel::Bevel bevel, int width) {
  if (bevel == BevelPanel::Bevel::None) return r;
  const bool raised = bevel == BevelPanel::Bevel::Raised;
  for (int i = 0; i < width && r.isValid(); ++i) {
    DrawRing(p, r, raised ? kBtnHighlight : kBtnShadow, raised ? kBtnShadow : kBtnHighlight);
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

}  // namespace

BevelPanel::BevelPanel(QWidget* parent, Bevel outer, Bevel inner, int bevelWidth, QColor color)
    : QWidget(parent), outer_(outer), inner_(inner), bevelWidth_(bevelWidth), color_(color) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
  emit captionChanged();
}

void BevelPanel::SetTextColor(QColor color) {
  textColor_ = color;
  update();
}

int BevelPanel::FrameWidth() const {
  return (outer_ == Bevel::None ? 0 : bevelWidth_) + (inner_ == Bevel::None ? 0 : bevelWidth_);
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), color_);
  QRect inside = DrawBevel(p, rect(), outer_, bevelWidth_);
  inside = DrawBevel(p, inside, inner_, bevelWidth_);
  if (caption_.isEmpty()) return;
  p.setFont(font());
  p.setPen(textColor_);
  p.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

}  // namespace tarvol
