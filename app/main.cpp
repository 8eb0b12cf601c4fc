// The program: runs the demo and ends with its exit code.
#include "app/entry.h"

namespace {
// Stands for the program instance that the window class is registered with.
char programInstance;
}

int main() { return runDemo(&programInstance); }
