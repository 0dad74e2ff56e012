#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

// Conversions between the element texts of the project files and their field values, shared by
// the panel, I/O and settings files. Stateless.
namespace XmlFieldText {

// Split at "|"; keepEmpty keeps empty parts (an empty text gives one empty part).
QStringList SplitList(const QString& text, bool keepEmpty);
// The number of parts SplitList would give, counted without building them.
int CountParts(const QString& text, bool keepEmpty);
// Each part as double narrowed to float (non-numbers 0; values whose rounding to float
// overflows become infinite). The parts are converted in place, one string for the whole list.
void AppendFloats(const QString& text, QVector<float>& out);
void AppendInts(const QString& text, QVector<int32_t>& out);
// Qt's 'g' format with 6 significant digits, joined with "|".
QString JoinFloats(const QVector<float>& values);
QString JoinInts(const QVector<int32_t>& values);
QString JoinUInts(const QList<uint32_t>& values);
// double to float as the conversion rounds: a value above FLT_MAX that rounds to FLT_MAX stays
// finite (3.40282347e+38 reads as FLT_MAX); only one that rounds beyond it saturates.
float ToFloat(double value);

} // namespace XmlFieldText
