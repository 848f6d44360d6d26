// Duct balance results: the solver's balance file of the project read after a balance run,
// its terminal balance coefficients and constant-flow fan rates copied into the model, or
// the terminals and fans it found invalid listed in Find & Replace.
#pragma once
#include <cstdint>

// Lists records in the Find & Replace window: kind 9 terminals (Junction*), kind 6 duct
// segments (DuctSegment*). Installed by the window side; null lists nothing.
extern void (*balance_list_hook)(void* owner, int32_t kind, void* const* records, int32_t count);

// 0 when the balance file was read, 1 when it was skipped (missing, older than the project
// file, or not openable). A file that does not read cleanly (a word longer than three
// characters, a bad number, a record cut short) is an ERROR and nothing of it is applied.
int balance_apply_results(void* owner);
