/*
 * Checks the two scope guards. TScopeExit runs its action when its scope ends, by return or by
 * exception, unless Dismiss was called first. TUpdateGuard pairs a BeginUpdate on construction
 * with an EndUpdate on destruction.
 */
#include "rtl/ScopeGuards.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// Leaves its scope normally, or by throwing when asked, with a guard counting its runs.
void Leave(int& runs, bool dismiss, bool fail) {
    rtl::TScopeExit guard([&runs] { ++runs; });
    // Dismissing before the throw cancels the action even though the scope then ends by exception.
    if (dismiss) guard.Dismiss();
    if (fail) throw std::runtime_error("failed");
}

} // namespace

TEST(ScopeGuards, TheActionRunsOnEveryWayOutUnlessDismissed) {
    struct TCase {
        bool Dismiss, Fail;
        int Runs;
    } cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 0}, {true, true, 0}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int runs = 0;
        try {
            Leave(runs, cases[i].Dismiss, cases[i].Fail);
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(runs, cases[i].Runs) << "case " << i;
    }
}

TEST(ScopeGuards, AFailingActionReachesTheCallerOnlyWhenNothingElseFailed) {
    auto failing = [](bool fail) {
        // With no fault in flight, the action's own exception reaches the caller. When a first
        // fault is already unwinding, the caller catches that first fault instead and the program
        // carries on.
        rtl::TScopeExit guard([] { throw std::logic_error("clean-up failed"); });
        if (fail) throw std::runtime_error("first fault");
    };
    EXPECT_THROW(failing(false), std::logic_error);
    try {
        failing(true);
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "first fault");
    }
}

TEST(ScopeGuards, UpdateBracketsNestAndCloseOnAThrow) {
    struct TTarget {
        int Depth = 0, Ends = 0;
        void BeginUpdate() { ++Depth; }
        void EndUpdate() {
            --Depth;
            ++Ends;
        }
    } target;
    try {
        // As the throw unwinds, the inner guard closes first and then the outer one, leaving Depth
        // at 0 after two EndUpdate calls.
        rtl::TUpdateGuard outer(target);
        rtl::TUpdateGuard inner(target);
        EXPECT_EQ(target.Depth, 2);
        throw std::runtime_error("mid-way");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(target.Depth, 0);
    EXPECT_EQ(target.Ends, 2);
}
