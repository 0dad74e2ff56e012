// Mutated project files of every kind go through the readers: each either loads or fails
// cleanly, never crashes or reads out of bounds (run under AddressSanitizer).
#include "CoreTestSupport.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/ErrorListDlg.h"
#include "app/core/QORVSettings.h"
#include "app/core/QorvSettingsFileIO.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/SimHwData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"

#include <QDataStream>
#include <QRandomGenerator>

using namespace CoreTest;

namespace {

// Every Fuzz call does this many rounds with two reads each, so each test here reads 4000 files.
constexpr int kMutantsPerForm = 2000;

// The seed has to be a file the reader accepts: a mutant is at most four edits away from it, and
// Fuzz requires at least one mutant to load.
const QByteArray kPanelXml
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><simpnl_data><dp_math>1</dp_math><ui_grp>"
      "<name>G</name><sub_wnd><name>W</name><type>1</type><item><blk_type>54</blk_type>"
      "<blk_title>T</blk_title><blk_id>5</blk_id><blk_en>1</blk_en><sdata>a|b</sdata>"
      "<rdata>1.5|2</rdata><idata>3|4</idata></item></sub_wnd></ui_grp><oth_blk><blk_id>1"
      "</blk_id><blk_para_gen>a%b%c%1</blk_para_gen></oth_blk><dlls>x.so</dlls></simpnl_data>";
const QByteArray kIoXml
    = "<?xml version=\"1.0\"?><simio_data><io_ips>a|b</io_ips><io_el><blk_id>1</blk_id>"
      "<ep_name>e</ep_name><umf>2</umf></io_el><cmp_node><ip>i</ip><blk_ids>1|2</blk_ids>"
      "</cmp_node><tio><tio_id>3</tio_id></tio><ep_qos><tag>t</tag></ep_qos></simio_data>";

// Byte flips, overwrites, insertions, deletions, truncations and 4-byte counts set to extremes.
QByteArray Mutate(QByteArray bytes, QRandomGenerator& rng)
{
    // bounded(4) gives 0 to 3, so a mutant gets one to four edits. The loop ends early once the
    // array is empty, because no position is left to edit.
    const int edits = 1 + int(rng.bounded(4));
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        // The position is drawn anew for each edit, since an insertion, removal or truncation
        // changes the size.
        const int at = int(rng.bounded(quint32(bytes.size())));
        switch (rng.bounded(6)) {
        case 0:
            // Flips exactly one bit, so the byte does change; the overwrite in the next case may
            // draw the value already there.
            bytes[at] = char(bytes[at] ^ char(1 << rng.bounded(8)));
            break;
        case 1:
            bytes[at] = char(rng.bounded(256));
            break;
        case 2:
            bytes.insert(at, char(rng.bounded(256)));
            break;
        case 3:
            // Near the end fewer than the drawn 1 to 8 bytes may be left; QByteArray::remove then
            // stops at the end.
            bytes.remove(at, 1 + int(rng.bounded(8)));
            break;
        case 4:
            // Position 0 empties the array, which ends the loop and yields an empty file.
            bytes.truncate(at);
            break;
        default: {
            // Read most significant byte first, as QDataStream does by default, this is a number
            // from 0x7FFFFF00 to 0x7FFFFFFF, the top of the positive 32-bit range.
            const char extreme[4] = { char(0x7F), char(0xFF), char(0xFF), char(rng.bounded(256)) };
            // Only the bytes that fit are written, so the size stays the same: with two bytes left
            // they become 0x7F 0xFF.
            for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = extreme[i];
        }
        }
    }
    return bytes;
}

// EncodeDecodeData changes its argument in place, so it works on a copy and the seed stays intact
// for the next round.
QByteArray Encoded(const QByteArray& plain, int kind)
{
    QByteArray bytes = plain;
    EncodeDecodeData(bytes, true, kind);
    return bytes;
}

// Mutates both the stored bytes (mostly stopped by decompression) and the decoded content
// re-encoded (reaches the parsers): 2 x kMutantsPerForm files per kind (kind -1: plain files).
template <typename Read>
void Fuzz(const QString& path, const QByteArray& plain, int kind, Read read)
{
    // The fixed seed gives the same mutants on each run, so a failure can be repeated.
    QRandomGenerator rng(1234);
    int loaded = 0;
    for (int i = 0; i < kMutantsPerForm; ++i) {
        WriteFile(path, Mutate(kind >= 0 ? Encoded(plain, kind) : plain, rng));
        loaded += read() ? 1 : 0;
        // Mutating before encoding keeps the outer form intact. For kind -1 both writes mutate the
        // plain bytes, but with later random numbers, so the files differ.
        WriteFile(path, kind >= 0 ? Encoded(Mutate(plain, rng), kind) : Mutate(plain, rng));
        loaded += read() ? 1 : 0;
    }
    ::testing::Test::RecordProperty("loaded", loaded);
    EXPECT_GT(loaded, 0); // some mutants stay valid, so the success paths are fuzzed too
}

TEST(ProjectFileFuzz, panelReaderSurvivesMutatedFiles)
{
    QTemporaryDir dir;
    Fuzz(dir.filePath("simpnl.cfg"), kPanelXml, 0, [&] {
        // A fresh dialog for each read, so that IsErrorsPresent speaks of this mutant only.
        ErrorListDlg errors("t", "c", QString(), true);
        UI_PNL_STRUCT* tree = ConfigUIPnlFileIO("simpnl.cfg", &errors, true)
                                  .Load(dir.filePath("simpnl.cfg"), "QORV");
        // A null tree must come with a recorded error. A tree together with errors is accepted
        // too.
        EXPECT_TRUE(tree || errors.IsErrorsPresent());
        const bool ok = tree != nullptr;
        // Runs after a failed load as well, then with null. The result is taken beforehand because
        // the tree is gone afterwards.
        SimUIPnlHelper::DeleteData(tree);
        return ok;
    });
}

TEST(ProjectFileFuzz, ioReaderSurvivesMutatedFiles)
{
    QTemporaryDir dir;
    Fuzz(dir.filePath("simio.cfg"), kIoXml, 0, [&] {
        // No error dialog is passed here, so the returned pointer alone tells whether the file
        // loaded.
        SIM_HW_STRUCT* hw
            = ConfigIOFileIO("simio.cfg", nullptr, true).Load(dir.filePath("simio.cfg"), "QORV");
        const bool ok = hw != nullptr;
        ConfigIOFileIO::DeleteData(hw);
        return ok;
    });
}

TEST(ProjectFileFuzz, launchReaderSurvivesMutatedFiles)
{
    QTemporaryDir dir;
    QByteArray plain;
    {
        // The block ends the stream, and with it the buffer writing into plain, before the bytes
        // are used as the seed.
        QDataStream out(&plain, QIODevice::WriteOnly);
        out << QString("project") << QStringList { "#1", "#2|title", "#9|0|1|2|3" };
    }
    Fuzz(dir.filePath("simlaunch.dat"), plain, 3, [&] {
        QString name;
        QStringList items;
        return SimDataBase::ReadLaunchFile(dir.filePath("simlaunch.dat"), name, items);
    });
}

TEST(ProjectFileFuzz, databaseReaderSurvivesMutatedFiles)
{
    QTemporaryDir dir;
    SIM_DATA_BASE_STRUCT a;
    a.type = 2;
    a.count = 3;
    a.float_data = { 1, 2, 3 };
    a.uint8_data = { 1, 2 };
    SIM_DATA_BASE_STRUCT b;
    b.int64_data = { 1, 2, 3, 4 };
    b.double_data = { 0.5 };
    // The records live on the stack and Serialize gets only their addresses, so nothing is deleted
    // here, unlike the parsed records below.
    const QByteArray plain = SimDataBase::Serialize({ &a, &b });
    Fuzz(dir.filePath("sim_db.dat"), plain, -1, [&] {
        QList<SIM_DATA_BASE_STRUCT*> records;
        QString reason;
        const bool ok = SimDataBase::Parse(ReadFile(dir.filePath("sim_db.dat")), records, &reason);
        // A refused file must leave the list empty and give a reason; half-read records may not
        // reach the caller.
        EXPECT_TRUE(ok || (records.isEmpty() && !reason.isEmpty()));
        qDeleteAll(records);
        return ok;
    });
}

TEST(ProjectFileFuzz, settingsReaderSurvivesMutatedFiles)
{
    QTemporaryDir dir;
    // The lambda dereferences Inst(), so the settings object has to exist first. All mutants load
    // into that one object.
    QORVSettings::Initialize(nullptr, dir.path(), dir.path());
    const QByteArray plain = "<?xml version=\"1.0\"?><qorv_settings_data><dirs>a|b</dirs>"
                             "<accel_2d>1</accel_2d><thw_path>t</thw_path><qtc_path>q</qtc_path>"
                             "</qorv_settings_data>";
    Fuzz(dir.filePath("QORV.cfg"), plain, -1, [&] {
        QorvSettingsFileIO io("QORV.cfg", nullptr, true);
        return io.Load(*QORVSettings::Inst(), "QORV");
    });
}

} // namespace
