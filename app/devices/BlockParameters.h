#pragma once

#include <QString>
#include <cstdint>

struct PARA_DLG_DATA;

// Reading an other block's parameter tables by position ("G1.E3" is entry 3 of group 1, both
// from 0), as the device factories do. A group or entry that the tables lack reads as an empty
// text and 0, so a short table never reaches past its end. GUI thread (panel building).
namespace BlockParameters {

// Whether the tables have the entry.
bool Has(const PARA_DLG_DATA& parameters, int group, int entry);
// The entry's text.
QString Text(const PARA_DLG_DATA& parameters, int group, int entry);
// The entry's text read as a base-10 integer; 0 when it is not one (or does not fit).
int32_t Int(const PARA_DLG_DATA& parameters, int group, int entry);
// The entry's text read as an unsigned base-10 integer; 0 when it is not one.
uint32_t Unsigned(const PARA_DLG_DATA& parameters, int group, int entry);
// The entry's number.
int32_t Number(const PARA_DLG_DATA& parameters, int group, int entry);

} // namespace BlockParameters
