#pragma once

#include <QString>
#include <cstdint>

// Reads of one element of a model variable for the views (meters, tables, images), by the
// variable's data type code (3 float32, 4 float64, 6 int16, 7 int32, 8 int64, any other code an
// unsigned byte). With `fixedPoint`, codes 3 and 4 hold int32 and int64 scaled by 2^fractionBits.
// Each element is read with one aligned load of its width: the model thread writes it meanwhile
// without a lock.
struct ModelElementType
{
    int dataType = 0;
    bool fixedPoint = false;
    int fractionBits = 0;
};

// Bytes of one element of the type code (4, 8, 2, 4, 8, else 1).
int ModelElementSize(int dataType);

// Element `index` as a float: float64 rounded to single precision, fixed point divided by 2^q
// (in single precision for code 3, in double for code 4), integers signed but the byte unsigned.
float ReadModelFloat(const void* base, int64_t index, const ModelElementType& type);

// Element `index` as the meters show it: reals 'g' with 6 significant digits, integers in
// decimal. With `realAsSingle` a float64 is first rounded to single precision.
QString ReadModelText(
    const void* base, int64_t index, const ModelElementType& type, bool realAsSingle);
