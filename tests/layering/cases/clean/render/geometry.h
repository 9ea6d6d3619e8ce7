// Included by the field, and including nothing of the tree.
