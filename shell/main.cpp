#include <windows.h>

#include "shell/run_program.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  return tesvarov::shell::RunProgram();
}
