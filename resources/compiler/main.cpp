// tavro_rcc: compiles a resource script into a C++ source file that registers
// every resource's blob with the executable's resource table at load time.
//
//   tavro_rcc script.rc -o out.cpp [-I dir]...
//   tavro_rcc script.rc --pot out.pot --root dir [-I dir]...   the texts for translation
#include <filesystem>
#include <iostream>

#include "emit.h"
#include "lexer.h"
#include "pot.h"
#include "script.h"

int main(int argc, char* argv[]) {
  std::string script, output, pot, root = ".";
  std::vector<std::string> includeDirs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) output = argv[++i];
    else if (arg == "-I" && i + 1 < argc) includeDirs.push_back(argv[++i]);
    else if (arg == "--pot" && i + 1 < argc) pot = argv[++i];
    else if (arg == "--root" && i + 1 < argc) root = argv[++i];
    else if (script.empty()) script = arg;
    else output.clear(), script.clear(), i = argc;  // a second script: usage error below
  }
  if (script.empty() || output.empty() == pot.empty()) {
    std::cerr << "usage: tavro_rcc script.rc -o out.cpp [-I dir]...\n"
                 "       tavro_rcc script.rc --pot out.pot [--root dir] [-I dir]...\n";
    return 2;
  }
  try {
    rcc::Lexer lexer(script, includeDirs);
    std::string origin = std::filesystem::path(script).filename().string();
    if (!pot.empty()) {
      std::vector<rcc::Message> messages;
      rcc::CompileScript(lexer, &messages);
      rcc::WriteFileWhole(pot, rcc::PotText(messages, root));
    } else {
      rcc::WriteFileWhole(output, rcc::EmitRegistrations("tavro_rcc", origin, rcc::CompileScript(lexer)));
    }
  } catch (const rcc::ScriptError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
