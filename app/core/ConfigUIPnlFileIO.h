#pragma once

#include "app/core/AbstractFileHandling.h"

struct UI_PNL_STRUCT;

// Reads "simpnl.cfg" (XML, compressed and scrambled with kind 0) into a new UI-panel tree and
// writes a tree back. One object per load or save, GUI thread; the caller owns the loaded tree.
class ConfigUIPnlFileIO : public AbstractFileHandling
{
    Q_OBJECT
public:
    static constexpr const char* kFileName = "simpnl.cfg";
    static constexpr const char* kRootElement = "simpnl_data";

    ConfigUIPnlFileIO(
        const QString& fileName, ErrorList* errorList, bool quiet, QObject* parent = nullptr);

    // A new tree, or null when the file cannot be opened or holds an XML error (nothing of a
    // partial tree survives).
    UI_PNL_STRUCT* Load(const QString& path, const QString& title);
    // False when the file cannot be opened or written (the old file is kept).
    bool Save(const QString& path, const UI_PNL_STRUCT* tree, const QString& title);
};
