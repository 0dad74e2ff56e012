#pragma once

#include <QString>
#include <QStringList>

// Checks and edits of texts, shared by the application and the I/O runtime. Stateless and
// thread-safe.

// Appends every text found between an opening and the next closing marker (case-sensitive),
// scanning on after each closing marker; an opening marker without a closing one is skipped.
void GetStringsBetweenCharacters(
    const QString& text, const QString& open, const QString& close, QStringList& list);
