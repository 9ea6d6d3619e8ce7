#include "app/widgets/field_view.h"
