#include "game/state.h"
#include <QTimer>
