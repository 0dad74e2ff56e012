#pragma once

#include <cstdint>

// Conversions of a control's value into the model variable's type, and the one aligned store of
// that width through which the GUI thread writes model memory while the model thread reads it
// without a lock (it sees the old or the new value, never a mix).

// Truncates toward zero and saturates at the type's limits; NaN gives 0.
int32_t SaturateToInt32(double value);
int64_t SaturateToInt64(double value);

// Stores `value` at `target` as the data type code says (3 float32, 4 float64, 6 int16,
// 7 int32, 8 int64, any other code one byte). With `fixedPoint`, codes 3 and 4 hold integers
// scaled by 2^fractionBits (kept within 0..30 for code 3 and 0..62 for code 4).
void StoreModelValue(void* target, int dataType, bool fixedPoint, int fractionBits, float value);
// The same from a double: code 3 first rounds it to single precision (and scales it there),
// code 4 scales it in double precision, the integer codes truncate it directly.
void StoreModelDouble(void* target, int dataType, bool fixedPoint, int fractionBits, double value);
