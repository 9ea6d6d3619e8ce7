#include "render/field.h"
#include "render/geometry.h"
