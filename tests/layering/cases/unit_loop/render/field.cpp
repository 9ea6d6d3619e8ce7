#include "render/field.h"
#include "render/tile.h"
