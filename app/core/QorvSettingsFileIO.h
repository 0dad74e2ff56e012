#pragma once

#include "app/core/AbstractFileHandling.h"

class QORVSettings;

// Reads and writes "QORV.cfg" (plain XML, neither compressed nor scrambled). One object per load
// or save, GUI thread.
class QorvSettingsFileIO : public AbstractFileHandling
{
    Q_OBJECT
public:
    QorvSettingsFileIO(
        const QString& fileName, ErrorList* errorList, bool quiet, QObject* parent = nullptr);

    // Reads base folder + "/QORV.cfg", else application folder + "/QORV.cfg".
    bool Load(QORVSettings& settings, const QString& title);
    // Writes base folder + "/QORV.cfg"; false when it cannot be written (the old file is kept).
    bool Save(const QORVSettings& settings, const QString& title);

    static QString LoadPath(const QORVSettings& settings);
};
