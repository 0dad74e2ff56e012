#pragma once

#include "app/core/AbstractFileHandling.h"

struct SIM_HW_STRUCT;

// Reads "simio.cfg" (XML, compressed and scrambled with kind 0) into a new SIM_HW_STRUCT and
// writes one back. One object per load or save, GUI thread; the caller owns the loaded record.
class ConfigIOFileIO : public AbstractFileHandling
{
    Q_OBJECT
public:
    static constexpr const char* kFileName = "simio.cfg";
    static constexpr const char* kRootElement = "simio_data";

    ConfigIOFileIO(
        const QString& fileName, ErrorList* errorList, bool quiet, QObject* parent = nullptr);

    // A new record, or null when the file cannot be opened or holds an XML error.
    SIM_HW_STRUCT* Load(const QString& path, const QString& title);
    // False when the file cannot be opened or written (the old file is kept).
    bool Save(const QString& path, const SIM_HW_STRUCT* data, const QString& title);

    // Frees every record and the root; null does nothing.
    static void DeleteData(SIM_HW_STRUCT* data);
    // Frees the listed records, each list emptied from its end; the root stays.
    static void DeleteData(SIM_HW_STRUCT& data);
};
