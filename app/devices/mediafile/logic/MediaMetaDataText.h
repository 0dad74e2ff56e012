#pragma once

#include <QString>
#include <QVariant>

// The text of a media file's metadata as the message window shows it. Keys and values come from
// the file: each is made one line of printable text (control, format and line-separator
// characters become one space), trimmed, and cut to a bound, so no tag can break the message
// window's lines, reorder its text or flood it.
//
// Threads: stateless; any thread.
namespace MediaMetaDataText {

inline constexpr int kMaxKeyLength = 64;
inline constexpr int kMaxValueLength = 200;
// Bound of the whole report; keys past it are left out and the report ends with "...".
inline constexpr int kMaxReportLength = 2000;

// `text` made one printable line of at most `maxLength` characters ("..." ends a cut text).
QString Clean(const QString& text, int maxLength);

// A metadata value as text: strings and numbers as they read, lists joined with ", ", a size as
// "W x H", other kinds by their text or, without one, by their type name in brackets.
QString ValueText(const QVariant& value);

// Appends "  key: value" (both cleaned) to a report unless the report would pass its bound;
// false when it was full.
bool AppendEntry(QString& report, const QString& key, const QVariant& value);

} // namespace MediaMetaDataText
