// A control that asks the platform for a menu.
