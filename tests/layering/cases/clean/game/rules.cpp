#include <vector>

#include "game/state.h"
#include "render/field.h"
// #include <QWidget> in a comment is no include
