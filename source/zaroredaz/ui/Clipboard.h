// The icon clipboard of the ZaroreDaz: one object of the current level copied (pasted any
// number of times as new records) or cut (moved by the next paste), and the Edit commands that
// choose what the cursor cell holds.
#pragma once
#include <cstdint>

#include "model/Ducts.h"
#include "model/Jctns.h"
#include "model/Notes.h"
#include "model/Occupants.h"
#include "model/Paths.h"
#include "model/Sources.h"
#include "zaroredaz/Layers.h"

struct ClipboardView;
struct Level;

// Kind of the object held (64 path, 1024 junction or terminal, 128 supply or return, 133
// source/sink, 131 occupant, 42 note, 512 duct segment, 32 zone icon, 130 simple AHS); 0 at
// start, -999 emptied.
extern int32_t clip_kind;
// 1 while a cut waits for its paste.
extern int32_t clip_is_cut;
extern int32_t clip_origin_row, clip_origin_col;
// The level of the last cut; a waiting cut is pasted only there.
extern Level* clip_cut_level;
extern CellCode clip_icon;
// Zone number of the cell (zone icons, supply/return, source/sink) or record number.
extern int32_t clip_number;
extern FlowPath clip_path;
extern Css clip_css;
extern OccupantExposure clip_exposure;
extern Annotation clip_note;
extern DuctSegment clip_duct;
extern int32_t clip_duct_orientation;

// Empties the clipboard (a new, opened or closed project: nothing of the old one may be pasted).
void clip_clear();
// The clipboard as the Paste rule sees it (null when empty).
ClipboardView* clip_view();
// Installed as model_clip_release_hook: empties the clipboard when it holds record `number`
// of `kind`.
void clip_release(int32_t kind, int32_t number);

// Edit > Copy, Cut and Paste on the cursor cell. 1 when something was copied, cut or pasted;
// 0 when refused (Copy and Cut beep), declined or when Paste does not fit the cell.
int clip_command_copy();
int clip_command_cut();
int clip_command_paste(void* owner);

// Completes a cut after its paste: the origin cell emptied, the clipboard emptied.
void clip_cut_finish();
// Installed by the window: redraws the origin cell of a finished cut (null: nothing drawn).
extern void (*clip_origin_redraw_hook)(int32_t row, int32_t col);
