// The entry point of the Windows programs: the command line arrives as UTF-16 and goes on to
// the program's own main, renamed ProgramMain in its build, as UTF-8, which is what the
// program keeps text and paths in. The console shows UTF-8 output as such.
#include <windows.h>

#include <string>
#include <vector>

#include "utf/wide_text.h"

int ProgramMain(int argc, char** argv);

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(qor::Utf8FromWide(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    SetConsoleOutputCP(CP_UTF8);
    return ProgramMain(argc, pointers.data());
}
