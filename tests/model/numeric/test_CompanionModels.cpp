/*
 * Checks the companion models that turn an inductor or capacitor into a conductance G plus a
 * history current Ih for one time step. The first tests compare single calls with hand-computed
 * values. The later ones run a whole step response through the cycle of history current, node
 * voltage and branch current, and compare it with the exact exponential. All state between steps
 * lives in one SIM_PHY_EN_STRUCT, so the order of the calls within a step matters.
 */
#include "model/numeric/CompanionModels.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ConductanceCase
{
    uint8_t rule;
    float inductorG; // L = 1, h = 0.001
    float capacitorG; // C = 1, h = 0.001
};

class CompanionConductance : public ::testing::TestWithParam<ConductanceCase>
{
};

// The tolerances follow the size of the values. 1e-8 covers the inductor constants, which are
// written to eight decimals (0.00033333 is off by 3.3e-9), and 1e-2 covers float rounding near
// 2000.
TEST_P(CompanionConductance, matchesRuleFormula)
{
    volatile float G = 0.0f;
    EqvConductance_L(GetParam().rule, 1.0f, 0.001f, &G);
    EXPECT_NEAR(G, GetParam().inductorG, 1e-8f);
    EqvConductance_C(GetParam().rule, 1.0f, 0.001f, &G);
    EXPECT_NEAR(G, GetParam().capacitorG, 1e-2f);
}

// Rule 9 is expected to give the same conductances as rule 0, so an unknown number falls back to
// the trapezoidal formula.
INSTANTIATE_TEST_SUITE_P(Rules, CompanionConductance,
    ::testing::Values(ConductanceCase { 0, 0.0005f, 2000.0f },
        ConductanceCase { 9, 0.0005f, 2000.0f }, ConductanceCase { 1, 0.00033333f, 3000.0f },
        ConductanceCase { 2, 0.00041667f, 2400.0f }, ConductanceCase { 3, 0.00066667f, 1500.0f },
        ConductanceCase { 4, 0.0005f, 2000.0f }));

TEST(CompanionModels, unknownRule_givesTrapezoidalHistoryCurrent)
{
    // With G = 0.5, voltage 2 and current 3 the history current is 3 + 0.5 * 2 = 4, negative for
    // the inductor and positive for the capacitor. The older history values 1 and 4 must not
    // enter.
    SIM_PHY_EN_STRUCT trapezoidal = { 0.5f, 2.0f, 1.0f, 3.0f, 4.0f, 0, 1, -1, { 0, 0 }, 1, 1 };
    SIM_PHY_EN_STRUCT unknown = trapezoidal;
    EqvCurrent_L(0, 0.0f, &trapezoidal);
    EqvCurrent_L(9, 0.0f, &unknown);
    EXPECT_EQ(unknown.Ih, trapezoidal.Ih);
    EXPECT_FLOAT_EQ(trapezoidal.Ih, -(3.0f + 0.5f * 2.0f));
    EqvCurrent_C(0, 0.0f, &trapezoidal);
    EqvCurrent_C(200, 0.0f, &unknown);
    EXPECT_EQ(unknown.Ih, trapezoidal.Ih);
    EXPECT_FLOAT_EQ(trapezoidal.Ih, 3.0f + 0.5f * 2.0f);
}

TEST(CompanionModels, calForcing_movesInToIpBeforeNewCurrent)
{
    SIM_PHY_EN_STRUCT e = { 2.0f, 3.0f, 0, 5.0f, 0, 1.5f, 1.0f, -1.0f, { 0, 0 }, 1, 1 };
    CalForcing_I(&e);
    EXPECT_EQ(e.Ip, 5.0f);
    // The new current is kv * Vn * G + kh * Ih = 6 - 1.5 = 4.5. The old In = 5 has to reach Ip
    // first, or the two-step rules would lose it.
    EXPECT_EQ(e.In, 1.0f * 3.0f * 2.0f - 1.0f * 1.5f);
}

// A unit step Vs through R into the element: the node equation (v - Vs)/R + G v - Ih = 0 holds
// for an RC (element C) and an RL (element L) circuit alike. With R = 1 and C or L = 1 the time
// constant is 1 and the exact response is an exponential.
enum class Element { Capacitor, Inductor };

struct ExactResponse
{
    double voltage;
    double current;
};

ExactResponse Exact(Element element, double t)
{
    const double decay = std::exp(-t);
    if (element == Element::Capacitor)
        return { 1.0 - decay, decay };
    return { decay, 1.0 - decay };
}

// Largest error of the element's state (capacitor voltage, inductor current) over [0, 1]. The
// history starts on the exact solution at t = 0 and t = -h, so multistep rules start clean.
double LargestStepResponseError(Element element, uint8_t rule, float h)
{
    SIM_PHY_EN_STRUCT e = {};
    e.kv = 1.0f;
    e.kh = -1.0f;
    e.kL = 1.0f;
    e.kC = 1.0f;
    if (element == Element::Capacitor)
        EqvConductance_C(rule, 1.0f, h, &e.G);
    else
        EqvConductance_L(rule, 1.0f, h, &e.G);
    // At t = 0 the capacitor starts with voltage 0 and current 1, the inductor with voltage 1 and
    // current 0.
    const ExactResponse now = Exact(element, 0.0), before = Exact(element, -h);
    e.Vn = static_cast<float>(now.voltage);
    e.In = static_cast<float>(now.current);
    e.Vp = static_cast<float>(before.voltage);
    e.Ip = static_cast<float>(before.current);

    // 1.0 / h is not exact for a step such as 0.01f, so it is rounded to the whole number of
    // steps, here 100.
    const int steps = static_cast<int>(std::lround(1.0 / h));
    double largest = 0.0;
    // The history current must come first, because it reads the values of the last step. For the
    // capacitor with rule 0 and h = 0.125, G = 16 and Ih = 1, so v = 2 / 17 = 0.11765 against the
    // exact 0.11750.
    for (int s = 1; s <= steps; ++s) {
        if (element == Element::Capacitor)
            EqvCurrent_C(rule, 0.0f, &e);
        else
            EqvCurrent_L(rule, 0.0f, &e);
        // The node equation solved for v with Vs = R = 1.
        const float v = (1.0f + e.Ih) / (1.0f + e.G);
        e.Vp = e.Vn;
        e.Vn = v;
        // Needs the new Vn and the Ih of this same step, so it runs after the voltage shift and
        // before the next history current.
        CalForcing_I(&e);
        const ExactResponse exact = Exact(element, s * static_cast<double>(h));
        const double error
            = element == Element::Capacitor ? e.Vn - exact.voltage : e.In - exact.current;
        largest = std::max(largest, std::fabs(error));
    }
    return largest;
}

struct OrderCase
{
    const char* name;
    uint8_t rule;
    int order;
    float coarseStep; // the step halves twice from here; errors stay well above float noise
};

class CompanionOrder : public ::testing::TestWithParam<std::tuple<OrderCase, Element>>
{
};

TEST_P(CompanionOrder, errorShrinksByTwoToTheOrderWhenStepHalves)
{
    const OrderCase& c = std::get<0>(GetParam());
    const Element element = std::get<1>(GetParam());
    const double coarse = LargestStepResponseError(element, c.rule, c.coarseStep);
    const double middle = LargestStepResponseError(element, c.rule, c.coarseStep / 2);
    const double fine = LargestStepResponseError(element, c.rule, c.coarseStep / 4);
    EXPECT_LT(coarse, 0.05) << "far from the exact exponential";
    // An error proportional to h^p shrinks by 2^p per halving, so the logarithm gives p. For order
    // 2 the accepted ratios run from 2^1.7 = 3.2 to 2^2.7 = 6.5.
    for (double observed : { std::log2(coarse / middle), std::log2(middle / fine) }) {
        EXPECT_GT(observed, c.order - 0.3);
        EXPECT_LT(observed, c.order + 0.7);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, CompanionOrder,
    ::testing::Combine(
        ::testing::Values(OrderCase { "trapezoidal", 0, 2, 0.125f },
            OrderCase { "simpson", 1, 4, 0.5f }, OrderCase { "parabolic", 2, 3, 0.25f },
            OrderCase { "gear2", 3, 2, 0.125f }, OrderCase { "user", 4, 2, 0.125f }),
        ::testing::Values(Element::Capacitor, Element::Inductor)),
    [](const auto& info) {
        // Test names must be unique, so the circuit is appended to the rule, as in gear2_RL.
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Element::Capacitor ? "_RC" : "_RL");
    });

// The trapezoidal error is about t * exp(-t) * h^2 / 12, at most 3e-6 for h = 0.01, which leaves
// the rest of the limit to float rounding.
TEST(CompanionModels, trapezoidalStepResponse_followsExactExponential)
{
    EXPECT_LT(LargestStepResponseError(Element::Capacitor, 0, 0.01f), 2e-5);
    EXPECT_LT(LargestStepResponseError(Element::Inductor, 0, 0.01f), 2e-5);
}

} // namespace
