// The field: its header is included by the tile.
