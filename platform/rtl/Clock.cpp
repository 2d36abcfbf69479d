// Clock sources: the system's monotonic and wall clocks, or a manual one for tests.
#include "rtl/Clock.h"
#include "rtl/TestHooks.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace rtl {
namespace {

// Milliseconds in a day, the divisor that turns millisecond counts into TDateTime day fractions.
constexpr double kMsPerDay = 86400000.0;
constexpr double kUnixEpochDays = 25569.0; // 1970-01-01 as a TDateTime

// Chooses between the manual and the system sources for GetTickCount64 and Now; UseManualClock
// sets it last, after the manual fields it reads.
std::atomic<bool> gManual{false};
std::atomic<std::uint64_t> gManualTicks{0};
double gManualNow = 0; // the TDateTime at gManualBaseTicks
std::uint64_t gManualBaseTicks = 0;

std::uint64_t SystemTicks() {
    // The start is taken on the first call, so system ticks count from that moment, not from boot.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

TDateTime SystemNow() {
    std::timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    double seconds = static_cast<double>(ts.tv_sec) + static_cast<double>(local.tm_gmtoff) + ts.tv_nsec / 1e9;
    // Adding tm_gmtoff gives local time, and seconds * 1000 / kMsPerDay is days; e.g. tv_sec 86400
    // at offset 0 gives 25569 + 1 = 25570.0.
    return kUnixEpochDays + seconds * 1000.0 / kMsPerDay;
}

} // namespace

std::uint64_t GetTickCount64() { return gManual ? gManualTicks.load() : SystemTicks(); }
// Keeps the low 32 bits, so the count wraps to 0 every 2^32 ms, about 49.7 days.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

TDateTime Now() {
    if (!gManual) return SystemNow();
    // Manual ticks elapsed since the last rebase become a day fraction: 43,200,000 ms past
    // gManualBaseTicks adds 0.5.
    return gManualNow + static_cast<double>(gManualTicks - gManualBaseTicks) / kMsPerDay;
}

TDateTime Date() { return std::floor(Now()); }
TDateTime Time() {
    TDateTime n = Now();
    return n - std::floor(n);
}

void UseManualClock(std::uint64_t startTicks, TDateTime startNow) {
    gManualTicks = startTicks;
    gManualBaseTicks = startTicks;
    gManualNow = startNow;
    gManual = true;
}

void UseSystemClock() { gManual = false; }
bool IsManualClock() { return gManual; }
void AdvanceClock(std::uint64_t milliseconds) { gManualTicks += milliseconds; }

void SetClockNow(TDateTime now) {
    // Rebasing on the current tick count makes later AdvanceClock calls count from the new date.
    gManualBaseTicks = gManualTicks;
    gManualNow = now;
}

std::uint32_t RandSeed = 0;

int Random(int range) {
    RandSeed = RandSeed * 0x08088405u + 1u;
    // The seed advances before this check, so a call with range <= 0 still uses up one number of
    // the sequence.
    if (range <= 0) return 0;
    // The 32-bit seed times range, shifted right by 32, falls in 0..range-1; e.g. seed 0x80000000
    // with range 10 gives 5.
    return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(range)) >> 32);
}

double Random() {
    RandSeed = RandSeed * 0x08088405u + 1u;
    return static_cast<double>(RandSeed) / 4294967296.0;
}

void Randomize() { RandSeed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()); }

} // namespace rtl
