// Edit > Delete on the ZaroreDaz cursor cell of the current level.
#pragma once

// The first rule that matches the cell deletes (or, for defined ducts and junctions,
// undefines) its object, asking the user where the object's delete asks; an icon without a
// record goes without a question. 1 when the cell changed; 0 when declined, refused, or when
// nothing there can be deleted here (a beep).
int command_delete_at_cursor();
