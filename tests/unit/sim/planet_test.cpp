#include <gtest/gtest.h>

#include <cmath>

#include "sim/planet.h"
#include "test_layer.h"

namespace {

SPlanet PlanetAt(int x, int y) {
    SPlanet p;
    p.nX = x;
    p.nY = y;
    return p;
}

}  // namespace

TEST(WavePower, StepsOfTenThousandNeverBelowTenThousand) {
    const float cases[][2] = {{10000.0f, 10000.0f}, {25000.0f, 15000.0f}, {15000.0f, 10000.0f}, {20000.0f, 10000.0f}};
    for (const auto& c : cases) {
        SPlanet p;
        p.fWavePower = c[0];
        DecreaseWavePower(&p);
        EXPECT_EQ(p.fWavePower, c[1]) << c[0];
    }
    SPlanet p;
    IncreaseWavePower(&p);
    IncreaseWavePower(&p);
    EXPECT_EQ(p.fWavePower, 30000.0f);
}

TEST(WavePower, ShownOnlyForFireOrders) {
    SPlanet p;
    p.fWavePower = 42000.0f;
    for (int state : {-1, 0, 3, 4}) {
        p.nState = state;
        EXPECT_EQ(GetWavePower(&p), 0) << state;
    }
    for (int state : {1, 2}) {
        p.nState = state;
        EXPECT_EQ(GetWavePower(&p), 42000) << state;
    }
}

TEST(PathWalk, ChargesTheStartPixelAndTunnelsPastADearStretch) {
    TestLayer sub(256, 16, 99);
    int x = -1, y = -1;
    // Staying put still pays for the pixel the planet stands on.
    EXPECT_EQ(GetMoveCost(10, 5, 10, 5, 1000, &x, &y, sub.bmp), 5);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);

    // Start pixel 500 is taken, the next 500 is not (1000 is not below the
    // limit), then 99 open pixels at 5 each bring the total to 995.
    sub.set(10, 5, 0);
    sub.set(11, 5, 0);
    EXPECT_EQ(GetMoveCost(10, 5, 250, 5, 1000, &x, &y, sub.bmp), 995);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 5);

    // Beyond the dear stretch a poor planet still tunnels: 59 open pixels.
    EXPECT_EQ(GetMoveCost(10, 5, 250, 5, 300, &x, &y, sub.bmp), 295);
    EXPECT_EQ(x, 70);

    // Closed subspace all the way, dearer than the reserve: nothing is taken.
    for (int i = 0; i < 256; i++) sub.set(i, 9, 0);
    EXPECT_EQ(GetMoveCost(10, 9, 250, 9, 300, &x, &y, sub.bmp), 0);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 9);
}

TEST(PathWalk, FollowsTheLineFromItsStartInEveryDirection) {
    TestLayer sub(64, 64, 99);
    struct Case {
        int x2, y2, endX, endY;
    };
    // A limit of 16 pays for three pixels: the start and two more.
    const Case cases[] = {{60, 60, 34, 34}, {0, 0, 30, 30}, {60, 32, 34, 32}, {32, 0, 32, 30}, {0, 63, 30, 34}};
    for (const Case& c : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(GetMoveCost(32, 32, c.x2, c.y2, 16, &x, &y, sub.bmp), 15) << c.x2 << "," << c.y2;
        EXPECT_EQ(x, c.endX) << c.x2 << "," << c.y2;
        EXPECT_EQ(y, c.endY) << c.x2 << "," << c.y2;
    }
}

TEST(PathWalk, PixelsBeyondTheWorldAreIgnored) {
    TestLayer sub(256, 16, 99);
    int x = -1, y = -1;
    EXPECT_EQ(GetMoveCost(250, 5, 400, 5, 100000, &x, &y, sub.bmp), 6 * 5);
    EXPECT_EQ(x, 255);
    EXPECT_EQ(y, 5);
    // Starting outside: the reachable point stays the start until a pixel
    // inside is paid for.
    EXPECT_EQ(GetMoveCost(-40, 5, -1, 5, 100000, &x, &y, sub.bmp), 0);
    EXPECT_EQ(x, -40);
    // Pricing only, with no out-pointers and a limit near the top of int.
    EXPECT_EQ(GetMoveCost(0, 0, 255, 0, 2147483647, nullptr, nullptr, sub.bmp), 256 * 5);
    EXPECT_EQ(GetMoveCost(0, 0, 255, 0, 10000000, &x, nullptr, sub.bmp), 256 * 5);
    EXPECT_EQ(x, -40);  // untouched: only a pair of pointers receives the point
}

TEST(Orders, MoveTakesTheReachablePointAndItsPrice) {
    TestLayer sub(256, 16, 99);
    SPlanet p = PlanetAt(10, 5);
    p.nEnergy = 100;
    EXPECT_EQ(SetMoveState(&p, 200, 5, sub.bmp), 95);
    EXPECT_EQ(p.nState, 0);
    EXPECT_EQ(p.nTargetX, 28);
    EXPECT_EQ(p.nTargetY, 5);
    EXPECT_EQ(p.fOrderCost, 95.0f);
}

TEST(Orders, BuildingsCostTwentyThousandPerOneOwned) {
    SPlanet p;
    p.nGenerators = 3;
    p.nShields = 2;
    SetGeneratorState(&p);
    EXPECT_EQ(p.nState, 3);
    EXPECT_EQ(p.fOrderCost, 60000.0f);
    SetShieldState(&p);
    EXPECT_EQ(p.nState, 4);
    EXPECT_EQ(p.fOrderCost, 40000.0f);
}

TEST(Orders, WaveArcIsSymmetricAboutTheAnchor) {
    SPlanet p = PlanetAt(500, 500);
    SetIniWaveState(&p, 600, 500, false);
    EXPECT_EQ(p.nState, 1);
    EXPECT_EQ(p.nTargetX, 600);

    SetWaveState(&p, 650, 500);  // dragged onto the anchor direction
    EXPECT_EQ(p.fOrderAngle, 0.0f);
    EXPECT_EQ(p.fOrderParam, 0.0f);

    SetWaveState(&p, 600, 600);  // 45 degrees off: the arc passes through 0
    EXPECT_NEAR(p.fOrderAngle, TWO_PI - M_PI / 4, 1e-5);
    EXPECT_NEAR(p.fOrderParam, M_PI / 4, 1e-5);

    SetWaveState(&p, 0.5f);
    EXPECT_FLOAT_EQ(p.fOrderAngle, static_cast<float>(TWO_PI - 0.5));
    EXPECT_FLOAT_EQ(p.fOrderParam, 0.5f);

    SetIniWaveState(&p, 500, 400, true);  // anchor straight up
    EXPECT_EQ(p.nState, 2);
    SetWaveState(&p, 0.1f);
    EXPECT_NEAR(p.fOrderAngle, 1.5 * M_PI - 0.1, 1e-5);
    EXPECT_NEAR(p.fOrderParam, 1.5 * M_PI + 0.1, 1e-5);
}

TEST(Orders, WaveArcWithoutADirectionHasHalfWidthZero) {
    SPlanet p = PlanetAt(500, 500);
    SetIniWaveState(&p, 500, 600, false);
    SetWaveState(&p, 500, 500);  // pointer on the planet
    EXPECT_FLOAT_EQ(p.fOrderAngle, static_cast<float>(M_PI / 2));
    EXPECT_EQ(p.fOrderAngle, p.fOrderParam);

    SetIniWaveState(&p, 500, 500, false);  // anchor on the planet
    SetWaveState(&p, 700, 321);
    EXPECT_EQ(p.fOrderAngle, 0.0f);
    EXPECT_EQ(p.fOrderParam, 0.0f);

    SetIniBurstState(&p, 500, 500, true);
    SetBurstState(&p, 700, 321);
    EXPECT_EQ(p.fOrderParam, 0.0f);
    EXPECT_EQ(p.nState, 2);
}

TEST(Orders, WaveAnglesStayWithinOneTurnForEveryAim) {
    SPlanet p = PlanetAt(1000, 1000);
    for (int a = -3; a <= 3; a++) {
        for (int b = -3; b <= 3; b++) {
            SetIniWaveState(&p, 1000 + a * 700, 1000 + b * 1, false);
            for (int px = -2000; px <= 2000; px += 333) {
                for (int py = -2000; py <= 2000; py += 499) {
                    SetWaveState(&p, 1000 + px, 1000 + py);
                    ASSERT_TRUE(p.fOrderAngle >= 0.0f && p.fOrderAngle < TWO_PI) << p.fOrderAngle;
                    ASSERT_TRUE(p.fOrderParam >= 0.0f && p.fOrderParam < TWO_PI) << p.fOrderParam;
                }
            }
        }
    }
}

TEST(Orders, BurstFanKeepsTheRawDirection) {
    SPlanet p = PlanetAt(500, 500);
    p.nState = 1;
    SetIniBurstState(&p, 500, 400, true);  // up: atan2 gives -pi/2
    SetBurstState(&p, 400, 400);           // 45 degrees to the left
    EXPECT_FLOAT_EQ(p.fOrderAngle, static_cast<float>(-M_PI / 2));
    EXPECT_NEAR(p.fOrderParam, M_PI / 4, 1e-5);
    p.nState = 3;
    SetBurstState(&p, 0.25f);
    EXPECT_EQ(p.fOrderParam, 0.25f);
    EXPECT_EQ(p.nState, 3);  // the fan never changes the order kind
}

TEST(Orders, BombReachesAsFarAsHalfItsEnergyPays) {
    TestLayer sub(1400, 8, 99);
    SPlanet p = PlanetAt(10, 4);
    p.fWavePower = 30000.0f;
    p.nEnergy = 12001;  // limit 6000: 1199 pixels at 5
    SetBombState(&p, 1390, 4, true, sub.bmp);
    EXPECT_EQ(p.nState, 2);
    EXPECT_EQ(p.fOrderParam, 5995.0f);
    EXPECT_EQ(p.nTargetX, 10 + 1198);
    EXPECT_EQ(p.fOrderAngle, 0.0f);

    p.nEnergy = 1000000;
    p.fWavePower = 10000.0f;  // limit 5000: 999 pixels
    SetPodState(&p, 10, 0, sub.bmp);
    EXPECT_EQ(p.nState, 1);
    EXPECT_EQ(p.fOrderParam, 25.0f);  // the layer ends four pixels up
    EXPECT_EQ(p.nTargetY, 0);
    EXPECT_FLOAT_EQ(p.fOrderAngle, static_cast<float>(-M_PI / 2));
    SetPodState(&p, 1390, 4, sub.bmp);
    EXPECT_EQ(p.fOrderParam, 4995.0f);
    EXPECT_EQ(p.nTargetX, 10 + 998);
}
