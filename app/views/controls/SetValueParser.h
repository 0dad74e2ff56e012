#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

// The text of a set-value entry: one element assignment per line, "i1,i2,...,value", for an
// array of `dimCount` dimensions of the given sizes. Empty lines and empty fields are skipped;
// indices are whole numbers and the value a number with a decimal point whatever the locale (a
// value that is not a number reads as 0; an index that is not a whole number spoils the line). An
// element's position follows dimension 1 fastest: i1 + s1 * (i2 + s2 * (i3 + s3 * i4)). Pure logic,
// any thread.
class SetValueParser
{
public:
    struct Entry
    {
        int position;
        double value;
    };

    // True when every line names an element inside the array and at least one line was read;
    // `entries` then holds them in line order. An array without dimensions, a size of 0 or
    // less, a wrong field count or an index out of its dimension makes the text invalid.
    static bool Parse(
        const QString& text, int dimCount, const int32_t* dims, QVector<Entry>& entries);

    // The form of one line for the user: "index,value" for one dimension, "index1,index2,value"
    // for two, and so on.
    static QString LineForm(int dimCount);
    // The line form with the range of each index, for a tool tip.
    static QString LineHint(int dimCount, const int32_t* dims);

    // Elements of an array of those sizes, capped at 2^31 (beyond it nothing is addressed);
    // 0 when a size is 0 or negative.
    static int64_t ElementCount(int dimCount, const int32_t* dims);

private:
    static bool ParseLine(
        const QString& line, int dimCount, const int32_t* dims, int64_t count, Entry& entry);
};
