// The program's entry.
#include <windows.h>

#include "app/AppMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
    return app_run(instance, command_line, show);
}
