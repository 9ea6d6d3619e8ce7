// Asked for by a control.
