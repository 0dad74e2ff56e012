#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct SIM_DATA_BASE_STRUCT;

// Readable form of "sim_db.dat": an XML document <sim_db> with one <record> per record, fields
// as child elements and arrays as "|"-joined decimal values (docs/file-formats.md).
namespace DataBaseText {

QByteArray Write(const QList<SIM_DATA_BASE_STRUCT*>& records);
// Appends the records (only on success); false with a reason on malformed text.
bool Read(const QByteArray& text, QList<SIM_DATA_BASE_STRUCT*>& records, QString* reason);

} // namespace DataBaseText
