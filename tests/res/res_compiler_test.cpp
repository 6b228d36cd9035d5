// The resource compiler refuses a faulty script with the file and line of
// the fault, and writes nothing then.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/res/menu_format.h"
#include "pm/win.h"

namespace {

namespace fs = std::filesystem;

// On success, output holds the generated C++ source; on failure it holds what the compiler
// printed. The tests must look at status before they read output.
struct CompileResult {
  int status;
  std::string output;
};

// Runs the compiler as a separate process in a directory named after the process id, so test
// processes running at the same time do not overwrite each other's files.
CompileResult Compile(const std::string& script) {
  fs::path dir = fs::temp_directory_path() / ("rcc_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "t.rc") << script;
  // Clears any output left under this name, so that finding the file after a failed run can only
  // mean that this run wrote it.
  fs::remove(dir / "t.cpp");
  // The pipe carries standard output only, so standard error is joined to it to catch the messages
  // as well.
  std::string cmd = std::string(TAVRO_RCC) + " " + (dir / "t.rc").string() +
                    " -o " + (dir / "t.cpp").string() + " 2>&1";
  CompileResult run{};
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) run.output += buf;
  // pclose waits for the process and returns its wait status, not the bare exit code: zero means a
  // normal exit with code 0. The output file is read only after this.
  run.status = ::pclose(p);
  if (run.status == 0) {
    std::ifstream in(dir / "t.cpp");
    run.output.assign(std::istreambuf_iterator<char>(in), {});
  } else {
    // A non-fatal check, so the directory is still removed below.
    EXPECT_FALSE(fs::exists(dir / "t.cpp"));
  }
  fs::remove_all(dir);
  return run;
}

TEST(ResourceCompiler, FaultsNameFileAndLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"MENU 1\nBEGIN\n  MENUITEM \"~A\", IDM_NOTHING\nEND\n", "t.rc:3: unknown name IDM_NOTHING"},
      {"ICON 1\nBEGIN\n  \"##\"\n  \"#\"\nEND\n", "t.rc:1: icon row 2 is not square"},
      {"ICON 1\nBEGIN\n  \"#x\"\n  \"##\"\nEND\n", "icon pel 'x'"},
      {"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", "t.rc:4: string id used twice"},
      {"ACCELTABLE 1\nBEGIN\n  \"f\", 14, ALT\nEND\n", "t.rc:3: say CHAR, VIRTUALKEY or SCANCODE"},
      {"MENU 1\nBEGIN\nEND\nMENU 1\nBEGIN\nEND\n", "t.rc:4: resource defined twice"},
      {"MENU 1\nBEGIN\n  MENUITEM \"\\q\", 1\nEND\n", "t.rc:3: unknown escape"},
      {"MENU 1 BEGIN MENUITEM \"caf\xC3\xA9\", 1 END\n", "t.rc:1: texts are code page 850"},
      {"DIALOG 5 \"\", 5, 0, 0, 10, 10, 0\nBEGIN\n  CONTROL \"a\", 1, 0, 0, 5, 5, WC_LISTBOX, 0\nEND\n",
       "t.rc:3: expected WC_BUTTON, WC_STATIC, WC_SCROLLBAR or a class name in quotes"},
      {"DIALOG 5 \"\", 5, 0, 0, 10, 10, 0\nBEGIN\n  CONTROL \"a\", 1, 0, 0, 5, 5, WC_BUTTON\nEND\n",
       "t.rc:4: expected ,"},
  };
  for (const auto& c : cases) {
    CompileResult run = Compile(c.script);
    EXPECT_NE(run.status, 0) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// The bytes of the first blob in a generated source file.
std::vector<std::uint8_t> FirstBlob(const std::string& source) {
  std::vector<std::uint8_t> bytes;
  std::size_t at = source.find("[] = {");
  std::size_t end = source.find("};", at);
  // The marker is six characters long, so at + 6 is the first character inside the braces.
  std::istringstream in(source.substr(at + 6, end - at - 6));
  // Splits at commas. A piece without digits, such as the line break after a trailing comma, is
  // dropped. The numbers must be decimal: stoi would stop at the x of 0x20 and yield 0.
  for (std::string n; std::getline(in, n, ',');)
    if (n.find_first_of("0123456789") != std::string::npos) bytes.push_back(static_cast<std::uint8_t>(std::stoi(n)));
  return bytes;
}

TEST(ResourceCompiler, DefinesAndEscapesReachTheBlob) {
  // Covers a define inside an expression, 0x20 | 1 = 0x21, and two escapes: \t becomes a tab and
  // \x41 becomes A.
  CompileResult run = Compile("#define IDM_ONE 0x20\nMENU 1\nBEGIN\n  MENUITEM \"a\\tb\\x41\", IDM_ONE | 1\nEND\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Register(Type::Menu, 1, kMenu1)"), std::string::npos);
  auto menu = tavro::res::ParseMenuTemplate(FirstBlob(run.output));
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items.size(), 1u);
  EXPECT_EQ(menu->items[0].id, 0x21);
  EXPECT_EQ(menu->items[0].style, MIS_TEXT);
  EXPECT_EQ(menu->items[0].text, "a\tbA");
}

}  // namespace
