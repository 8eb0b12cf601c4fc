// The program: runs the demo and ends with its exit code.
#include "app/entry.h"
#include "platform/window.h"

int main() { return runDemo(platform::programInstance()); }
