// File > Save ZaroreDaz to .BMP File: the whole grid of the current level drawn at the current
// cell size into a 16-bit off-screen bitmap and written as a Windows bitmap file.
#pragma once
#include <windows.h>

#include "core/BmpFile.h"

// The command: draws, tells the size and asks, asks for a file name (file_save_dialog, type
// "BMP"), checks the free space, writes.
void sketch_save_bitmap(HWND owner);

// File > Save ZaroreDaz to .BMP File as a command handler.
void command_save_bitmap(HWND window, int32_t id, HWND control, int32_t notification);

// The header of the last bitmap drawn (width, height, bit count, compression, colour count as
// the platform made it).
const BmpInfoHeader& bitmap_last_header();
