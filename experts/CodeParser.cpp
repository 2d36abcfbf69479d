// The unit reader. The reader's returned count bounds the text: characters past it read as NUL,
// and once a short block was seen no further block is asked for.
#include "experts/CodeParser.h"

#include "experts/Library.h"
#include "rtl/Paths.h"
#include "rtl/SysUtils.h"

#include <cstring>

namespace experts {

TCodeParser::TCodeParser(TParserMode mode) {
    FMode = mode;
    // Without the IDE's object the names are as if the IDE answered with empty ones.
    std::string current = ToolServices ? ToolServices->GetCurrentFile() : std::string();
    CheckFileKind(current);
    // The kind is checked even without the IDE's object, so for the code and property modes an
    // empty name fails with the kind message before "Could not open" is reached.
    if (!ToolServices) CouldNotOpen();
    ToolServices->OpenFile(FFileName);
    FModule.Reset(ToolServices->GetModuleInterface(FFileName));
    if (!FModule) CouldNotOpen();
    FEditor.Reset(FModule->GetEditorInterface());
    if (!FEditor) CouldNotOpen();
}

void TCodeParser::CouldNotOpen() const { throw ECodeParseError("Could not open " + FFileName); }

void TCodeParser::CheckFileKind(const std::string& fileName) {
    const std::string ext = rtl::UpperCase(rtl::ExtractFileExt(fileName));
    if (FMode == pmCode) {
        if (ext != ".PAS" && ext != ".DPR")
            throw ECodeParseError("You can only insert code into a Unit or Project file");
    } else if (FMode == pmProperty) {
        if (ext != ".PAS") throw ECodeParseError("You can only insert a property into a Unit file");
    } else {
        // Other modes leave FFileName unset.
        return;
    }
    FFileName = fileName;
}

host::TInterfaceRef<host::TIEditReader> TCodeParser::CreateReader() const {
    host::TInterfaceRef<host::TIEditReader> reader;
    if (FEditor) reader = FEditor->CreateReader();
    if (!reader) CouldNotOpen();
    return reader;
}

host::TInterfaceRef<host::TIEditWriter> TCodeParser::CreateWriter() const {
    host::TInterfaceRef<host::TIEditWriter> writer;
    if (FEditor) writer = FEditor->CreateWriter();
    if (!writer) CouldNotOpen();
    return writer;
}

void TCodeParser::ResetReader() {
    // Putting the index at BlockSize - 1 makes the next ReadChar fetch a fresh block at the
    // current position.
    FIndex = BlockSize - 1;
    FBlockCount = 0;
    FTextEnded = false;
}

std::pair<char, char> TCodeParser::ReadChar(host::TIEditReader* reader) {
    // A block holds 2001 characters but the position moves by 2000, so its last character is read
    // again as the next block's first; this gives the pair's second character across block
    // borders.
    if (FIndex >= BlockSize - 1) {
        FIndex = 0;
        std::memset(FBlock, 0, sizeof FBlock);
        FBlockCount = 0;
        if (!FTextEnded && FPosition >= 0 && reader) {
            int got = reader->GetText(FPosition, FBlock, BlockSize);
            // The count is clamped to 0..BlockSize, and the rest of the block is zeroed so that
            // unread characters read as NUL.
            FBlockCount = got < 0 ? 0 : got > BlockSize ? BlockSize : got;
            std::memset(FBlock + FBlockCount, 0, sizeof FBlock - FBlockCount);
            if (FBlockCount < BlockSize) FTextEnded = true;
        }
        if (FPosition >= 0) FPosition += BlockSize - 1;
    }
    std::pair<char, char> pair{FBlock[FIndex], FBlock[FIndex + 1]};
    ++FIndex;
    return pair;
}

std::string TCodeParser::ReadLine(host::TIEditReader* reader) {
    std::string line;
    for (;;) {
        auto [c, next] = ReadChar(reader);
        // Only the CR is used up; the LF is left as the next line's first character.
        if (c == '\r' && next == '\n') break;
        // Two NULs in a row mark the end, and the position becomes -1 so AtEnd reports it; a
        // single NUL is kept in the line.
        if (c == '\0' && next == '\0') {
            FPosition = -1;
            break;
        }
        // The length is checked before appending, so 499 characters pass and the 500th raises.
        if (static_cast<int>(line.size()) >= MaxLineLength)
            throw ECodeParseError("Code line exceeds " + std::to_string(MaxLineLength) + " characters in length");
        line += c;
    }
    return line;
}

} // namespace experts
