// Smooths a position that jumps at device callbacks into one that moves evenly, and lets
// it lead what is heard by the time a picture takes to reach the screen.
//
// Between anchors the clock runs at a rate near 1 from its last point; each anchor (the
// device position at a callback) nudges the rate so that the clock meets the device within
// about half a second, without a jump. The clock never goes back: when it is ahead it
// slows down. A device far ahead (a stall) makes it jump forward once. A device that
// stops reporting (its thread stalled, the system's sound stopped) holds the clock: it
// runs no further than two of the device's steps past the last position reported, so a
// silence the system puts in holds the picture back. A device can take
// a while to start playing (a sound server fills its queue first): until it reports a
// position past the start, the clock waits there, so it never runs ahead of the sound,
// and then goes on from the device's position (one step of at most a buffer or two).
//
// The lead is added on top: when it is asked to change, it moves there at no more than
// 5 % of real time, so a changing lead never makes the clock jump, stall or go back.
#pragma once

namespace audio {

class ClockSmoother {
 public:
  // From `now` on the clock reads `position` (seconds), with no lead, and runs at rate 1,
  // or, when `untilDeviceMoves`, stays there until an anchor shows the device past it.
  void reset(double position, double now, bool untilDeviceMoves);

  // The device was at `devicePosition` at `now`.
  void anchor(double devicePosition, double now);

  // The device reports its position at least every `seconds` while it plays; 0 (the
  // default, a clock with no device) lets the clock run on between reports unbounded.
  void setDeviceStep(double seconds) { step_ = seconds; }

  // From `now` on the reading moves towards `lead` seconds ahead of the heard position.
  void setLead(double lead, double now);

  // The smoothed position at `now` plus the lead: monotonic.
  double read(double now);

 private:
  double at(double now) const {
    return waiting_ ? basePosition_ : basePosition_ + (now - baseTime_) * rate_;
  }
  // The smoothed position, never past the cap nor back.
  double heardAt(double now) const;
  double leadAt(double now) const;

  bool waiting_ = false;     // holding at basePosition_ until the device moves
  double basePosition_ = 0.0;
  double baseTime_ = 0.0;
  double rate_ = 1.0;
  double lastHeard_ = 0.0;   // the heard position last read: it never goes back
  double step_ = 0.0;        // the device's longest time between reports, 0: no cap
  double device_ = 0.0;      // the device's position at its last report
  double lastRead_ = 0.0;    // the reading last given, lead included
  double leadFrom_ = 0.0;    // the lead at leadTime_, moving towards leadTarget_
  double leadTime_ = 0.0;
  double leadTarget_ = 0.0;
};

}  // namespace audio
