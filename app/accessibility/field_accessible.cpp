#include "app/accessibility/field_accessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "access/narration.h"
#include "app/accessibility/accessible_events.h"
#include "app/widgets/bevel_panel.h"
#include "app/widgets/field_view.h"

namespace tarvol {
namespace {

constexpr int kCells = render::kCellsPerSide;

std::size_t IndexOf(KeyCell cell) { return static_cast<std::size_t>((cell.row - 1) * kCells + (cell.col - 1)); }

}  // namespace

// What a screen reader is told of one field: its name, its cells' names
// read off the tiles they show, and the changes of either. Attached to the
// view, owned by it.
class FieldReading : public QObject {
  Q_OBJECT

 public:
  FieldReading(FieldView& view, const render::TileSet& tiles, FieldSide side, QString caption)
      : QObject(&view), view_(view), tiles_(tiles), side_(side), caption_(std::move(caption)) {
    setObjectName("FieldReading");
    view.installEventFilter(this);
    view.onRepainted = [this](const render::Rect& dirty) { AnnounceChangedCells(dirty); };
    view.onFrameMoved = [this](KeyCell cell) { NotifyCellFocused(view_, cell); };
  }

  static const FieldReading* Of(const FieldView& view) {
    return view.findChild<FieldReading*>("FieldReading", Qt::FindDirectChildrenOnly);
  }

  [[nodiscard]] const QString& Caption() const { return caption_; }
  [[nodiscard]] CellLook Look(KeyCell cell) const {
    return LookOf(tiles_, view_.Field().CellTile(cell.col, cell.row), side_);
  }

  // Told of every change of a cell's look, after the repaint that shows it.
  std::function<void(KeyCell cell, CellLook look)> onLookChanged;

  // "<state>, X=<col>, Y=<row>", the state told by the tile the cell shows.
  [[nodiscard]] QString CellName(KeyCell cell) const {
    const std::string_view state = CellState(tiles_, view_.Field().CellTile(cell.col, cell.row), side_);
    return QStringLiteral("%1, X=%2, Y=%3")
        .arg(QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size())))
        .arg(cell.col)
        .arg(cell.row);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    // After the field's own focus event, which Qt sends once this returns,
    // so that a screen reader lands on the cell, not on the table.
    if (event->type() == QEvent::FocusIn && AccessibleEventsWanted()) {
      QTimer::singleShot(0, this, [this] {
        if (view_.hasFocus()) NotifyCellFocused(view_, view_.FrameCell());
      });
    }
    return false;
  }

 private:
  void AnnounceChangedCells(const render::Rect& dirty) {
    // A tick dirties one cell; a new game the whole field.
    constexpr int kPitch = render::kCellPitch;
    const int lastRow = std::min(kCells, (dirty.y + dirty.height - 1) / kPitch + 1);
    const int lastCol = std::min(kCells, (dirty.x + dirty.width - 1) / kPitch + 1);
    std::vector<KeyCell> changed;
    for (int row = std::max(1, dirty.y / kPitch + 1); row <= lastRow; ++row) {
      for (int col = std::max(1, dirty.x / kPitch + 1); col <= lastCol; ++col) {
        const render::Tile* now = view_.Field().CellTile(col, row);
        const render::Tile* before = std::exchange(shownTiles_[IndexOf({col, row})], now);
        // A cell's name changes with its state, not with every frame of it.
        if (now == before) continue;
        const CellLook look = LookOf(tiles_, now, side_);
        if (look == LookOf(tiles_, before, side_)) continue;
        changed.push_back({col, row});
        if (onLookChanged) onLookChanged({col, row}, look);
      }
    }
    // A field that changes as a whole (a new game clears both) tells only
    // its keyboard's cell. Two events a cell for a field full of shots
    // flood a screen reader's queue: Orca 43 drops the names and the shown
    // objects that come while more than 50 or 100 events wait, and the
    // announcement that follows them was never spoken. Every other cell
    // is read anew when the keyboard comes to it.
    const bool wholeField = changed.size() > kCellsTold;
    for (KeyCell cell : changed) {
      if (!wholeField || cell == view_.FrameCell()) NotifyCellNameChanged(view_, cell);
    }
  }

  // The most cells of a field that one change tells one by one: a shot
  // changes one.
  static constexpr std::size_t kCellsTold = 2;

  FieldView& view_;
  const render::TileSet& tiles_;
  FieldSide side_;
  QString caption_;
  // The tile each cell showed when last repainted, to tell which cells
  // changed.
  std::array<const render::Tile*, kCells * kCells> shownTiles_{};
};

namespace {

// One cell of a field's table. Cells are not objects of their own: the
// table makes each when first asked and owns it.
//
// A cell's role is a list item's, though it keeps its place in the table
// (row, column, the table-cell interface): Orca reads a focused table cell
// with the rest of its row whenever the row changes (its default for tables
// of applications), ten names and nine "not selected" for one arrow key,
// and Orca 48 drops the names of a table cell's ancestors, so the field was
// never named on the way in. A list item it reads alone, by its name, and
// it names the table the item is entered into; the name carries X and Y.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  CellAccessible(FieldView* view, KeyCell cell) : view_(view), cell_(cell) {}

  bool isValid() const override { return view_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !view_) return {};
    const FieldReading* reading = FieldReading::Of(*view_);
    return reading != nullptr ? reading->CellName(cell_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!view_) return {};
    const QPoint origin = view_->mapToGlobal(QPoint(render::TileOrigin(cell_.col), render::TileOrigin(cell_.row)));
    return {origin, QSize(render::kTileSize, render::kTileSize)};
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    // Selected, though not selectable: the keyboard's cell is the one
    // selection, which no one makes. Orca 48 calls a selectable cell the
    // keyboard has already left "not selected" when it comes to it late,
    // behind keys pressed in quick succession.
    QAccessible::State s;
    s.focusable = true;
    if (view_ && view_->FrameCell() == cell_) {
      s.selected = true;
      s.focused = view_->hasFocus();
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  bool isSelected() const override { return view_ && view_->FrameCell() == cell_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return cell_.col - 1; }
  int rowIndex() const override { return cell_.row - 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QPointer<FieldView> view_;
  KeyCell cell_;
};

// A field as a table named by its caption: row r - 1, column c - 1 is the
// cell (c, r); children run row by row.
class FieldAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit FieldAccessible(FieldView* view) : QAccessibleWidget(view, QAccessible::Table) {}
  ~FieldAccessible() override {
    for (QAccessible::Id id : cellIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }
  FieldAccessible(const FieldAccessible&) = delete;
  FieldAccessible& operator=(const FieldAccessible&) = delete;

  QAccessibleInterface* Cell(KeyCell cell) const {
    QAccessible::Id& id = cellIds_[IndexOf(cell)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(new CellAccessible(View(), cell));
    return QAccessible::accessibleInterface(id);
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  int childCount() const override { return kCells * kCells; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= kCells * kCells) return nullptr;
    return Cell({index % kCells + 1, index / kCells + 1});
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const QAccessibleTableCellInterface* cell =
        child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (cell == nullptr || child->parent() != this) return -1;
    return cell->rowIndex() * kCells + cell->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint p = View()->mapFromGlobal(QPoint(x, y));
    if (!View()->rect().contains(p)) return nullptr;
    const int last = render::kFieldSize - 2;  // the closing grid line is column 10's
    return Cell({std::min(p.x(), last) / render::kCellPitch + 1, std::min(p.y(), last) / render::kCellPitch + 1});
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && View()->accessibleName().isEmpty()) {
      const FieldReading* reading = FieldReading::Of(*View());
      return reading != nullptr ? reading->Caption() : QString();
    }
    return QAccessibleWidget::text(t);
  }
  QAccessibleInterface* focusChild() const override { return View()->hasFocus() ? Cell(View()->FrameCell()) : nullptr; }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= kCells || column < 0 || column >= kCells) return nullptr;
    return Cell({column + 1, row + 1});
  }
  int selectedCellCount() const override { return 1; }
  QList<QAccessibleInterface*> selectedCells() const override { return {Cell(View()->FrameCell())}; }
  QString columnDescription(int column) const override { return QStringLiteral("X=%1").arg(column + 1); }
  QString rowDescription(int row) const override { return QStringLiteral("Y=%1").arg(row + 1); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return kCells; }
  int rowCount() const override { return kCells; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  FieldView* View() const { return static_cast<FieldView*>(widget()); }

  mutable std::array<QAccessible::Id, kCells * kCells> cellIds_{};
};

// A text panel or label: its current text is its name and its text.
class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

  QString Text() const {
    if (auto* panel = qobject_cast<BevelPanel*>(widget())) return panel->Caption();
    if (auto* label = qobject_cast<QLabel*>(widget())) return label->text();
    return {};
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return SpokenName();
    return QAccessibleWidget::text(t);
  }

  // The two score labels show bare numbers, "1 : 0"; their names say whose
  // number is whose. Their text stays what they show.
  QString SpokenName() const {
    const QString name = widget()->objectName();
    if (name != QLatin1String("Schet") && name != QLatin1String("ss")) return Text();
    const std::string shown = Text().toStdString();
    return QString::fromStdString(name == QLatin1String("Schet") ? ScoreName(shown) : ShipsAfloatName(shown));
  }

  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    return Text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }
};

// A panel that holds other controls is a frame; one that holds none shows a
// text (a caption, the message line, a status panel).
bool IsTextPanel(const BevelPanel& panel) { return panel.findChildren<QWidget*>().isEmpty(); }

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<FieldView*>(object)) return new FieldAccessible(view);
  if (auto* panel = qobject_cast<BevelPanel*>(object); panel && IsTextPanel(*panel)) return new TextAccessible(panel);
  if (auto* label = qobject_cast<QLabel*>(object); label && label->pixmap().isNull()) return new TextAccessible(label);
  return nullptr;
}

FieldAccessible* TableOf(FieldView& view) {
  return dynamic_cast<FieldAccessible*>(QAccessible::queryAccessibleInterface(&view));
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(Factory); }

void AttachTextNames(QWidget& window) {
  for (BevelPanel* panel : window.findChildren<BevelPanel*>()) {
    if (IsTextPanel(*panel))
      QObject::connect(panel, &BevelPanel::captionChanged, panel, [panel] { NotifyNameChanged(panel); });
  }
}

void AttachCellNames(FieldView& view, const render::TileSet& tiles, FieldSide side, const QString& caption) {
  new FieldReading(view, tiles, side, caption);
}

void NotifyCellFocused(FieldView& view, KeyCell cell) {
  if (!AccessibleEventsWanted()) return;
  if (FieldAccessible* table = TableOf(view)) {
    QAccessibleEvent event(table->Cell(cell), QAccessible::Focus);
    SendAccessibleEvent(event);
  }
}

void NotifyCellNameChanged(FieldView& view, KeyCell cell) {
  if (!AccessibleEventsWanted()) return;
  if (FieldAccessible* table = TableOf(view)) {
    QAccessibleEvent event(table->Cell(cell), QAccessible::NameChanged);
    SendAccessibleEvent(event);
    // Qt's bridge names the object in a name change, not its new name, and
    // a screen reader may drop a name change before anything reads it (Orca
    // 43 did, of table cells); what it has said of the cell stays in its
    // cache, and "where am I" repeats it. A change of the cell's
    // sensitivity, which does not change, is an event they process
    // silently, and processing an event clears that cache.
    QAccessible::State sensitivity;
    sensitivity.disabled = true;
    QAccessibleStateChangeEvent refresh(table->Cell(cell), sensitivity);
    SendAccessibleEvent(refresh);
  }
}

void WatchCellLooks(FieldView& view, std::function<void(KeyCell cell, CellLook look)> watcher) {
  if (auto* reading = const_cast<FieldReading*>(FieldReading::Of(view))) reading->onLookChanged = std::move(watcher);
}

CellLook CellLookOf(const FieldView& view, KeyCell cell) {
  const FieldReading* reading = FieldReading::Of(view);
  return reading != nullptr ? reading->Look(cell) : CellLook::Empty;
}

}  // namespace tarvol

#include "field_accessible.moc"
