/*
 * Runs a ReaderCommands function when its letter is pressed on a field, through an event filter
 * that sees the key before the field does and is destroyed with it.
 */
#include "app/input/reader_keys.h"

#include <QKeyEvent>
#include <utility>

#include "app/widgets/field_view.h"

namespace tarvol {
namespace {

class ReaderKeys : public QObject {
 public:
  ReaderKeys(FieldView& view, ReaderCommands commands) : QObject(&view), commands_(std::move(commands)) {
    view.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Lower-casing the typed text lets Shift or Caps Lock make no difference: "S" becomes "s" and
    // finds summary.
    const std::function<void()>* command = CommandOf(key->text().toLower());
    // A letter whose function was left empty goes on to the field, like an unknown one; calling an
    // empty std::function would throw.
    if (command == nullptr || !*command) return false;
    (*command)();
    // True keeps the handled key from the field itself.
    return true;
  }

 private:
  // The same key on the layouts a Ukrainian player switches between.
  const std::function<void()>* CommandOf(const QString& text) const {
    if (text == u"s" || text == u"і" || text == u"ы") return &commands_.summary;
    if (text == u"l" || text == u"д") return &commands_.lastShots;
    if (text == u"j" || text == u"о") return &commands_.jumpToLastShot;
    if (text == u"r" || text == u"к") return &commands_.repeat;
    return nullptr;
  }

  ReaderCommands commands_;
};

}  // namespace

void AttachReaderKeys(FieldView& view, ReaderCommands commands) { new ReaderKeys(view, std::move(commands)); }

}  // namespace tarvol
