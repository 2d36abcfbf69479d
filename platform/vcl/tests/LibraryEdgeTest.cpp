/*
 * Checks vcl::Guarded, which runs a body and returns its result. When the body throws, Guarded
 * calls the given reporter and returns the fallback; a reporter that throws is contained too.
 * Without a reporter, the exception goes to Application's OnException handler. A void body takes
 * only the body and the reporter.
 */
#include "vcl/LibraryEdge.h"

#include "vcl/Forms.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

std::string Reported;

void Remember() {
    // "throw;" rethrows the exception being handled, so Remember works only when Guarded calls it
    // while that exception is active, which the "broken" case shows.
    try {
        throw;
    } catch (const std::exception& e) {
        Reported = e.what();
    }
}

void ReportAndFail() {
    Reported = "report raised";
    throw std::runtime_error("from the report");
}

} // namespace

TEST(LibraryEdge, ABodyThatRaisesIsReportedAndAnswersTheFallback) {
    Reported.clear();
    EXPECT_EQ(vcl::Guarded([] { return 7; }, 0, Remember), 7);
    EXPECT_EQ(Reported, "") << "nothing to report";

    EXPECT_EQ(vcl::Guarded([]() -> int { throw rtl::Exception("broken"); }, -1, Remember), -1);
    EXPECT_EQ(Reported, "broken");

    // A report that raises in turn does not get past the edge either.
    EXPECT_FALSE(vcl::Guarded([]() -> bool { throw std::logic_error("x"); }, false, ReportAndFail));
    EXPECT_EQ(Reported, "report raised");

    Reported.clear();
    bool ran = false;
    vcl::Guarded(
        [&] {
            ran = true;
            throw std::runtime_error("void body");
        },
        Remember);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Reported, "void body");

    // By default the application's handler reports it.
    ASSERT_NE(vcl::Application, nullptr);
    Reported.clear();
    vcl::Application->OnException = [](vcl::TObject*, const std::exception& e) { Reported = e.what(); };
    EXPECT_EQ(vcl::Guarded([]() -> int { throw std::runtime_error("to the application"); }, 3), 3);
    vcl::Application->OnException = nullptr;
    EXPECT_EQ(Reported, "to the application");
}
