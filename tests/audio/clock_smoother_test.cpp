// The smoothing of the device position, on simulated device callbacks.
#include "audio/clock_smoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A device that takes a 1024-frame buffer every 23.2 ms (jittered by the scheduler)
// and runs `speed` times real time; frames are read every `frameStep` seconds.
struct Simulation {
  double speed = 1.0;
  double frameStep = 0.016;
  double seconds = 3.0;
  std::vector<double> reads;   // clock at each frame
  double lastDevice = 0.0;     // device position at the last callback
};

void simulate(Simulation& sim) {
  audio::ClockSmoother clock;
  clock.reset(0.0, 0.0, false);
  const double period = 1024.0 / 44100.0;
  double nextCallback = 0.0;
  int callbacks = 0;
  for (double t = 0.0; t < sim.seconds; t += sim.frameStep) {
    while (nextCallback <= t) {
      sim.lastDevice = callbacks * period;
      clock.anchor(sim.lastDevice, nextCallback);
      ++callbacks;
      const double jitter = ((callbacks * 7919) % 5 - 2) * 0.001;  // +-2 ms
      nextCallback = callbacks * period / sim.speed + jitter;
    }
    sim.reads.push_back(clock.read(t));
  }
}

TEST(ClockSmoother, FollowsAFastOrSlowDeviceEvenlyAndNeverGoesBack) {
  for (double speed : {0.99, 1.0, 1.01}) {
    SCOPED_TRACE(speed);
    Simulation sim;
    sim.speed = speed;
    simulate(sim);
    double worstStepError = 0.0;
    for (size_t i = 1; i < sim.reads.size(); ++i) {
      const double step = sim.reads[i] - sim.reads[i - 1];
      ASSERT_GE(step, 0.0) << "frame " << i;
      if (i > sim.reads.size() / 2) {
        worstStepError = std::max(worstStepError, std::abs(step - sim.frameStep * speed));
      }
    }
    EXPECT_LT(worstStepError, 0.0005) << "steps stay within half a millisecond of even";
    EXPECT_NEAR(sim.reads.back(), sim.lastDevice, 0.03) << "the clock keeps up with the device";
  }
}

TEST(ClockSmoother, ADeviceGoingBackSlowsTheClockAndAStallIsCaughtUpAtOnce) {
  audio::ClockSmoother clock;
  clock.reset(0.0, 0.0, false);
  clock.anchor(0.5, 0.5);
  const double before = clock.read(0.5);
  clock.anchor(0.3, 0.6);  // the device reports less than the clock already showed
  EXPECT_GE(clock.read(0.6), before);
  EXPECT_LT(clock.read(0.7) - clock.read(0.6), 0.1) << "it slows down instead";

  clock.anchor(2.0, 0.8);  // far ahead: a stall of the reader, not drift
  EXPECT_NEAR(clock.read(0.8), 2.0, 1e-9);
}

// The lead on a steady heard position (anchors every 23 ms at rate 1), read every 16 ms:
// the reading moves to heard + lead without a jump, a stall or a step back.
TEST(ClockSmoother, ALeadIsReachedSmoothlyAndNeverTurnsTheClockBack) {
  struct Case {
    const char* name;
    double from, to;   // the lead before and after the change, seconds
    bool jitter;       // the lead asked for changes every frame around `to`
  };
  const Case cases[] = {
      {"up", 0.0, 0.040, false},
      {"down", 0.040, 0.0, false},
      {"jittering", 0.0, 0.030, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio::ClockSmoother clock;
    clock.reset(0.0, 0.0, false);
    clock.setLead(c.from, 0.0);
    const double frame = 0.016;
    double nextAnchor = 0.0;
    double previous = clock.read(0.0);
    double changedAt = -1.0;
    double t = 0.0;
    for (int i = 1; i * frame < 4.0; ++i) {
      t = i * frame;
      while (nextAnchor <= t) {
        clock.anchor(nextAnchor, nextAnchor);
        nextAnchor += 1024.0 / 44100.0;
      }
      if (t >= 1.5 && changedAt < 0.0) changedAt = t;  // the old lead is reached by then
      if (changedAt >= 0.0) clock.setLead(c.to + (c.jitter ? 0.010 * ((i % 3) - 1) : 0.0), t);
      const double now = clock.read(t);
      ASSERT_GE(now - previous, frame * 0.9) << "a stall or a step back at " << t;
      ASSERT_LE(now - previous, frame * 1.1) << "a jump at " << t;
      previous = now;
    }
    EXPECT_NEAR(previous, t + c.to, c.jitter ? 0.011 : 0.001) << "the lead is reached";
  }
}

TEST(ClockSmoother, AResetStartsAgainWithNoLead) {
  audio::ClockSmoother clock;
  clock.reset(0.0, 0.0, false);
  clock.setLead(0.03, 0.0);
  EXPECT_NEAR(clock.read(2.0), 2.03, 1e-9);
  clock.reset(0.0, 2.0, false);
  EXPECT_EQ(clock.read(2.0), 0.0) << "a new pass reads 0 right after play";
}

// A device that starts playing 0.8 s after the play call (a sound server filling its
// queue): the clock waits at the start instead of running ahead of the sound, then goes
// on from the device's position with one step forward, and follows it evenly.
TEST(ClockSmoother, ADeviceThatStartsLateHoldsTheClockAtTheStart) {
  audio::ClockSmoother clock;
  clock.reset(0.0, 0.0, true);
  const double period = 2048.0 / 44100.0;
  const double startsAt = 0.8;
  const double frame = 0.016;
  double previous = 0.0, worstAhead = 0.0, worstBehind = 0.0;
  int jumps = 0;
  double nextCallback = 0.0;
  for (double t = 0.0; t < 3.0; t += frame) {
    while (nextCallback <= t) {
      // The device's position: what it took less the buffer playing, from when it started.
      const double device = std::max(0.0, std::floor((nextCallback - startsAt) / period) * period);
      clock.anchor(device, nextCallback);
      nextCallback += period;
    }
    const double now = clock.read(t);
    ASSERT_GE(now, previous);
    ASSERT_LE(now - previous, frame + 2 * period) << "a jump of more than the device's lead";
    if (now - previous > frame * 1.1) ++jumps;
    const double heard = std::max(0.0, t - startsAt);
    worstAhead = std::max(worstAhead, now - heard);
    if (t > startsAt + 0.2) worstBehind = std::max(worstBehind, heard - now);
    previous = now;
  }
  EXPECT_LT(worstAhead, 0.02) << "the clock ran ahead of the sound";
  EXPECT_LT(worstBehind, 2 * period) << "the clock lags the sound once it plays";
  EXPECT_LE(jumps, 1) << "one step when the sound starts, even after";
}

// The sound stops for 300 ms from 1 s on (the system put a silence in) and the device
// says so by reporting nothing, or by reporting the same position, until it plays again
// from where it stopped: the clock holds within two of the device's steps of what was
// heard, never goes back, and follows the device again within a second, without a jump.
TEST(ClockSmoother, ASilenceOfTheDeviceHoldsTheClock) {
  struct Case {
    const char* name;
    bool reportsWhileSilent;
  };
  for (const Case& c : {Case{"no reports", false}, Case{"the same position reported", true}}) {
    SCOPED_TRACE(c.name);
    audio::ClockSmoother clock;
    clock.reset(0.0, 0.0, false);
    const double step = 0.010, frame = 0.016, silentFrom = 1.0, silence = 0.3;
    clock.setDeviceStep(step);
    auto heard = [&](double t) { return t < silentFrom ? t : std::max(silentFrom, t - silence); };
    double nextReport = 0.0, previous = 0.0, worstAhead = 0.0, worstBehind = 0.0, biggestStep = 0.0;
    for (double t = 0.0; t < 3.0; t += frame) {
      for (; nextReport <= t; nextReport += step) {
        const bool silent = nextReport > silentFrom && nextReport < silentFrom + silence;
        if (!silent || c.reportsWhileSilent) clock.anchor(heard(nextReport), nextReport);
      }
      const double now = clock.read(t);
      ASSERT_GE(now, previous) << "back at " << t;
      worstAhead = std::max(worstAhead, now - heard(t));
      if (t > silentFrom + silence + 1.0) worstBehind = std::max(worstBehind, heard(t) - now);
      biggestStep = std::max(biggestStep, now - previous);
      previous = now;
    }
    EXPECT_LE(worstAhead, 2 * step + 1e-9) << "the clock ran ahead of the sound";
    EXPECT_LT(worstBehind, 0.002) << "the clock does not follow the sound again";
    EXPECT_LT(biggestStep, frame * 1.1) << "a jump";
  }
}

TEST(ClockSmoother, WithNoDeviceTheClockRunsFromThePlayAtOnce) {
  audio::ClockSmoother clock;
  clock.reset(1.0, 0.0, false);
  EXPECT_NEAR(clock.read(0.5), 1.5, 1e-9);
}

}  // namespace
