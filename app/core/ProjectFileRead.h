#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

// Reading a project file's bytes safely, shared by the XML files, the launch file, the database
// and the project-file tool. Stateless; any thread.

// Reads the whole file at path (already resolved, no "assets:"). Refuses, before opening it, a
// path that is not a regular file: a FIFO or a device would block the reader for good. Refuses a
// file larger than maxBytes. On failure reason holds why ("not a regular file", the file's error
// string, "larger than the 16 MiB limit").
bool ReadRegularFile(const QString& path, int64_t maxBytes, QByteArray& bytes, QString& reason);

// The same for a file already opened for reading, from its current position.
bool ReadOpenedFile(QFile& file, int64_t maxBytes, QByteArray& bytes, QString& reason);

// The limit as the messages show it: "16 MiB", "64 KiB", "100 bytes".
QString SizeLimitText(int64_t bytes);

// Undoes the project files' scramble and compression with the decoded size capped at maxBytes.
// False, with data emptied and reason set, when the data cannot be decoded (damaged, truncated,
// wrongly scrambled) or decodes to more than maxBytes. Four zero bytes after unscrambling are
// the encoding of an empty buffer and decode to it.
bool DecodeProjectData(QByteArray& data, int kind, int64_t maxBytes, QString& reason);

// The stored XML formats use elements only. Finds the first start tag carrying an attribute
// (comments, CDATA sections, processing instructions and declarations are skipped), in one pass
// and without allocating; the XML reader's duplicate-attribute check grows quadratically with the
// attributes of one tag. Returns the tag's line (from 1), or 0 when there is none.
int FirstTagWithAttributes(const QByteArray& xml);
