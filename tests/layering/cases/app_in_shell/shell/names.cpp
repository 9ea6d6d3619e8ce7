#include "app/input/field_keys.h"
