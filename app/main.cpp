// The program: works from the folder that holds data/, runs the demo and ends with its
// exit code.
#include "app/entry.h"
#include "platform/data_folder.h"
#include "platform/window.h"

int main() {
  platform::enterDataFolder();  // none found: each file says it is missing, as ever
  return app::runDemo(platform::programInstance());
}
