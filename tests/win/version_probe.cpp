// Exits with 1 when the version test reports Windows 10 or later, 0 otherwise.
#include "platform/win32/Win32Platform.h"

int main() { return Win32IsWindows10OrGreater() ? 1 : 0; }
