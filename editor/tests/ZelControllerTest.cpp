/*
 * Tests TZelTimerPool and TZelController under a UI fixture whose clock only moves when RunClock
 * advances it. The timer tests add triggers, each with an interval and a repeat flag. They step
 * the clock so the pool's window timer messages are processed, and record each firing's handle,
 * interval and elapsed time. The pool's shared Interval is checked after every change to its
 * trigger set. One-shots must vanish after firing, and exceptions thrown by trigger events must
 * reach Application->OnException. The controller tests cover the epoch range, how TZelBase
 * controls find their controller, special buttons, the refocus message, error reporting and
 * streaming.
 */
#include "editor/ZelController.h"

#include "editor/ZelExceptions.h"
#include "testing/UiTest.h"
#include "rtl/Streams.h"
#include "vcl/StdCtrls.h"
#include "vcl/Streaming.h"
#include "win/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace editor;
using testing_support::UiTest;
using vcl::Make;

namespace {

// One recorded firing: the handle, interval and elapsed milliseconds a trigger event received,
// kept so the assertions can run after the clock has been driven.
struct TFiring {
    int Handle;
    std::uint16_t Interval;
    std::int32_t Elapsed;
};

// Advances the manual clock in steps of the pool's tick, handing each due timer message on.
void RunClock(unsigned Milliseconds, unsigned Step = 10) {
    // Each advance is followed by ProcessMessages, so a due timer message is delivered before the
    // clock moves again and a firing is seen at most one Step late. The loop stops at the first
    // multiple of Step not below Milliseconds, so RunClock(300) makes 30 advances of 10 ms.
    for (unsigned t = 0; t < Milliseconds; t += Step) {
        rtl::AdvanceClock(Step);
        vcl::Application->ProcessMessages();
    }
}

// Neither fixture adds anything to UiTest; they only group the tests by name.
class ZelTimerPool : public UiTest {};
class ZelControllerUi : public UiTest {};

} // namespace

TEST_F(ZelTimerPool, SharedIntervalIsTheLargestCommonStepOfTheTriggers) {
    struct Case {
        std::vector<std::uint16_t> intervals;
        std::uint16_t expected;
    };
    // Worked cases: {600, 900, 1500} reduces as 900 % 600 = 300, then 600 % 300 = 0 and 1500 % 300
    // = 0, giving 300. {1000, 500} gives 500. A result below 55, as with {30}, is raised to 55,
    // and no triggers give 0.
    const Case cases[] = {
        {{}, 0},
        {{100, 150}, 55}, // the reduction reaches 50, raised to the system tick
        {{1000, 500}, 500},
        {{1000}, 1000},
        {{30}, 55},
        {{600, 900, 1500}, 300},
        {{65535}, 65535}, // the longest trigger alone still runs a timer
    };
    for (const Case& c : cases) {
        // A fresh pool per case keeps triggers from carrying over. Every trigger is added active
        // and repeating, so ActiveCount must equal the number of intervals.
        TZelTimerPool pool(nullptr);
        for (std::uint16_t interval : c.intervals) pool.AddTrigger(interval, true);
        // The streamed trigger count identifies which case failed.
        EXPECT_EQ(pool.Interval(), c.expected) << c.intervals.size() << " triggers";
        EXPECT_EQ(pool.ActiveCount(), c.intervals.size());
    }
}

TEST_F(ZelTimerPool, TriggersFireOnTheWindowTimerAndOneShotsGo) {
    TZelTimerPool pool(nullptr);
    std::vector<TFiring> own, all;
    const int every = pool.AddTrigger(100, true, [&](vcl::TObject* sender, int h, std::uint16_t i, std::int32_t e) {
        EXPECT_EQ(sender, &pool);
        own.push_back({h, i, e});
    });
    // The one-shot has no event of its own, so its firing is only seen through OnAllTriggers.
    // OnAllTriggers is assigned after both triggers were added and still receives firings of both.
    const int once = pool.AddTrigger(250, false);
    pool.OnAllTriggers = [&](vcl::TObject*, int h, std::uint16_t i, std::int32_t e) { all.push_back({h, i, e}); };
    // The reduction of 100 and 250 reaches 50, which is below the floor and so is raised to 55.
    EXPECT_EQ(pool.Interval(), 55); // 250 % 100 leaves 50
    // 300 ms covers the 250 ms one-shot once and the 100 ms trigger two or three times.
    RunClock(300);

    // The 100 ms trigger fired about every 100 ms, never later than the timer's tick allows.
    ASSERT_GE(own.size(), 2u);
    for (const TFiring& f : own) {
        EXPECT_EQ(f.Handle, every);
        EXPECT_EQ(f.Interval, 100);
    }
    // The first firing's elapsed time must fall between 73 and 155. The upper bound is the nominal
    // 100 plus one 55 ms pool tick.
    EXPECT_GE(own[0].Elapsed, 100 - 27);
    EXPECT_LE(own[0].Elapsed, 100 + 55);
    int onceFired = 0;
    for (const TFiring& f : all) onceFired += f.Handle == once;
    EXPECT_EQ(onceFired, 1);
    EXPECT_FALSE(pool.HasTrigger(once));
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.Interval(), 100); // recomputed without the one-shot

    const std::size_t before = own.size();
    pool.RemoveTrigger(every);
    pool.RemoveTrigger(12345); // unknown: nothing happens
    // Removing the last trigger leaves no interval. The further 300 ms then adds no firings, which
    // shows the timer was stopped.
    EXPECT_EQ(pool.Interval(), 0);
    RunClock(300);
    EXPECT_EQ(own.size(), before);
}

// A one-shot whose event raises fires once: one error, and the trigger is gone.
TEST_F(ZelTimerPool, AOneShotWhoseEventFailsFiresOnce) {
    TZelTimerPool pool(nullptr);
    int fired = 0, errors = 0;
    const int once = pool.AddTrigger(100, false, [&](vcl::TObject*, int, std::uint16_t, std::int32_t) {
        ++fired;
        throw rtl::Exception("the event failed");
    });
    // The saved handler is put back, so the replacement lambda, which captures locals of this
    // test, is not left installed.
    auto kept = vcl::Application->OnException;
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception&) { ++errors; };
    // 1000 ms gives the 100 ms trigger ten chances. A single firing and a single error show the
    // one-shot is removed even though its event threw.
    RunClock(1000);
    vcl::Application->OnException = kept;
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(pool.HasTrigger(once));
    EXPECT_EQ(pool.Interval(), 0);
}

TEST_F(ZelTimerPool, ALoneTriggerOfTheLongestIntervalFires) {
    TZelTimerPool pool(nullptr);
    std::vector<TFiring> fired;
    // 65535 is the largest value the uint16_t interval can hold.
    pool.AddTrigger(65535, false, [&](vcl::TObject*, int h, std::uint16_t i, std::int32_t e) {
        fired.push_back({h, i, e});
    });
    // 65000 ms stays short of 65535, so nothing may fire yet. The next 1000 ms crosses it. Steps
    // of 500 keep the loop short.
    RunClock(65000, 500);
    EXPECT_TRUE(fired.empty());
    RunClock(1000, 500);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].Interval, 65535);
    EXPECT_GE(fired[0].Elapsed, 65535 - 27);
    EXPECT_EQ(pool.Interval(), 0);
}

TEST_F(ZelTimerPool, InactiveTriggersDoNotFireAndNoTimerRunsForThem) {
    TZelTimerPool pool(nullptr);
    int fired = 0;
    const int h = pool.AddTrigger(100, true, [&](vcl::TObject*, int, std::uint16_t, std::int32_t) { ++fired; });
    // Deactivating the only trigger leaves no active trigger and an Interval of 0, so no timer
    // runs. Reactivating it restores the 100 ms timer, which fires at least twice within 300 ms.
    pool.SetTriggerActive(h, false);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.Interval(), 0);
    RunClock(300);
    EXPECT_EQ(fired, 0);
    pool.SetTriggerActive(h, true);
    RunClock(300);
    EXPECT_GE(fired, 2);
}

TEST_F(ZelTimerPool, AnEventThatRaisesEndsTheWalkAndGoesToTheApplication) {
    TZelTimerPool pool(nullptr);
    std::vector<std::string> reported;
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) { reported.push_back(e.what()); };
    int later = 0;
    const int self = pool.AddTrigger(
        100, true, [&](vcl::TObject*, int, std::uint16_t, std::int32_t) { throw rtl::Exception("trigger failed"); });
    // Both triggers are due on the same tick. The throwing trigger was added first, and later
    // staying 0 shows that the throw ends the walk before the second trigger runs.
    pool.AddTrigger(100, true, [&](vcl::TObject*, int, std::uint16_t, std::int32_t) { ++later; });
    RunClock(120);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "trigger failed");
    EXPECT_EQ(later, 0);
    // An event may remove its own trigger and the walk goes on with the next.
    pool.RemoveTrigger(self);
    // The cast relies on the sender being the pool, as the earlier test asserts. The new trigger
    // removes itself from inside its own event, and later must still fire.
    pool.AddTrigger(100, true, [&](vcl::TObject* s, int h, std::uint16_t, std::int32_t) {
        static_cast<TZelTimerPool*>(s)->RemoveTrigger(h);
    });
    RunClock(120);
    EXPECT_GE(later, 1);
    // Clears the handler, because its lambda captures this test's locals.
    vcl::Application->OnException = nullptr;
}

TEST_F(ZelControllerUi, EpochTakesOnlyYearsFrom1600To3999) {
    TZelController controller(nullptr);
    EXPECT_EQ(controller.Epoch(), 1900);
    const std::pair<int, int> cases[] = {{1599, 1900}, {1600, 1600}, {4000, 1600}, {3999, 3999}};
    // The cases run in order on one controller, so a rejected year leaves the previous value. 1599
    // leaves the default 1900, and 4000 leaves the 1600 set just before it.
    for (auto [set, expected] : cases) {
        controller.SetEpoch(set);
        EXPECT_EQ(controller.Epoch(), expected) << set;
    }
    EXPECT_TRUE(controller.InsertMode());
    EXPECT_FALSE(controller.ErrorPending());
    // A new controller also starts in insert mode, with no pending error and three entry command
    // tables.
    EXPECT_EQ(controller.EntryCommands().TableCount(), 3);
}

TEST_F(ZelControllerUi, PoolTriggersReachTheControllersEvent) {
    TZelController controller(nullptr);
    std::vector<int> seen;
    controller.OnTimerTrigger = [&](vcl::TObject* sender, int h, std::uint16_t, std::int32_t) {
        EXPECT_EQ(sender, &controller.TimerPool());
        seen.push_back(h);
    };
    // A 200 ms one-shot fires exactly once within 300 ms. The pool passes itself as sender to the
    // controller's event.
    const int h = controller.TimerPool().AddTrigger(200, false);
    RunClock(300);
    EXPECT_EQ(seen, std::vector<int>{h});
}

TEST_F(ZelControllerUi, ControlWithoutAControllerRaisesWhenItsWindowIsMade) {
    auto* form = Make<vcl::TForm>(vcl::Application);
    auto* control = new TZelBase(form);
    control->SetParent(form);
    // Creating the window fails with ENoControllerAssigned, and no handle is left allocated.
    EXPECT_THROW(control->Handle(), ENoControllerAssigned);
    EXPECT_FALSE(control->HandleAllocated());

    // Being designed, it does without.
    control->SetDesigning(true);
    EXPECT_NO_THROW(control->Handle());
    EXPECT_FALSE(control->ControllerAssigned());
    // The form owns the control, so deleting the form frees it too.
    delete form;
}

TEST_F(ZelControllerUi, ControlTakesItsFormsControllerOrTheOneItWasGiven) {
    auto* form = Make<vcl::TForm>(vcl::Application);
    auto* control = new TZelBase(form);
    control->SetParent(form);
    auto* other = new TZelController(nullptr);
    // The controller is created after the control. Its insertion into the form hands it to the
    // control that has none.
    auto* mine = new TZelController(form); // inserted into the form: the control takes it
    EXPECT_EQ(control->Controller(), mine);

    auto* explicitControl = new TZelBase(form);
    // The controller is set before parenting, so it is not replaced by the form's controller when
    // the handles are made at Show.
    explicitControl->SetController(other);
    explicitControl->SetParent(form);
    form->Show();
    EXPECT_TRUE(control->HandleAllocated());
    EXPECT_EQ(explicitControl->Controller(), other);

    // A controller freed elsewhere is let go.
    delete other;
    EXPECT_FALSE(explicitControl->ControllerAssigned());
    delete mine;
    EXPECT_FALSE(control->ControllerAssigned());
    delete form;
}

TEST_F(ZelControllerUi, ControllerFindsAControllerAddedAfterTheControl) {
    auto* form = Make<vcl::TForm>(vcl::Application);
    auto* control = new TZelBase(form);
    control->SetParent(form);
    auto* first = new TZelController(form);
    new TZelController(form);
    form->Show();
    // With two controllers on the form, the control takes the first one inserted. The second,
    // owned by the form, is freed with it.
    EXPECT_EQ(control->Controller(), first);
    delete form;
}

TEST_F(ZelControllerUi, SpecialButtonsAreKnownByWindowAndForgottenWhenFreed) {
    auto* form = Make<vcl::TForm>(vcl::Application);
    auto* controller = new TZelController(form);
    auto* cancel = new vcl::TButton(form);
    cancel->SetParent(form);
    auto* ok = new vcl::TButton(form);
    ok->SetParent(form);
    controller->SetBtnCancel(cancel);
    form->Show();
    // IsSpecialButton compares window handles, so it needs the buttons' handles, which Show
    // created.
    EXPECT_TRUE(controller->IsSpecialButton(cancel->Handle()));
    EXPECT_FALSE(controller->IsSpecialButton(ok->Handle()));
    // Freeing the assigned button clears BtnCancel, and a null handle is never reported as
    // special.
    delete cancel;
    EXPECT_EQ(controller->BtnCancel(), nullptr);
    EXPECT_FALSE(controller->IsSpecialButton(nullptr));
    delete form;
}

TEST_F(ZelControllerUi, RefocusMessageGivesTheControlTheFocus) {
    auto* form = Make<vcl::TForm>(vcl::Application);
    auto* controller = new TZelController(form);
    auto* first = new vcl::TButton(form);
    first->SetParent(form);
    auto* second = new TZelBase(form);
    second->SetParent(form);
    second->SetBounds(0, 40, 50, 20);
    second->SetTabStop(true);
    form->Show();
    first->SetFocus();
    vcl::Application->ProcessMessages();
    ASSERT_EQ(win::GetFocus(), first->Handle());

    // The control's pointer travels in lParam. The focus moves only once the posted message is
    // processed.
    win::PostMessage(controller->Handle(), ZM_REFOCUS, 0, reinterpret_cast<win::LPARAM>(second));
    vcl::Application->ProcessMessages();
    EXPECT_EQ(win::GetFocus(), second->Handle());

    // A control freed before the message is handled is not touched.
    auto* gone = new TZelBase(form);
    gone->SetParent(form);
    // The control is freed after the message is posted but before it is handled, and the focus
    // must stay on second.
    win::PostMessage(controller->Handle(), ZM_REFOCUS, 0, reinterpret_cast<win::LPARAM>(gone));
    delete gone;
    vcl::Application->ProcessMessages();
    EXPECT_EQ(win::GetFocus(), second->Handle());
    delete form;
}

TEST_F(ZelControllerUi, ErrorReportGoesToTheErrorEvent) {
    TZelController controller(nullptr);
    vcl::TObject* sender = nullptr;
    std::uint16_t code = 0;
    std::string text;
    controller.OnError = [&](vcl::TObject* s, std::uint16_t c, const std::string& m) {
        sender = s;
        code = c;
        text = m;
    };
    vcl::TObject field;
    // With OnError assigned, the sender, code and message reach the event unchanged.
    controller.DoOnError(&field, 7, "Value out of range");
    EXPECT_EQ(sender, &field);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(text, "Value out of range");
}

TEST_F(ZelControllerUi, StoredControllerKeepsItsEpochAndTables) {
    TZelController written(nullptr);
    written.SetName("Controller1");
    written.SetEpoch(1950);
    written.EntryCommands().CreateTable("Mine", false);
    rtl::TMemoryStream stream;
    vcl::WriteComponentToStream(&written, stream);
    stream.SetPosition(0);
    TZelController read(nullptr);
    vcl::ReadComponentFromStream(stream, &read);
    EXPECT_EQ(read.Epoch(), 1950);
    // Four tables are the three every controller starts with plus "Mine". Reading into a new
    // controller does not duplicate its default tables.
    ASSERT_EQ(read.EntryCommands().TableCount(), 4);
    EXPECT_NE(read.EntryCommands().GetTable("Mine"), nullptr);
}

TEST_F(ZelControllerUi, ErrorReportWithoutAnEventShowsAnErrorBox) {
    TZelController controller(nullptr);
    testing_support::TRobot robot;
    std::string text;
    // The robot reads the box's "Message" text and presses OK, so the modal box returns and
    // DoOnError can finish.
    robot.OnNextModal([&](win::HWND box) { text = testing_support::TRobot::ChildText(box, "Message"); });
    robot.AnswerNextModal(testing_support::TBy::Name("OK"));
    vcl::TObject field;
    controller.DoOnError(&field, 3, "Date is not valid");
    EXPECT_TRUE(robot.Done()) << robot.Describe();
    EXPECT_EQ(text, "Date is not valid");
}
