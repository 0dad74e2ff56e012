/*
 * Collects the marked-off pieces of a text in one forward scan: with "<" and ">", "a<b>c<d>"
 * appends "b" and "d".
 */
#include "app/core/common/StringHelpers.h"

void GetStringsBetweenCharacters(
    const QString& text, const QString& open, const QString& close, QStringList& list)
{
    // Two empty markers would match without advancing, and the loop would never end.
    if (open.isEmpty() || close.isEmpty())
        return;
    int from = 0;
    while (true) {
        const int start = text.indexOf(open, from);
        if (start < 0)
            return;
        const int inside = start + open.size();
        const int end = text.indexOf(close, inside);
        if (end < 0) {
            from = inside;
            continue;
        }
        list.append(text.mid(inside, end - inside));
        from = end + close.size();
    }
}
