// libFuzzer target over the project-file readers, one file kind per run, chosen by the
// environment setting QORV_FUZZ_KIND: panel ("simpnl.cfg"), io ("simio.cfg"), launch
// ("simlaunch.dat") or db ("sim_db.dat"). Each input is written to a file and loaded by the
// application's own reader, which must load it or refuse it cleanly: no crash, no out-of-bounds
// access, no hang, no unbounded memory.
//
// For the scrambled kinds the first byte picks the form: even, the rest is the decoded document,
// scrambled and compressed here so the mutations reach the XML and data-stream readers; odd,
// the rest is taken as the stored bytes themselves, to reach the decoder.
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/CriticalBox.h"
#include "app/core/EncodeDecodeData.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/SimHwData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "platform/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Kind { Panel, Io, Launch, DataBase };

struct Target
{
    Kind kind;
    const char* fileName;
    int scrambleKind; // -1: a plain file
};

const Target* g_target = nullptr;
QTemporaryDir* g_dir = nullptr;

const Target* TargetFromEnvironment()
{
    static const Target kTargets[]
        = { { Kind::Panel, "simpnl.cfg", 0 }, { Kind::Io, "simio.cfg", 0 },
              { Kind::Launch, "simlaunch.dat", 3 }, { Kind::DataBase, "sim_db.dat", -1 } };
    static const char* kNames[] = { "panel", "io", "launch", "db" };
    const char* chosen = std::getenv("QORV_FUZZ_KIND");
    for (int i = 0; chosen && i < 4; ++i) {
        if (std::strcmp(chosen, kNames[i]) == 0)
            return &kTargets[i];
    }
    std::fprintf(stderr, "set QORV_FUZZ_KIND to panel, io, launch or db\n");
    std::exit(2);
}

QByteArray StoredForm(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (g_target->scrambleKind < 0 || bytes.isEmpty())
        return bytes;
    const bool encode = (uint8_t(bytes[0]) & 1) == 0;
    bytes.remove(0, 1);
    if (encode)
        EncodeDecodeData(bytes, true, g_target->scrambleKind);
    return bytes;
}

void Load(const QString& path)
{
    switch (g_target->kind) {
    case Kind::Panel:
        SimUIPnlHelper::DeleteData(
            ConfigUIPnlFileIO(g_target->fileName, nullptr, true).Load(path, "QORV"));
        break;
    case Kind::Io:
        ConfigIOFileIO::DeleteData(
            ConfigIOFileIO(g_target->fileName, nullptr, true).Load(path, "QORV"));
        break;
    case Kind::Launch: {
        QString name;
        QStringList items;
        SimDataBase::LoadStorePrevProjectLaunchPara(name, items, g_dir->path(), false);
        break;
    }
    case Kind::DataBase: {
        QList<SIM_DATA_BASE_STRUCT*> records;
        SimDataBase::Load(records, g_dir->path(), nullptr);
        qDeleteAll(records);
        break;
    }
    }
}

// Once per process, on the first input: libFuzzer and the plain replay driver alike.
void Setup()
{
    static int argc = 1;
    static char name[] = "fuzz_project_files";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    g_target = TargetFromEnvironment();
    // Files in memory where the machine has it: one is written per input.
    const QString shm = "/dev/shm";
    g_dir = new QTemporaryDir((QDir(shm).exists() ? shm : QDir::tempPath()) + "/qorv-fuzz-XXXXXX");
    SetCriticalBoxHandler([](const QString&, const QString&) {});
    QorvPlatform::SetConsoleSinkForTests([](const QString&) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_target)
        Setup();
    const QString path = g_dir->filePath(g_target->fileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        const QByteArray stored = StoredForm(data, size);
        if (file.write(stored) != stored.size())
            std::abort();
    }
    Load(path);
    return 0;
}
