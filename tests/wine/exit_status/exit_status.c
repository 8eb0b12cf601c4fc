/* Starts a Windows program as its parent, waits for it and reports the exit code Windows
 * gives a parent, on standard error: "exit-status: ended with exit code N".
 *
 * Under Wine the status of the wine process will not do on a busy machine: once a program
 * has ended, wineserver waits about half a second for its unix process to be gone and then
 * kills it, and the status of the wine process is then that signal. The exit code the
 * program ended with is kept by wineserver and given to its parent.
 *
 * Usage: wine exit-status.exe PROGRAM [ARGUMENTS...]   (the rest of the command line is the
 * program's own). A program of the windows subsystem, like the ones it starts, so that no
 * console is made for either; the program gets this one's standard handles.
 *
 *        wine exit-status.exe --desktop   starts the prefix's desktop process, waits until
 * it lists the screen's mode ("exit-status: desktop at 800x600"; up to a minute) and then
 * stays, keeping the desktop up until it is killed (the desktop process of a prefix ends
 * with the last program that runs there), so that a test's program is not the one that
 * brings the desktop up. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* The command line after this program's own name. */
static char* rest_of_command_line(void) {
  char* line = GetCommandLineA();
  if (*line == '"') {
    ++line;
    while (*line != '\0' && *line != '"') ++line;
    if (*line == '"') ++line;
  } else {
    while (*line != '\0' && *line != ' ' && *line != '\t') ++line;
  }
  while (*line == ' ' || *line == '\t') ++line;
  return line;
}

static void report(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, (DWORD)strlen(text), &written, NULL);
}

static int wait_for_desktop(void) {
  GetDesktopWindow();
  char text[96];
  for (int tries = 0; tries < 600; ++tries) {
    DEVMODEA mode;
    ZeroMemory(&mode, sizeof mode);
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsA(NULL, ENUM_CURRENT_SETTINGS, &mode) && mode.dmPelsWidth > 0) {
      snprintf(text, sizeof text, "exit-status: desktop at %lux%lu\n",
               (unsigned long)mode.dmPelsWidth, (unsigned long)mode.dmPelsHeight);
      report(text);
      Sleep(INFINITE);
    }
    Sleep(100);
  }
  report("exit-status: the desktop lists no mode\n");
  return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR arguments, int show) {
  (void)instance;
  (void)previous;
  (void)arguments;
  (void)show;
  char* command = rest_of_command_line();
  if (strcmp(command, "--desktop") == 0) return wait_for_desktop();
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  if (*command == '\0' ||
      !CreateProcessA(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process)) {
    char text[160];
    snprintf(text, sizeof text, "exit-status: cannot start the program (error %lu)\n",
             (unsigned long)GetLastError());
    report(text);
    return 126;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  char text[96];
  snprintf(text, sizeof text, "exit-status: ended with exit code %ld\n", (long)(LONG)code);
  report(text);
  return (int)code;
}
