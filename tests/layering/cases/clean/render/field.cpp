#include "render/geometry.h"
