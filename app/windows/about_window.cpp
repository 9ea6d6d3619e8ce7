#include "app/windows/about_window.h"

#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include "app/platform/first_placement/first_placement.h"
#include "app/platform/fixed_frame/fixed_frame.h"
#include "app/platform/licence_texts.h"
#include "app/platform/title_bar/title_bar.h"
#include "app/widgets/fonts.h"
#include "app/widgets/picture_image.h"
#include "app/widgets/system_colours.h"
#include "render/about_picture.h"
#include "render/jpeg.h"

namespace tarvol {
namespace {

// The window's layout asks for "no colour" as its background; we show the
// sea-green of the 16-colour palette, which keeps both the dark credit lines
// and the light title readable.
const QColor kBackground{0x00, 0x80, 0x80};

const QColor kNoticeGrey{0xA0, 0xA0, 0xA4};
const QColor kNavy{0x00, 0x00, 0x80};
const QColor kBlue{0x00, 0x00, 0xFF};
const QColor kPurple{0x80, 0x00, 0x80};
const QColor kAqua{0x00, 0xFF, 0xFF};
const QColor kRed{0xFF, 0x00, 0x00};

constexpr const char* kSans = "MS Sans Serif";
constexpr const char* kSerif = "MS Serif";

enum class Background { Transparent, Opaque };

// A label that sizes itself to its text, keeping its top-left corner. An
// opaque one fills its rectangle with the window's colour first.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QPoint topLeft, const QFont& font,
                 const QColor& colour, Background background) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setAutoFillBackground(background == Background::Opaque);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->move(topLeft);
  label->adjustSize();
  return label;
}

// Lowered box: top and left edges in the button-shadow colour, bottom and
// right in the button-highlight colour; the top-right corner belongs to the
// highlight, the bottom-left to the shadow.
class Bevel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int right = width() - 1, bottom = height() - 1;
    painter.fillRect(0, 0, 1, height(), kBtnShadow);
    painter.fillRect(0, 0, right, 1, kBtnShadow);
    painter.fillRect(right, 0, 1, height(), kBtnHighlight);
    painter.fillRect(1, bottom, right, 1, kBtnHighlight);
  }
};

// A rectangle with a 1-pixel outline and a solid white inside.
class Shape : public QWidget {
 public:
  Shape(QWidget* parent, QColor outline) : QWidget(parent), outline_(outline) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(outline_, 1));
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
  }

 private:
  QColor outline_;
};

// Shows its picture stretched to its own size, proportions ignored; nothing
// at all when there is no picture.
class StretchedImage : public QWidget {
 public:
  StretchedImage(QWidget* parent, QImage image) : QWidget(parent), image_(std::move(image)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_.isNull()) return;
    QPainter painter(this);
    // Smooth scaling from the full picture also keeps it sharp on a scaled
    // (HiDPI) screen, where the control has more device pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
  }

 private:
  QImage image_;
};

QImage AboutPicture() {
  const auto picture = render::DecodeJpeg(render::AboutPictureJpeg());
  return picture ? ToQImage(*picture, QImage::Format_RGB32) : QImage();
}

template <typename Control, typename... Args>
Control* AddControl(QWidget* parent, const char* name, const QRect& geometry, Args&&... args) {
  auto* control = new Control(parent, std::forward<Args>(args)...);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(geometry);
  return control;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | kFixedFrame) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Reference"));
  setFixedSize(kClientWidth, kClientHeight);
  QPalette windowPalette = palette();
  windowPalette.setColor(QPalette::Window, kBackground);
  setPalette(windowPalette);
  setAutoFillBackground(true);

  // Placed by its real frame when first shown, at its place unless that
  // would reach off the screen; later showings keep wherever the person
  // moved it.
  PlaceWhenShown(*this, [](const QSize& outer, const QRect&, const QRect& available) {
    return FitOnScreen(QRect(kPlace, outer), available);
  });
  HoldFixedFrame(*this);
}

void TForm1::setVisible(bool visible) {
  // The controls cost a JPEG decode and two fonts: made just before the
  // window is first shown, they stay out of the program's start-up.
  if (visible && !built_) {
    BuildControls();
    UseOwnTitleBarOnWayland(*this);
    built_ = true;
  }
  QDialog::setVisible(visible);
}

void TForm1::BuildControls() {
  // Creation order is stacking order; nothing overlaps.
  auto* notice = AddLabel(this, "Label1",
                          QStringLiteral("Ця програма охороняється законом про авторське право. Її копіювання "
                                         "та розповсюдження без дозволу розробників заборонено."),
                          {160, 168}, LayoutFont(kSerif, 11), kNoticeGrey, Background::Transparent);
  notice->setWordWrap(true);
  notice->resize(329, notice->heightForWidth(329));

  auto* image = AddControl<StretchedImage>(this, "Image1", {16, 16, 121, 193}, AboutPicture());
  image->setAccessibleName(QStringLiteral("Портрет"));
  image->setAccessibleDescription(QStringLiteral("Моряк на тлі моря"));
  AddControl<Bevel>(this, "Bevel1", {8, 8, 137, 209});

  const QFont credits = LayoutFont(kSans, 11);
  AddLabel(this, "Label2", QStringLiteral("Chat: none"), {304, 136}, credits, kNavy, Background::Opaque);
  AddLabel(this, "Label3", QStringLiteral("Tarvol project, 2026"), {160, 72}, credits, kBlue, Background::Transparent);
  AddLabel(this, "Label5", QStringLiteral("Розробник:"), {152, 40}, LayoutFont(kSans, 13, true), kPurple,
           Background::Opaque);
  AddLabel(this, "Label6", QStringLiteral("Tarvol developers"), {160, 88}, credits, kNavy, Background::Opaque);
  AddLabel(this, "Label4", QStringLiteral("tarvol.example.org"), {160, 104}, credits, kNavy, Background::Opaque);
  AddLabel(this, "Label7", QStringLiteral("tarvol@example.org"), {160, 120}, credits, kNavy, Background::Opaque);
  AddLabel(this, "Label8", QStringLiteral("Phone: none"), {160, 136}, credits, kNavy, Background::Opaque);

  AddControl<Shape>(this, "Shape1", {152, 65, 4, 96}, kAqua);
  AddControl<Shape>(this, "Shape2", {152, 168, 4, 49}, kRed);

  // Centred, but the label is exactly as wide as its text, so it still
  // starts at its left edge.
  auto* title = AddLabel(this, "Label9", QStringLiteral("Tarvol v.1.0"), {248, 8}, LayoutFont(kSans, 19, true), kInfoBk,
                         Background::Transparent);
  title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  // Qt's notice among the window's notices, as Qt's licence asks of a
  // program that shows its own: one line under the game's, in its look,
  // whose link opens the rest (QtNoticeText, and Qt's own About box).
  auto* qt =
      AddLabel(this, "QtNotice",
               QStringLiteral("Qt \u00A9 The Qt Company Ltd. and others, "
                              "<a href=\"qt\" style=\"color: #A0A0A4\">LGPL-3</a>"),
               {160, notice->geometry().bottom() + 1}, LayoutFont(kSerif, 11), kNoticeGrey, Background::Transparent);
  qt->setTextFormat(Qt::RichText);
  qt->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  qt->adjustSize();
  connect(qt, &QLabel::linkActivated, this, [this] { ShowQtNotice(); });
}

void TForm1::ShowQtNotice() {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Qt"), QtNoticeText(), QMessageBox::Close, this);
  box.setObjectName(QStringLiteral("QtNoticeBox"));
  const QAbstractButton* aboutQt = box.addButton(QStringLiteral("About Qt"), QMessageBox::ActionRole);
  box.exec();
  if (box.clickedButton() == aboutQt) QMessageBox::aboutQt(this, QStringLiteral("About Qt"));
}

QString QtNoticeText() {
  return QStringLiteral(
             "Tarvol uses Qt %1.\n\n"
             "Copyright (C) The Qt Company Ltd. and other contributors.\n\n"
             "Qt is under the GNU Lesser General Public License, version 3 (LGPL-3), which adds to the GNU "
             "General Public License, version 3 (GPL-3). The full texts of both are %2.")
      .arg(QString::fromLatin1(qVersion()), LicenceTextsPlace());
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Escape and Enter close it, as they close a message box: a keyboard
  // player has no close box to click, and not every desktop closes a window
  // on Alt+F4.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      close();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace tarvol
