/*
 * Keeps a bounded log of calls made in both directions between the IDE and its libraries. Add
 * appends a call and drops from the front once the deque holds Capacity entries. The free
 * functions route a call into the running IDE's log.
 */
#include "ide/CallLog.h"

#include "ide/Ide.h"

namespace ide {

std::string TCall::Text() const {
    std::string s = Name + "(";
    for (size_t i = 0; i < Args.size(); ++i) {
        if (i) s += ", ";
        s += Args[i];
    }
    return s + ")";
}

void TCallLog::Add(bool fromLibrary, std::string name, std::vector<std::string> args) {
    // This check comes before the push, so the size never exceeds FCapacity: at capacity 4096 the
    // 4097th call pushes out the first.
    if (FCalls.size() >= FCapacity) FCalls.pop_front();
    FCalls.push_back(TCall{fromLibrary, std::move(name), std::move(args)});
}

void TCallLog::SetCapacity(std::size_t capacity) {
    FCapacity = capacity > 0 ? capacity : 1;
    while (FCalls.size() > FCapacity) FCalls.pop_front();
}

std::vector<std::string> TCallLog::Texts(bool fromLibrary) const {
    std::vector<std::string> out;
    for (const TCall& c : FCalls)
        if (c.FromLibrary == fromLibrary) out.push_back(c.Text());
    return out;
}

void RecordCall(std::string name, std::vector<std::string> args) {
    if (TIde* ide = TIde::Current()) ide->CallLog().Add(true, std::move(name), std::move(args));
}

void RecordIdeCall(std::string name, std::vector<std::string> args) {
    if (TIde* ide = TIde::Current()) ide->CallLog().Add(false, std::move(name), std::move(args));
}

} // namespace ide
