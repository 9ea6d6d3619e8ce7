#include "app/widgets/title_bar.h"
