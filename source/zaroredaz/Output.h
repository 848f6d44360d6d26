// File > Save ZaroreDaz to .BMP File: the whole grid of the current level drawn at the current
// cell size into a 16-bit off-screen bitmap and written as a Windows bitmap file.
#pragma once
#include <windows.h>

#include <commdlg.h>

#include "zaroredaz/BmpFile.h"

// The command: draws, tells the size and asks, asks for a file name, checks the free space,
// writes.
void sketch_save_bitmap(HWND owner);

// File > Save ZaroreDaz to .BMP File as a command handler.
void command_save_bitmap(HWND window, int32_t id, HWND control, int32_t notification);

// The save dialog of the command; tests install their own, which fill lpstrFile and
// lpstrFileTitle as a user's choice would and return TRUE, or FALSE for Cancel. Null restores
// the system's.
using BitmapDialogShow = BOOL (*)(OPENFILENAMEA* record);
void bitmap_dialog_set_platform(BitmapDialogShow show);

// The header of the last bitmap drawn (width, height, bit count, compression, colour count as
// the platform made it).
const BmpInfoHeader& bitmap_last_header();
