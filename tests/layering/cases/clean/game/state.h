#include "render/field.h"
