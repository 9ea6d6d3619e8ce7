#include "tests/support/fake_window.h"
