// The pause panel, driven through the real "GameScene": going on resumes the
// run where it stopped; leaving through it, again or back, books nothing.
#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace {

using panel_test::kRosterFile;
using panel_test::kWalletFile;

class PausePanelTest : public panel_test::RunFixture {};

TEST_F(PausePanelTest, GoOnResumesTheRunWhereItStopped) {
  ChoosePlane(0, 0);
  StartRun();
  h.Wait(2);
  ASSERT_TRUE(h.Click("BtnPause"));
  ASSERT_TRUE(h.Active("PausePanel"));
  EXPECT_TRUE(Run().isPause);
  const int licheng = Run().planelicheng;
  const float energy = Run().planecurrentnengliang;
  ASSERT_GT(licheng, 0);

  h.Wait(3);
  EXPECT_EQ(Run().planelicheng, licheng);
  EXPECT_EQ(Run().planecurrentnengliang, energy);
  EXPECT_EQ(h.Text("textLiCheng"), std::to_string(licheng));

  ASSERT_TRUE(h.Click("PausePanel/BtnGoOn"));
  h.Frames(1);
  EXPECT_FALSE(h.Active("PausePanel"));
  EXPECT_FALSE(Run().isPause);
  h.Wait(1);
  // About one second of flight at 1.2 x 8 per second since going on.
  EXPECT_GE(Run().planelicheng, licheng + 8);
  EXPECT_LE(Run().planelicheng, licheng + 11);
}

// Escape pauses the run and, with the panel open, goes on again.
TEST_F(PausePanelTest, EscapePausesAndGoesOn) {
  ChoosePlane(0, 0);
  StartRun();
  h.Key("Escape");
  EXPECT_TRUE(h.Active("PausePanel"));
  EXPECT_TRUE(Run().isPause);
  h.Key("Escape");
  h.Frames(1);
  EXPECT_FALSE(h.Active("PausePanel"));
  EXPECT_FALSE(Run().isPause);
}

struct LeaveCase {
  const char* button;
  const char* scene;
};
// Names the case in the test list (the default prints the pointers' bytes).
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.button; }

class PausePanelLeaveTest : public PausePanelTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PausePanelLeaveTest, LeavingBooksNothing) {
  ChoosePlane(5000, 3000);
  SetWallet(3, 100);
  StartRun();
  FlyTo(2345, 17, 80);
  const std::string roster = h.data().Read(kRosterFile);
  const std::string wallet = h.data().Read(kWalletFile);

  ASSERT_TRUE(h.Click("BtnPause"));
  ASSERT_TRUE(h.Click(std::string("PausePanel/") + GetParam().button));
  h.Frames(2);
  EXPECT_EQ(h.world().sceneName(), GetParam().scene);
  h.Wait(1);
  EXPECT_EQ(h.data().Read(kRosterFile), roster);
  EXPECT_EQ(h.data().Read(kWalletFile), wallet);
  EXPECT_FALSE(h.Active("EndPanel"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PausePanelLeaveTest,
                         ::testing::Values(LeaveCase{"BtnAgain", "GameScene"}, LeaveCase{"BtnBack", "MenuScene"}));

}  // namespace
