// The headless host: a simulated clock that jumps over waits, changed screens counted, tones kept.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"

namespace hosts::headless {
namespace {

TEST(HeadlessHost, ClockMovesOnlyByTheWaitsAskedFor) {
  HeadlessHost host(3600);
  EXPECT_DOUBLE_EQ(host.Now(), 3600);
  EXPECT_FALSE(host.Poll(2.5).has_value());
  EXPECT_FALSE(host.Poll(0).has_value());
  EXPECT_FALSE(host.Poll(-1).has_value());  // never backwards
  EXPECT_DOUBLE_EQ(host.elapsed(), 2.5);
  EXPECT_DOUBLE_EQ(host.Now(), 3602.5);
  EXPECT_TRUE(host.Simulated());
}

TEST(HeadlessHost, CountsOnlyScreensThatChanged) {
  HeadlessHost host;
  pc::Display display;
  host.Present(display);
  host.Present(display);
  display.version++;
  host.Present(display);
  EXPECT_EQ(host.presents(), 2);
}

TEST(HeadlessHost, KeepsEveryToneInOrder) {
  HeadlessHost host;
  host.Tone(440, 0.5);
  host.Tone(0, 0.1);
  EXPECT_EQ(host.tones(), (std::vector<std::pair<double, double>>{{440, 0.5}, {0, 0.1}}));
  EXPECT_DOUBLE_EQ(host.elapsed(), 0);  // tones are queued, never waited for by the host
}

}  // namespace
}  // namespace hosts::headless
