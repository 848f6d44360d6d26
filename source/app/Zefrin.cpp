// The program's entry.
#include <windows.h>

#include "app/AppMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) { return app_start(instance, show); }
