// Fuzzes the script parser: any text must parse or be refused with "script:LINE: ...";
// an exception, a crash or undefined behaviour is a finding. An accepted script's set-up
// (seed, scene, dt, prefs) is read back too, since the runner reads it before start.
#include "app/script.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = pl::app::Script::Parse(text, &error);
  if (!script) {
    if (error.rfind("script:", 0) != 0) std::abort();
    // A refusal quotes a bounded excerpt, never the whole token.
    if (error.size() > 400) std::abort();
    return 0;
  }
  pl::app::ScriptPlayer player(std::move(*script));
  const pl::app::ScriptSetup setup = player.Setup();
  if (setup.dt && !(*setup.dt >= 1e-4f && *setup.dt <= 1.f)) std::abort();
  return 0;
}
