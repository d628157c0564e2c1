// The program's entry point: runs the one application object. Kept in a file of its own so
// that programs with their own main() (the unit tests) do not get it unless they have an
// application object.
#include "fwwinapp.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
