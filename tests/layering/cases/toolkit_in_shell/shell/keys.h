#include <QKeyEvent>
