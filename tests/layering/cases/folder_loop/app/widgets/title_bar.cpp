#include "app/widgets/title_bar.h"

#include "app/platform/window_menu.h"
