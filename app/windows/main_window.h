#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>

#include "app/accessibility/announcer.h"
#include "app/windows/qt_timer.h"
#include "game/game_state.h"
#include "game/game_window.h"
#include "render/field.h"
#include "render/tile.h"

class QLabel;

namespace tarvol {

class BevelPanel;
class FieldView;

// The main window: the two fields, the score block, the message line, the
// status bar and the menu. It holds no rules: every event goes to the game's
// handler, and afterwards only what the game changed is repainted.
class TTTarvol : public QMainWindow, public GameWindow {
  Q_OBJECT

 public:
  explicit TTTarvol(QWidget* parent = nullptr);

  // The About window that Reference shows.
  void SetForm1(QWidget* form1) { form1_ = form1; }

  [[nodiscard]] const GameState& State() const { return state_; }

  // GameWindow
  render::Field& IPole1() override { return field1_; }
  render::Field& IPole2() override { return field2_; }
  const render::TileSet& Tiles() const override { return tiles_; }
  Timer& T1() override { return t1_; }
  Timer& T2() override { return t2_; }
  void SetInfo(std::string_view text) override;
  void SetSchet(std::string_view text) override;
  void SetSs(std::string_view text) override;
  void SetStatusText(int panel, std::string_view text) override;

  // Event handlers.
  void NNewClick();
  void IPole1MouseMove(int x, int y);
  void IPole1MouseDown();
  void IPole2MouseDown();
  void T2Timer();
  void T1Timer();
  void NHelpClick();
  void N2Click();

 private:
  void FormCreate();
  void BuildPanels();
  void BuildFields(QWidget& panel1);
  void BuildScoreBlock(QWidget& panel1);
  void BuildMessageLine(QWidget& panel1);
  void BuildStatusBar();
  void BuildMenu();
  void BuildInput();
  void RepaintFields();

  // `cause` and `pressed` tell the screen reader's announcer what the
  // handler answers; it words what the handler changed on the screen.
  template <typename Handler>
  void Run(Handler handler, Narrator::Cause cause = Narrator::Cause::Other, FieldSide pressed = FieldSide::People) {
    // After Game > Exit nothing more happens, not even a tick already due.
    if (ended_) return;
    if (announcer_ != nullptr) announcer_->Begin(cause, pressed);
    handler(state_, *this);
    RepaintFields();
    if (announcer_ != nullptr) announcer_->End();
  }
  [[nodiscard]] Shown ShownNow() const;

  GameState state_;
  render::TileSet tiles_;
  render::Field field1_;
  render::Field field2_;
  QtTimer t2_;
  QtTimer t1_;

  FieldView* iPole1_ = nullptr;
  FieldView* iPole2_ = nullptr;
  BevelPanel* info_ = nullptr;
  QLabel* schet_ = nullptr;
  QLabel* ss_ = nullptr;
  std::array<BevelPanel*, 3> sbPanels_{};
  QPointer<QWidget> form1_;
  Announcer* announcer_ = nullptr;
  bool ended_ = false;
};

}  // namespace tarvol
