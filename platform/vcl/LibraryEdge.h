// The edge of a library the IDE loads: an export runs its body through Guarded, so that no
// exception leaves the library; what the body raised is reported on this side first.
// Implementations in LibraryEdge.cpp.
#pragma once

namespace vcl {

// Reports the exception being handled through the application's handler (its OnException or
// the error box; nothing for a silent abort, nor before the application exists).
void ReportToApplication();

// Body's result; when it raises, Report is called inside the handler and Fallback is the
// answer. Whatever the report raises in turn is dropped.
template <class F, class R>
R Guarded(F&& Body, R Fallback, void (*Report)() = ReportToApplication) noexcept {
    try {
        return Body();
    } catch (...) {
        try {
            Report();
        } catch (...) {}
        return Fallback;
    }
}

template <class F>
void Guarded(F&& Body, void (*Report)() = ReportToApplication) noexcept {
    try {
        Body();
    } catch (...) {
        try {
            Report();
        } catch (...) {}
    }
}

} // namespace vcl
