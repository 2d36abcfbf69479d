// helpc: checks a help source and writes the help file the help system reads.
//
//   helpc <source> <output.HLP>
//
// The source is the help file format of platform/rtl/HelpFiles.h in UTF-8; the help file is the
// same text in cp1252 without its comment lines. A source that is not a sound help file (a link
// to a topic that is not there, a context given twice, ...) fails with its line, and nothing is
// written.
#include "rtl/CodePages.h"
#include "rtl/Files.h"
#include "rtl/HelpFiles.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: helpc <source> <output.HLP>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read the file\n";
        return 1;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = rtl::Utf8ToAnsi(whole.str());
    try {
        (void)rtl::THelpFile::Parse(text);
    } catch (const rtl::EHelpFileError& e) {
        std::cerr << argv[1] << ":" << (e.Line() ? std::to_string(e.Line()) + ":" : std::string()) << " " << e.Reason()
                  << "\n";
        return 1;
    }
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        out += line;
        out += "\r\n";
    }
    try {
        rtl::WriteFileAtomic(argv[2], out);
    } catch (const std::exception& e) {
        std::cerr << argv[2] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
