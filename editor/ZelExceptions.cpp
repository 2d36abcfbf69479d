// The editor library's string table and the messages of the paragraph model's result codes.
#include "editor/ZelExceptions.h"

#include "editor/ParaList.h"

#include <utility>

namespace editor {

// ZelLoadStr maps each known string id to its fixed English text, so every message the library
// shows comes from this one switch.
std::string ZelLoadStr(int id) {
    switch (id) {
    case SNoTimersAvailable: return "No Window's timers are available";
    case SNoControllerAssigned: return "No Controller assigned";
    case SDuplicateCommand: return "Duplicate command found while adding a new command to the table";
    case STableNotFound: return "Command table not found or command table index out of range";
    case SInvalidLineOrCol: return "Invalid line or column";
    case SInvalidLineOrPara: return "Invalid line or paragraph index";
    case SInvalidPageIndex: return "Invalid page index value";
    case SInvalidTabFont: return "Invalid font. toRight oriented tabs require a True-Type font";
    case SInvalidFixedFont: return "Invalid font assignment. Font must be a fixed font";
    case SInvalidFontParam: return "Invalid font assignemnt. Font must be a TFont or TZelFixedFont";
    case SOutOfMemory: return "insufficient memory for requested operation";
    case SRegionTooLarge: return "Region is too large (> 64K)";
    case STooManyParas: return "Current operation will exceed the maximum number of allowed paragraphs";
    case SCannotJoin: return "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size";
    case STextTooLarge: return "Current operation will exceed the maximum editor text size";
    case SParaTooLarge: return "Current operation will exceed the maximum paragraph size";
    case SUnknownError: return "Unknown Error condition";
    case SYesChar: return "Y";
    case SNoChar: return "N";
    case STrueChar: return "T";
    case SFalseChar: return "F";
    // An id with no case falls here and yields an empty string, so a caller gets no text rather
    // than an error.
    default: return {};
    }
}

namespace {

// Each refusal of the paragraph model and the string that explains it.
constexpr std::pair<TParaResult, TZelStringId> ResultMessages[] = {
    {TParaResult::OutOfMemory, SOutOfMemory},   {TParaResult::RegionTooLarge, SRegionTooLarge},
    {TParaResult::TooManyParas, STooManyParas}, {TParaResult::CannotJoin, SCannotJoin},
    {TParaResult::TextTooLarge, STextTooLarge}, {TParaResult::ParaTooLarge, SParaTooLarge},
};

} // namespace

// EditorErrorText turns a numeric result code, as passed to DoOnError, back into the matching
// message. For example, the code of TParaResult::CannotJoin matches the fourth pair and returns
// the SCannotJoin text.
std::string EditorErrorText(int code) {
    // The code is compared with Code() of each listed result in table order, and the first match
    // wins.
    for (const auto& [result, id] : ResultMessages)
        if (code == Code(result)) return ZelLoadStr(id);
    // Any code that no listed refusal converts to, including user or unknown codes, gets the
    // generic unknown-error message.
    return ZelLoadStr(SUnknownError);
}

} // namespace editor
