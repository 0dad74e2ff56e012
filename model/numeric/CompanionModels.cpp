/*
 * Turns an inductance or capacitance and a time step into the conductance G, and an element's
 * stored voltages and currents into the history current Ih. A rule code selects the variant in
 * both stages, and the two stages must use the same code, because each Ih formula assumes the G of
 * its own rule. In a step, Ih is formed from the past values first; once the network code has
 * moved Vn to Vp and written the new Vn, CalForcing_I yields the new current.
 */
#include "model/numeric/CompanionModels.h"

namespace {

// Picks the rule's function; any unknown code falls back to the trapezoidal rule.
template <typename Function>
Function ByRule(uint8_t rule, Function trapezoidal, Function simpson, Function parabolic,
    Function gear2, Function user)
{
    // All five candidates share one deduced type, so a variant with another signature does not
    // compile.
    switch (rule) {
    case kSimRuleSimpson:
        return simpson;
    case kSimRuleParabolic:
        return parabolic;
    case kSimRuleGear2:
        return gear2;
    case kSimRuleUser:
        return user;
    default:
        return trapezoidal;
    }
}

} // namespace

// -------- conductances --------

void EqvConductanceTrapz_L(float L, float h, volatile float* out)
{
    *out = h / (2.0f * L);
}

void EqvConductanceSimp_L(float L, float h, volatile float* out)
{
    *out = h / (3.0f * L);
}

void EqvConductanceParab_L(float L, float h, volatile float* out)
{
    *out = (5.0f * h) / (12.0f * L);
}

void EqvConductanceGear2_L(float L, float h, volatile float* out)
{
    *out = (2.0f * h) / (3.0f * L);
}

void EqvConductanceUser_L(float L, float h, volatile float* out)
{
    EqvConductanceTrapz_L(L, h, out);
}

// With L = 1 and h = 12 the rules give G = 6 (trapezoidal), 4 (Simpson), 5 (parabolic) and 8
// (Gear2).
void EqvConductance_L(uint8_t rule, float L, float h, volatile float* out)
{
    ByRule(rule, &EqvConductanceTrapz_L, &EqvConductanceSimp_L, &EqvConductanceParab_L,
        &EqvConductanceGear2_L, &EqvConductanceUser_L)(L, h, out);
}

void EqvConductanceTrapz_C(float C, float h, volatile float* out)
{
    *out = (2.0f * C) / h;
}

void EqvConductanceSimp_C(float C, float h, volatile float* out)
{
    *out = (3.0f * C) / h;
}

void EqvConductanceParab_C(float C, float h, volatile float* out)
{
    *out = (12.0f * C) / (5.0f * h);
}

void EqvConductanceGear2_C(float C, float h, volatile float* out)
{
    *out = (3.0f * C) / (2.0f * h);
}

void EqvConductanceUser_C(float C, float h, volatile float* out)
{
    EqvConductanceTrapz_C(C, h, out);
}

// With C = 5 and h = 1 the rules give G = 10, 15, 12 and 7.5 in the same order.
void EqvConductance_C(uint8_t rule, float C, float h, volatile float* out)
{
    ByRule(rule, &EqvConductanceTrapz_C, &EqvConductanceSimp_C, &EqvConductanceParab_C,
        &EqvConductanceGear2_C, &EqvConductanceUser_C)(C, h, out);
}

// -------- history currents of inductors --------

void EqvCurrentTrapz_L(volatile SIM_PHY_EN_STRUCT* e)
{
    const float G = e->G;
    // kL scales the voltage term here, whereas kC scales the current term of the capacitor form.
    e->Ih = -(e->In + G * e->Vn * e->kL);
}

void EqvCurrentSimp_L(volatile SIM_PHY_EN_STRUCT* e)
{
    const float G = e->G;
    // Simpson spans two steps, so it starts from Ip rather than In and needs valid values from
    // both earlier steps.
    e->Ih = -(e->Ip + G * (e->Vp + 4.0f * e->Vn));
}

void EqvCurrentParab_L(volatile SIM_PHY_EN_STRUCT* e)
{
    const float G = e->G;
    e->Ih = -(e->In + (8.0f * G * e->Vn) / 5.0f - (G * e->Vp) / 5.0f);
}

void EqvCurrentGear2_L(volatile SIM_PHY_EN_STRUCT* e)
{
    // No voltage enters: a steady In = Ip = 2 gives Ih = -(8 - 2) / 3 = -2.
    e->Ih = -(4.0f * e->In - e->Ip) / 3.0f;
}

void EqvCurrentUser_L(volatile SIM_PHY_EN_STRUCT* e)
{
    EqvCurrentTrapz_L(e);
}

void EqvCurrent_L(uint8_t rule, float, volatile SIM_PHY_EN_STRUCT* element)
{
    ByRule(rule, &EqvCurrentTrapz_L, &EqvCurrentSimp_L, &EqvCurrentParab_L, &EqvCurrentGear2_L,
        &EqvCurrentUser_L)(element);
}

// -------- history currents of capacitors --------

void EqvCurrentTrapz_C(volatile SIM_PHY_EN_STRUCT* e)
{
    const float G = e->G;
    e->Ih = e->In * e->kC + G * e->Vn;
}

void EqvCurrentSimp_C(volatile SIM_PHY_EN_STRUCT* e)
{
    const float G = e->G;
    e->Ih = e->Ip + G * e->Vp + 4.0f * e->In;
}

void EqvCurrentParab_C(volatile SIM_PHY_EN_STRUCT* e)
{
    const float G = e->G;
    e->Ih = G * e->Vn + (8.0f * e->In) / 5.0f - e->Ip / 5.0f;
}

void EqvCurrentGear2_C(volatile SIM_PHY_EN_STRUCT* e)
{
    const float G = e->G;
    // The mirror case of the inductor: only voltages count, so In and Ip are not read.
    e->Ih = G * (4.0f * e->Vn - e->Vp) / 3.0f;
}

void EqvCurrentUser_C(volatile SIM_PHY_EN_STRUCT* e)
{
    EqvCurrentTrapz_C(e);
}

void EqvCurrent_C(uint8_t rule, float, volatile SIM_PHY_EN_STRUCT* element)
{
    ByRule(rule, &EqvCurrentTrapz_C, &EqvCurrentSimp_C, &EqvCurrentParab_C, &EqvCurrentGear2_C,
        &EqvCurrentUser_C)(element);
}

void CalForcing_I(volatile SIM_PHY_EN_STRUCT* e)
{
    // Ip must take the old In before the next line replaces it; a second call in the same step
    // would lose the older current. Trapezoidal inductor with G = 1, In = 2, Vn = 3, kL = 1: Ih =
    // -5; then Vn = 4, kv = 1, kh = -1 give In = 4 + 5 = 9.
    e->Ip = e->In;
    e->In = e->kv * e->Vn * e->G + e->kh * e->Ih;
}
