// The state step that a replay runs in place of a frame: over stretches of every
// window that carries state (the tunnel's cut, the landscape's, the exhausts' first
// frames, the rings' cut), stepFrame leaves every carried field bit for bit where
// drawFrame leaves it, mono and anaglyph, at 60, 30 and 60000/1001 frames a second.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "demo/anaglyph_mode.h"
#include "demo/frame.h"
#include "demo/startup.h"
#include "scenes/flight.h"
#include "scenes/landscape.h"
#include "scenes/tunnel.h"
#include "scenes/tunnel_data.h"
#include "services/music_clock.h"
#include "services/random.h"
#include "tests/demo/demo_fixture.h"
#include "tests/support/gl_context.h"

namespace {

// Every field a run carries from frame to frame, each as its bits, with its name.
struct CarriedState {
  std::vector<std::string> names;
  std::vector<uint32_t> bits;

  void add(const std::string& name, float value) {
    uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    names.push_back(name);
    bits.push_back(b);
  }
  void add(const std::string& name, const render::Vec4& v) {
    add(name + ".x", v.x);
    add(name + ".y", v.y);
    add(name + ".z", v.z);
    add(name + ".w", v.w);
  }
  void addWhole(const std::string& name, uint32_t value) {
    names.push_back(name);
    bits.push_back(value);
  }
  uint32_t value(const std::string& name) const {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return bits[i];
    }
    return 0;
  }
};

void addParticles(CarriedState& state, const std::string& name,
                  const particles::ParticleSystem& system) {
  state.addWhole(name + ".count", static_cast<uint32_t>(system.particles.size()));
  for (size_t i = 0; i < system.particles.size(); ++i) {
    const particles::Particle& p = system.particles[i];
    const std::string at = name + "[" + std::to_string(i) + "].";
    state.add(at + "accelerationScale", p.accelerationScale);
    state.add(at + "lifetime", p.lifetime);
    state.add(at + "acceleration", p.acceleration);
    state.add(at + "position", p.position);
    state.add(at + "spawnPosition", p.spawnPosition);
    state.add(at + "velocity", p.velocity);
    state.add(at + "spawnVelocity", p.spawnVelocity);
    state.add(at + "colour", p.colour);
    state.add(at + "baseColour", p.baseColour);
    state.add(at + "timeOffset", p.timeOffset);
    state.add(at + "lastUpdateTime", p.lastUpdateTime);
    state.addWhole(at + "immortal", p.immortal ? 1u : 0u);
    state.add(at + "birthTime", p.birthTime);
  }
}

// The carried state now. The random sequence is read by its next draws, which the
// caller must not need afterwards.
CarriedState carriedStateNow() {
  CarriedState state;
  for (int i = 0; i < scenes::kTunnelCellRows * scenes::kTunnelCellColumns; ++i) {
    state.add("tunnelCells[" + std::to_string(i) + "]", scenes::tunnelCells[i]);
  }
  const scenes::TunnelState& tunnel = scenes::tunnelState();
  state.add("tunnel.previousTime", tunnel.previousTime);
  state.add("tunnel.phase", tunnel.phase);
  state.add("tunnel.scrollCount", tunnel.scrollCount);
  const scenes::LandscapeState& landscape = scenes::landscapeState();
  state.add("landscape.previousDistance", landscape.previousDistance);
  state.add("landscape.bank", landscape.bank);
  state.add("landscape.bankTarget", landscape.bankTarget);
  state.add("landscape.bankRate", landscape.bankRate);
  state.add("landscape.travel", landscape.travel);
  state.addWhole("exhaustsBuilt", scenes::exhaustsBuilt ? 1u : 0u);
  addParticles(state, "leftExhaust", scenes::leftExhaust);
  addParticles(state, "rightExhaust", scenes::rightExhaust);
  // Eight successive 15-bit outputs pin the generator's 32-bit state down.
  for (int i = 0; i < 8; ++i) {
    state.addWhole("random draw " + std::to_string(i),
                   static_cast<uint32_t>(services::randomInt()));
  }
  return state;
}

struct Rate {
  int64_t num;
  int64_t den;
};

// Stretches of music time, each stepped at the rate from its start: the intro into
// the tunnel, the tunnel into the landscape, the exhausts' first frames, the rings' cut.
constexpr double kStretches[][2] = {{27.3, 28.6}, {57.9, 58.7}, {71.8, 73.2}, {112.9, 113.4}};

class FrameStep : public testing::TestWithParam<std::tuple<int, Rate>> {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(fixtures::makeDemoDataFolder().c_str()), 0); }

  // A process's first start-up, from the state the process starts with.
  void startUp() {
    demo::anaglyphMode = std::get<0>(GetParam());
    services::restartRandomSequence();
    scenes::tunnelState() = scenes::TunnelState{};
    scenes::landscapeState() = scenes::LandscapeState{};
    scenes::exhaustsBuilt = false;
    scenes::leftExhaust = {};
    scenes::rightExhaust = {};
    demo::initializeDemo();
  }

  // Each stretch's frames through `frame`; the carried state after each stretch.
  template <typename FrameCall>
  std::vector<CarriedState> run(FrameCall frame) {
    startUp();
    const Rate rate = std::get<1>(GetParam());
    std::vector<CarriedState> after;
    for (const auto& stretch : kStretches) {
      for (int64_t k = 0;; ++k) {
        const double t = stretch[0] + static_cast<double>(k) * rate.den / rate.num;
        if (t >= stretch[1]) break;
        services::setManualMusicTime(t);
        frame();
      }
      // Reading the sequence takes draws; both runs take them at the same points.
      after.push_back(carriedStateNow());
    }
    return after;
  }

  testing_support::HeadlessGL gl;
};

TEST_P(FrameStep, LeavesEveryCarriedFieldWhereTheDrawnFrameLeavesIt) {
  const std::vector<CarriedState> drawn = run([] { demo::drawFrame(); });
  const std::vector<CarriedState> stepped = run([] { demo::stepFrame(); });
  ASSERT_EQ(drawn.size(), stepped.size());
  for (size_t s = 0; s < drawn.size(); ++s) {
    ASSERT_EQ(drawn[s].bits.size(), stepped[s].bits.size()) << "after stretch " << s;
    for (size_t i = 0; i < drawn[s].bits.size(); ++i) {
      ASSERT_EQ(drawn[s].bits[i], stepped[s].bits[i])
          << drawn[s].names[i] << " after stretch " << s << " (from " << kStretches[s][0] << " s)";
    }
  }
  // The stretches did reach the state: rings scrolled, terrain travelled, exhausts built.
  const CarriedState& last = drawn.back();
  EXPECT_NE(last.value("tunnel.scrollCount"), 0u);
  EXPECT_NE(last.value("landscape.travel"), 0u);
  EXPECT_EQ(last.value("exhaustsBuilt"), 1u);
}

INSTANTIATE_TEST_SUITE_P(ModesAndRates, FrameStep,
                         testing::Combine(testing::Values(0, 1),
                                          testing::Values(Rate{60, 1}, Rate{30, 1},
                                                          Rate{60000, 1001})),
                         [](const auto& info) {
                           const Rate rate = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param) ? "Anaglyph" : "Mono") +
                                  "At" + std::to_string(rate.num) + "Over" +
                                  std::to_string(rate.den);
                         });

}  // namespace
