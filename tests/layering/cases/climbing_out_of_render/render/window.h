#include "../app/windows/main_window.h"
