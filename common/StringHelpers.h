#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Checks and edits of texts, shared by the application and the I/O runtime. Stateless and
// thread-safe. Letters and digits are ASCII only.
//
// The numeric test used below: a text passes when it is "0", reads as a decimal integer other
// than 0, or reads as a floating-point number of at least 0.0001 in absolute value.

// Checks; all are false for an empty text.
// False when the text holds one of / \ : * ? " < > | . % ; ' # $ ^ or a character of `forbidden`.
bool IsStringValid(const QString& text, const QString& forbidden);
// The numeric test; a leading "-" only with the flag.
bool IsStringNumeric(const QString& text, bool negativeAllowed);
// Passes the numeric test and holds a ".".
bool IsStringRealNumber(const QString& text);
bool IsStringAlphabets(const QString& text);
bool IsStringHexNumber(const QString& text);
// Only letters, or else IsStringNumeric (a text mixing letters and digits fails).
bool IsStringAlphaNumeric(const QString& text, bool negativeAllowed);
// Whether a compiler-style message reports an error ("error:", or the word "error " standing on
// its own and not followed by "="); the same for "warning".
bool IsStringContainsError(const QString& text);
bool IsStringContainsWarning(const QString& text);

// Edits.
// Removes every repetition of the character at the start and/or the end.
QString TrimString(QString text, QChar character, bool leading, bool trailing);
// The trimmed text, or "0" when it is empty or fails the numeric test.
QString EnsureNumber(QString text);
// The text with its number counted up: 41 -> 42, file9 -> file10, v007 -> v8, 12abc -> 13abc,
// abc -> 1abc.
QString IncrString(const QString& text);
// Moves the decimal point of a number written as text by the given places: 1.5 right 2 -> 150.0,
// 12 left 2 -> 0.12.
QString ShiftDecimal(bool right, int places, QString text);
// From the key's first occurrence up to the next "\r\n" or the end; empty without the key.
QString GetLineWithMatchingKeyString(const QString& text, const QString& key);
// What follows the first separator in the key's line.
QString GetKeyValue(const QString& key, const QString& separator, const QString& text);
// The Linux part of a "<other> $$ <linux>" text, with "_*" made "_lnx", trimmed.
QString ExtractPlatformText(const QString& text);

// Appends every text found between an opening and the next closing marker (case-sensitive),
// scanning on after each closing marker; an opening marker without a closing one is skipped.
void GetStringsBetweenCharacters(
    const QString& text, const QString& open, const QString& close, QStringList& list);
