// pitchline: the game. See README.md for the command line and the script player.
#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  int code = 0;
  auto options = pl::app::ParseOptions(argc, argv, &code);
  if (!options) return code;
  return pl::app::Run(*options);
}
