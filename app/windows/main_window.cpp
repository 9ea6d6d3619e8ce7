#include "app/windows/main_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <ctime>

#include "app/accessibility/field_accessible.h"
#include "app/input/field_keys.h"
#include "app/input/menu_keys.h"
#include "app/input/pointer_router.h"
#include "app/input/reader_keys.h"
#include "app/platform/first_placement/first_placement.h"
#include "app/platform/fixed_frame/fixed_frame.h"
#include "app/platform/title_bar/title_bar.h"
#include "app/widgets/bevel_panel.h"
#include "app/widgets/field_view.h"
#include "app/widgets/fonts.h"
#include "app/widgets/system_colours.h"
#include "app/windows/show_modal.h"
#include "game/lifecycle.h"
#include "game/placement.h"
#include "game/shots.h"

namespace tarvol {
namespace {

using Bevel = BevelPanel::Bevel;

constexpr int kClientWidth = 541;
constexpr int kClientHeight = 285;
constexpr int kStatusBarHeight = 19;
constexpr int kT2IntervalMs = 200;
constexpr int kT1IntervalMs = 300;

const QColor kSilver(192, 192, 192);
const QColor kSkyBlue(166, 202, 240);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kCream(255, 251, 240);
const QColor kGray(128, 128, 128);
const QColor kNavy(0, 0, 128);

// The fixed third panel of the status bar.
constexpr const char* kCredit = "Tarvol developers";

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

BevelPanel* MakePanel(QWidget* parent, const char* name, QRect geometry, Bevel outer, Bevel inner, int bevelWidth,
                      QColor color) {
  auto* panel = new BevelPanel(parent, outer, inner, bevelWidth, color);
  panel->setObjectName(name);
  panel->setGeometry(geometry);
  return panel;
}

// An opaque label with its text at the top, centred across.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, QColor background, const QFont& font,
                  QColor textColor) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setFont(font);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, textColor);
  label->setPalette(palette);
  return label;
}

void SetLabelText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void SetBackground(QWidget* widget, QColor color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

TTTarvol::TTTarvol(QWidget* parent)
    : QMainWindow(parent),
      tiles_(render::LoadTileSet()),
      t2_(this, "T2", kT2IntervalMs, [this] { T2Timer(); }),
      t1_(this, "T1", kT1IntervalMs, [this] { T1Timer(); }) {
  // Before any control exists: a label asks for its accessible interface
  // as soon as it gets a text, and keeps the first one it gets.
  InstallAccessibility();
  setObjectName("TTarvol");
  setWindowTitle("Tarvol v.1.0");
  // Fixed single border: system menu, minimise and close, never maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | kFixedFrame);
  setFont(LayoutFont("MS Sans Serif", 11));
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, kWindowText);
  setPalette(palette);

  BuildMenu();
  BuildPanels();
  BuildStatusBar();
  BuildInput();
  AttachTextNames(*this);

  // The client area is what lies under the menu bar, as the menu bar is part
  // of the window here. The bar is as high as the layout will make it at this
  // width, which is not its size hint under every style (Windows' is a pixel
  // higher).
  int menuHeight = menuBar()->heightForWidth(kClientWidth);
  if (menuHeight < 0) menuHeight = menuBar()->sizeHint().height();
  setFixedSize(kClientWidth, menuHeight + kClientHeight);
  UseOwnTitleBarOnWayland(*this);
  HoldFixedFrame(*this);
  PlaceWhenShown(*this, CentreOnScreen);

  FormCreate();
}

void TTTarvol::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  QMenu* game = bar->addMenu("Game");
  game->setObjectName("NGame");
  game->menuAction()->setObjectName("NGameAction");
  // The drop-down is a window of its own; let it take the menu bar's font.
  game->setAttribute(Qt::WA_WindowPropagation);
  QAction* newGame = game->addAction("New");
  newGame->setObjectName("NNew");
  game->addSeparator()->setObjectName("N1");
  QAction* exitGame = game->addAction("Exit");
  exitGame->setObjectName("N2");
  QAction* help = bar->addAction("Reference");
  help->setObjectName("NHelp");

  connect(newGame, &QAction::triggered, this, [this] { NNewClick(); });
  connect(exitGame, &QAction::triggered, this, [this] { N2Click(); });
  connect(help, &QAction::triggered, this, [this] { NHelpClick(); });
}

void TTTarvol::BuildPanels() {
  auto* panel1 = new BevelPanel(this, Bevel::Raised, Bevel::Lowered, 5, kSkyBlue);
  panel1->setObjectName("Panel1");
  panel1->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
  setCentralWidget(panel1);
  BuildFields(*panel1);
  BuildScoreBlock(*panel1);
  BuildMessageLine(*panel1);
}

void TTTarvol::BuildFields(QWidget& panel1) {
  // The two fields, each in a frame under its heading.
  struct Side {
    const char* frame;
    const char* heading;
    const char* image;
    int left;
    QColor color;
    QColor textColor;
    const char* caption;
    render::Field* field;
    FieldView** view;
    FieldSide side;
  };
  const Side sides[] = {
      {"P1", "Name1", "IPole1", 16, kYellow, kBlue, "People", &field1_, &iPole1_, FieldSide::People},
      {"P2", "Name2", "IPole2", 344, kRed, kCream, "Computer", &field2_, &iPole2_, FieldSide::Computer},
  };
  const QFont headingFont = LayoutFont("Bookman Old Style", 16, true);
  for (const Side& side : sides) {
    BevelPanel* frame =
        MakePanel(&panel1, side.frame, {side.left, 24, 169, 193}, Bevel::Raised, Bevel::Lowered, 2, kBtnFace);
    BevelPanel* heading = MakePanel(frame, side.heading, {4, 4, 161, 24}, Bevel::Raised, Bevel::Raised, 1, side.color);
    heading->setFont(headingFont);
    heading->SetTextColor(side.textColor);
    heading->SetCaption(side.caption);
    auto* view = new FieldView(*side.field, frame);
    view->setObjectName(side.image);
    view->move(4, 28);
    FieldKeys::Attach(*view);
    // Each field is read by its heading's caption.
    AttachCellNames(*view, tiles_, side.side, side.caption);
    *side.view = view;
  }
  // Both fields report their moves to the person's handler, as the game
  // wants: it tells the fields apart by its flags, not by who reported.
  iPole1_->onMove = [this](int x, int y) { IPole1MouseMove(x, y); };
  iPole2_->onMove = [this](int x, int y) { IPole1MouseMove(x, y); };
  iPole1_->onPress = [this] { IPole1MouseDown(); };
  iPole2_->onPress = [this] { IPole2MouseDown(); };
}

void TTTarvol::BuildScoreBlock(QWidget& panel1) {
  BevelPanel* panel2 = MakePanel(&panel1, "Panel2", {200, 24, 129, 114}, Bevel::Raised, Bevel::Lowered, 1, kSilver);
  BevelPanel* panel3 = MakePanel(panel2, "Panel3", {2, 2, 125, 55}, Bevel::Raised, Bevel::Raised, 1, kGray);
  panel3->setFont(LayoutFont("Comic Sans MS", 21, true));
  QLabel* label1 =
      MakeLabel(panel3, "Label1", {2, 2, 121, 24}, kBlue, LayoutFont("Bookman Old Style", 21, true), kYellow);
  label1->setText("ACCOUNT");
  schet_ = MakeLabel(panel3, "Schet", {2, 26, 121, 27}, kBlue, LayoutFont("Comic Sans MS", 16, true), kNavy);
  BevelPanel* panel4 = MakePanel(panel2, "Panel4", {2, 57, 125, 32}, Bevel::Raised, Bevel::None, 1, kYellow);
  panel4->setFont(LayoutFont("Comic Sans MS", 19));
  panel4->SetTextColor(kBlue);
  panel4->SetCaption("Ships");
  ss_ = MakeLabel(panel2, "ss", {2, 89, 125, 23}, kYellow, LayoutFont("Comic Sans MS", 16, true), kRed);
}

void TTTarvol::BuildMessageLine(QWidget& panel1) {
  info_ = MakePanel(&panel1, "Info", {10, 222, 521, 34}, Bevel::Raised, Bevel::Lowered, 1, kHighlightText);
  info_->setFont(LayoutFont("Book Antiqua", 16, true));
  info_->SetTextColor(kSkyBlue);
}

void TTTarvol::BuildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName("SB");
  bar->setSizeGripEnabled(false);
  bar->setFixedHeight(kStatusBarHeight);
  SetBackground(bar, kBtnFace);
  setStatusBar(bar);
  // Placed by hand, not added to the bar, so that each panel keeps its own
  // width and the bar adds no spacing of its own.
  const int widths[] = {50, 50, 300};
  int left = 0;
  for (int i = 0; i < 3; ++i) {
    BevelPanel* panel =
        MakePanel(bar, "", {left, 2, widths[i], kStatusBarHeight - 2}, Bevel::Lowered, Bevel::None, 1, kBtnFace);
    panel->setObjectName(QStringLiteral("SB%1").arg(i));
    panel->SetTextColor(kWindowText);
    sbPanels_[static_cast<std::size_t>(i)] = panel;
    left += widths[i];
  }
  sbPanels_[2]->SetCaption(kCredit);
}

void TTTarvol::BuildInput() {
  RoutePointerToFields(*this);
  // Tab and Shift+Tab go between the two fields, the person's first.
  setTabOrder(iPole1_, iPole2_);
  OpenMenuBarOnF10(*this);
  RememberFieldFocus(*this);

  announcer_ = &Announcer::Attach(*this, {*iPole1_, *iPole2_, tiles_, [this] { return ShownNow(); }});
  const ReaderCommands commands{
      [this] { announcer_->Summary(); },
      [this] { announcer_->LastShots(); },
      [this] {
        const std::optional<KeyCell> shot = announcer_->LastShot();
        if (!shot) {
          announcer_->LastShots();
          return;
        }
        iPole1_->setFocus(Qt::ShortcutFocusReason);
        if (FieldKeys* keys = FieldKeys::Of(*iPole1_)) keys->MoveTo(*shot);
      },
      [this] { announcer_->Repeat(); },
  };
  AttachReaderKeys(*iPole1_, commands);
  AttachReaderKeys(*iPole2_, commands);
}

Shown TTTarvol::ShownNow() const {
  return {info_->Caption().toStdString(),        schet_->text().toStdString(),          ss_->text().toStdString(),
          sbPanels_[0]->Caption().toStdString(), sbPanels_[1]->Caption().toStdString(), t1_.Enabled() || t2_.Enabled()};
}

void TTTarvol::FormCreate() {
  Run([](GameState& g, GameWindow& w) { tarvol::FormCreate(g, w, static_cast<unsigned>(std::time(nullptr))); });
}

void TTTarvol::RepaintFields() {
  iPole1_->RepaintDirty();
  iPole2_->RepaintDirty();
}

void TTTarvol::SetInfo(std::string_view text) { info_->SetCaption(FromUtf8(text)); }

void TTTarvol::SetSchet(std::string_view text) { SetLabelText(schet_, FromUtf8(text)); }

void TTTarvol::SetSs(std::string_view text) { SetLabelText(ss_, FromUtf8(text)); }

void TTTarvol::SetStatusText(int panel, std::string_view text) {
  // The third panel is the window's own.
  if (panel < 0 || panel > 1) return;
  sbPanels_[static_cast<std::size_t>(panel)]->SetCaption(FromUtf8(text));
}

void TTTarvol::NNewClick() { Run(tarvol::NNewClick, Narrator::Cause::NewGame); }

void TTTarvol::IPole1MouseMove(int x, int y) {
  Run([x, y](GameState& g, GameWindow& w) { tarvol::IPole1MouseMove(g, w, x, y); });
}

void TTTarvol::IPole1MouseDown() { Run(tarvol::IPole1MouseDown, Narrator::Cause::Press, FieldSide::People); }

void TTTarvol::IPole2MouseDown() { Run(tarvol::IPole2MouseDown, Narrator::Cause::Press, FieldSide::Computer); }

void TTTarvol::T2Timer() { Run(tarvol::T2Timer, Narrator::Cause::Tick); }

void TTTarvol::T1Timer() { Run(tarvol::T1Timer, Narrator::Cause::Tick); }

void TTTarvol::NHelpClick() {
  if (!form1_) return;
  ShowModal(*form1_);
  // Back to the field the player came from, not to the menu bar that ran
  // the command.
  ReturnFieldFocus(*this);
}

void TTTarvol::N2Click() {
  // Ends the program with status 1 without a close event: nothing to ask,
  // nothing to save, and nothing more is drawn.
  ended_ = true;
  QCoreApplication::exit(1);
}

}  // namespace tarvol
