#include "model/blocks/CopyByteArray.h"

void CopyByteArray(
    uint8_t* destination, const uint8_t* source, size_t length, uint8_t reverse, uint8_t, uint8_t)
{
    for (size_t i = 0; i < length; ++i)
        destination[i] = reverse != 0 ? source[length - 1 - i] : source[i];
}
