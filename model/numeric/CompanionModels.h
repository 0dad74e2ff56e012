#pragma once

#include <cstdint>

// Companion models of inductors and capacitors for nodal analysis: each energy-storage element
// becomes a conductance G in parallel with a history current Ih, so that its current is
// kv * G * Vn + kh * Ih. All arithmetic is float32 in the order of the textbook formulas.
// A zero element value or time step divides by zero and gives an infinite G: callers keep both
// positive.
//
// Threads: no state of their own; the element record belongs to the model code that passes it.

// Integration rule codes; any other value selects the trapezoidal rule.
constexpr uint8_t kSimRuleTrapezoidal = 0;
constexpr uint8_t kSimRuleSimpson = 1;
constexpr uint8_t kSimRuleParabolic = 2; // third-order Adams-Moulton
constexpr uint8_t kSimRuleGear2 = 3; // second-order backward differentiation
constexpr uint8_t kSimRuleUser = 4; // same values as the trapezoidal rule

// One energy-storage element. The network code writes Vn and Vp; these functions never shift
// them. Model memory holds it, read and written as volatile.
struct SIM_PHY_EN_STRUCT
{
    float G; // equivalent conductance
    float Vn; // element voltage at the present step
    float Vp; // element voltage one step earlier
    float In; // element current at the present step
    float Ip; // element current one step earlier
    float Ih; // history current
    float kv; // coefficient of G * Vn in the element current
    float kh; // coefficient of Ih in the element current
    uint32_t reserved[2];
    float kL; // trapezoidal factor of inductors
    float kC; // trapezoidal factor of capacitors
};

void EqvConductance_L(uint8_t rule, float L, float h, volatile float* out);
void EqvConductanceTrapz_L(float L, float h, volatile float* out);
void EqvConductanceSimp_L(float L, float h, volatile float* out);
void EqvConductanceParab_L(float L, float h, volatile float* out);
void EqvConductanceGear2_L(float L, float h, volatile float* out);
void EqvConductanceUser_L(float L, float h, volatile float* out);

void EqvConductance_C(uint8_t rule, float C, float h, volatile float* out);
void EqvConductanceTrapz_C(float C, float h, volatile float* out);
void EqvConductanceSimp_C(float C, float h, volatile float* out);
void EqvConductanceParab_C(float C, float h, volatile float* out);
void EqvConductanceGear2_C(float C, float h, volatile float* out);
void EqvConductanceUser_C(float C, float h, volatile float* out);

// The float argument is not read; it keeps the call shape of the generated code.
void EqvCurrent_L(uint8_t rule, float, volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentTrapz_L(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentSimp_L(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentParab_L(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentGear2_L(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentUser_L(volatile SIM_PHY_EN_STRUCT* element);

void EqvCurrent_C(uint8_t rule, float, volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentTrapz_C(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentSimp_C(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentParab_C(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentGear2_C(volatile SIM_PHY_EN_STRUCT* element);
void EqvCurrentUser_C(volatile SIM_PHY_EN_STRUCT* element);

// Rolls the current history: Ip := In, then In := kv * Vn * G + kh * Ih.
void CalForcing_I(volatile SIM_PHY_EN_STRUCT* element);
