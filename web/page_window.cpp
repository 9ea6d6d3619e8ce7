// The browser's shell: the main window as the page shows it. The game and
// its pictures are the desktop's own (game/, render/); this file only hands
// what the game writes to the page (web/site/tarvol.js) and the page's
// events to the game's handlers, as app/windows/main_window.cpp does in Qt.
#include <array>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <optional>
#include <string>

#include "access/cell_names.h"
#include "access/keyboard_cursor.h"
#include "access/narration.h"
#include "game/game_window.h"
#include "game/lifecycle.h"
#include "game/placement.h"
#include "game/shots.h"
#include "render/field.h"
#include "render/tile.h"

// What the module asks of the page; `Module.page` is the page's object
// (tarvol.js hands it to the module's factory).
// clang-format off
EM_JS(void, PageSetText, (int id, const char* text, int length), {
  Module.page.setText(id, UTF8ToString(text, length));
});
EM_JS(void, PageSetTimer, (int id, int enabled), {
  Module.page.setTimer(id, enabled !== 0);
});
EM_JS(void, PagePaint, (int side, const void* rgba, int x, int y, int width, int height), {
  Module.page.paint(side, rgba, x, y, width, height);
});
EM_JS(void, PageCellName, (int side, int col, int row, const char* name), {
  Module.page.cellName(side, col, row, UTF8ToString(name));
});
EM_JS(void, PageAnnounce, (const char* text), {
  Module.page.announce(UTF8ToString(text));
});
// clang-format on

namespace tarvol::web {
namespace {

enum TextId { kInfo, kSchet, kSs, kStatus0, kStatus1, kSchetName, kSsName };
enum TimerId { kT1, kT2 };

class PageTimer final : public Timer {
 public:
  explicit PageTimer(int id) : id_(id) {}
  // The page's interval runs on untouched when the game enables a timer
  // that already runs: its period must not start over.
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    PageSetTimer(id_, enabled ? 1 : 0);
  }
  [[nodiscard]] bool Enabled() const override { return enabled_; }

 private:
  int id_;
  bool enabled_ = false;
};

void SendText(int id, const std::string& text) { PageSetText(id, text.data(), static_cast<int>(text.size())); }

class PageWindow final : public GameWindow {
 public:
  render::Field& IPole1() override { return fields_[0]; }
  render::Field& IPole2() override { return fields_[1]; }
  const render::TileSet& Tiles() const override { return tiles_; }
  Timer& T1() override { return t1_; }
  Timer& T2() override { return t2_; }

  void SetInfo(std::string_view text) override { Keep(kInfo, shown_.info, text); }
  void SetSchet(std::string_view text) override {
    if (Keep(kSchet, shown_.schet, text)) SendText(kSchetName, ScoreName(shown_.schet));
  }
  void SetSs(std::string_view text) override {
    if (Keep(kSs, shown_.ss, text)) SendText(kSsName, ShipsAfloatName(shown_.ss));
  }
  void SetStatusText(int panel, std::string_view text) override {
    // The third panel is the page's own.
    if (panel == 0) Keep(kStatus0, shown_.x, text);
    if (panel == 1) Keep(kStatus1, shown_.y, text);
  }

  // Every event runs through here: the handler, then the pictures and the
  // names of what it changed, then what is said of it.
  template <typename Handler>
  void Run(Handler handler, Narrator::Cause cause = Narrator::Cause::Other, FieldSide pressed = FieldSide::People) {
    narrator_.Begin(cause, pressed, Shown());
    handler(state_, *this);
    for (int side = 0; side < 2; ++side) Repaint(side);
    const std::string said =
        narrator_.End(Shown(), [this](FieldSide side, KeyCell cell) { return LookAt(side, cell); });
    if (!said.empty()) Announce(said);
  }

  void Key(int side, int key) {
    KeyCell& cell = keyCells_[static_cast<std::size_t>(side)];
    const bool press = key < 0 || key > static_cast<int>(FieldKey::PageDown);
    if (!press) cell = MoveKeyCell(cell, static_cast<FieldKey>(key));
    MoveOnto(cell);
    if (press) Press(side);
  }

  void MoveOnto(KeyCell cell) {
    Run([cell](GameState& g, GameWindow& w) { IPole1MouseMove(g, w, KeyCellPixel(cell.col), KeyCellPixel(cell.row)); });
  }

  void Press(int side) {
    if (side == 0) {
      Run(IPole1MouseDown, Narrator::Cause::Press, FieldSide::People);
    } else {
      Run(IPole2MouseDown, Narrator::Cause::Press, FieldSide::Computer);
    }
  }

  void Summary() {
    Announce(narrator_.Summary(Shown(), [this](FieldSide side, KeyCell cell) { return LookAt(side, cell); }));
  }
  void LastShots() { Announce(narrator_.LastShots()); }
  void Repeat() {
    if (!last_.empty()) Announce(last_);
  }
  // J: onto the people's cell of the computer's last shot; false when it
  // has not fired yet (its last shots are said instead).
  bool JumpToLastShot() {
    const std::optional<KeyCell> shot = narrator_.LastShot();
    if (!shot) {
      LastShots();
      return false;
    }
    keyCells_[0] = *shot;
    MoveOnto(*shot);
    return true;
  }

  [[nodiscard]] int KeyCellOf(int side) const {
    const KeyCell cell = keyCells_[static_cast<std::size_t>(side)];
    return cell.col | (cell.row << 8);
  }

  GameState& State() { return state_; }

 private:
  bool Keep(int id, std::string& kept, std::string_view text) {
    if (kept == text) return false;
    kept.assign(text);
    SendText(id, kept);
    return true;
  }

  [[nodiscard]] tarvol::Shown Shown() const {
    tarvol::Shown now = shown_;
    now.animating = t1_.Enabled() || t2_.Enabled();
    return now;
  }

  [[nodiscard]] CellLook LookAt(FieldSide side, KeyCell cell) const {
    const render::Field& field = fields_[side == FieldSide::People ? 0 : 1];
    return LookOf(tiles_, field.CellTile(cell.col, cell.row), side);
  }

  // The dirty part of a field into the page's RGBA copy, then onto its
  // canvas; a cell whose look changed gets its new name.
  void Repaint(int side) {
    render::Field& field = fields_[static_cast<std::size_t>(side)];
    const render::Rect dirty = field.TakeDirty();
    if (dirty.Empty()) return;
    auto& rgba = rgba_[static_cast<std::size_t>(side)];
    for (int y = dirty.y; y < dirty.y + dirty.height; ++y) {
      for (int x = dirty.x; x < dirty.x + dirty.width; ++x) {
        const render::Pixel p = field.At(x, y);
        std::uint8_t* out = &rgba[static_cast<std::size_t>((y * render::kFieldSize + x) * 4)];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = 0xFF;
      }
    }
    PagePaint(side, rgba.data(), dirty.x, dirty.y, dirty.width, dirty.height);
    const FieldSide fieldSide = side == 0 ? FieldSide::People : FieldSide::Computer;
    for (int row = 1; row <= render::kCellsPerSide; ++row) {
      for (int col = 1; col <= render::kCellsPerSide; ++col) {
        const CellLook now = LookAt(fieldSide, {col, row});
        std::optional<CellLook>& was =
            looks_[static_cast<std::size_t>(side)][static_cast<std::size_t>((row - 1) * 10 + col - 1)];
        if (was == now) continue;
        was = now;
        narrator_.CellChanged(fieldSide, {col, row}, now);
        const std::string name =
            std::string(LookName(now, fieldSide)) + ", X=" + std::to_string(col) + ", Y=" + std::to_string(row);
        PageCellName(side, col, row, name.c_str());
      }
    }
  }

  void Announce(const std::string& text) {
    last_ = text;
    if (!text.empty()) PageAnnounce(text.c_str());
  }

  render::TileSet tiles_ = render::LoadTileSet();
  std::array<render::Field, 2> fields_;
  std::array<std::array<std::uint8_t, render::kFieldSize * render::kFieldSize * 4>, 2> rgba_{};
  // What each cell's name last said; nothing before the first picture.
  std::array<std::array<std::optional<CellLook>, 100>, 2> looks_{};
  std::array<KeyCell, 2> keyCells_{};
  PageTimer t1_{kT1};
  PageTimer t2_{kT2};
  GameState state_;
  tarvol::Shown shown_;
  Narrator narrator_;
  std::string last_;
};

PageWindow* window = nullptr;

}  // namespace
}  // namespace tarvol::web

using tarvol::web::window;

// The page's events, one call each. Sides: 0 the people's field, 1 the
// computer's.
extern "C" {

// The window's creation; `seed` is the calendar second, as on the desktop.
EMSCRIPTEN_KEEPALIVE void tarvol_start(unsigned seed) {
  if (window == nullptr) window = new tarvol::web::PageWindow();
  window->Run([seed](tarvol::GameState& g, tarvol::GameWindow& w) { tarvol::FormCreate(g, w, seed); });
}

EMSCRIPTEN_KEEPALIVE void tarvol_new_game() { window->Run(tarvol::NNewClick, tarvol::Narrator::Cause::NewGame); }

// A pointer move over either field, relative to the field that reports it.
EMSCRIPTEN_KEEPALIVE void tarvol_move(int x, int y) {
  window->Run([x, y](tarvol::GameState& g, tarvol::GameWindow& w) { tarvol::IPole1MouseMove(g, w, x, y); });
}

EMSCRIPTEN_KEEPALIVE void tarvol_press(int side) { window->Press(side); }

EMSCRIPTEN_KEEPALIVE void tarvol_tick(int timer) {
  window->Run(timer == tarvol::web::kT1 ? tarvol::T1Timer : tarvol::T2Timer, tarvol::Narrator::Cause::Tick);
}

// A field's key: 0 to 7 move the keyboard's cell (tarvol::FieldKey), -1 is
// Space or Enter.
EMSCRIPTEN_KEEPALIVE void tarvol_key(int side, int key) { window->Key(side, key); }
EMSCRIPTEN_KEEPALIVE int tarvol_key_cell(int side) { return window->KeyCellOf(side); }

EMSCRIPTEN_KEEPALIVE void tarvol_say_summary() { window->Summary(); }
EMSCRIPTEN_KEEPALIVE void tarvol_say_last_shots() { window->LastShots(); }
EMSCRIPTEN_KEEPALIVE void tarvol_say_again() { window->Repeat(); }
EMSCRIPTEN_KEEPALIVE int tarvol_jump_to_last_shot() { return window->JumpToLastShot() ? 1 : 0; }
}
