/*
 * Checks the editor's exception types. MakeEditorError turns a numeric code into a fixed message
 * and keeps the code. Each specific exception carries its own message and can be caught through
 * the base it derives from.
 */
#include "editor/ZelExceptions.h"

#include <gtest/gtest.h>

using namespace editor;

// Codes outside the known set, here 300 and 0, fall back to the generic message but keep their own
// code.
TEST(ZelExceptions, EditorErrorCarriesCodeAndMessage) {
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {263, "insufficient memory for requested operation"},
        {264, "Region is too large (> 64K)"},
        {265, "Current operation will exceed the maximum number of allowed paragraphs"},
        {266, "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size"},
        {267, "Current operation will exceed the maximum editor text size"},
        {268, "Current operation will exceed the maximum paragraph size"},
        {300, "Unknown Error condition"},
        {0, "Unknown Error condition"},
    };
    for (const auto& c : cases) {
        try {
            // Caught as the common base EZelException, yet ClassName still reports EEditorError,
            // so the thrown type is still known after the catch.
            throw MakeEditorError(c.code);
        } catch (const EZelException& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
            EXPECT_EQ(e.Message(), c.message) << c.code;
            EXPECT_STREQ(e.ClassName(), "EEditorError");
        }
    }
}

// Each catch block runs only if the named base is an ancestor of the thrown leaf, and EXPECT_THROW
// checks the same for the rest. A code given to the constructor, as 7 for EEntryFieldError, is
// kept; leaves built without one report 0.
TEST(ZelExceptions, LeavesTakeTheirMessagesAndSitInTheTree) {
    try {
        throw EDuplicateCommand();
    } catch (const ECmdProcessorError& e) {
        EXPECT_EQ(e.Message(), "Duplicate command found while adding a new command to the table");
        EXPECT_EQ(e.ErrorCode(), 0);
    }
    try {
        throw EInvalidFontParam();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid font assignemnt. Font must be a TFont or TZelFixedFont");
        EXPECT_STREQ(e.ClassName(), "EInvalidFontParam");
    }
    EXPECT_THROW(throw EInvalidLineOrPara(), EEditorError);
    EXPECT_THROW(throw ENoControllerAssigned(), EControllerError);
    EXPECT_THROW(throw EInvalidTabFont(), ENotebookError);
    EXPECT_EQ(ETableNotFound().Message(), "Command table not found or command table index out of range");
    EXPECT_EQ(ENoTimersAvailable().Message(), "No Window's timers are available");
    EXPECT_EQ(EEntryFieldError("bad", 7).ErrorCode(), 7);
}
