/*
 * Checks what an import promises about its surroundings: refused files change no shapes, repeated
 * imports append, names and line ends are read as expected, memory is given back, and locale and
 * threads are left in order. The fixture offers a temporary folder in which cases build their
 * input. Replaced global allocation functions keep a count of live blocks for the whole test
 * program, which the destruction test compares before and after.
 */
#include "DxfTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

// Live heap blocks of this test program, to see that a reader gives back what it took.
namespace {
// Atomic because the threaded test allocates from several threads at once. It is
// constant-initialised, so allocations made by other static initialisers already find it ready.
std::atomic<long> g_liveBlocks { 0 };
}

// The default array form forwards here, so it is counted too. Memory taken straight from malloc is
// not.
void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would be mistaken for exhausted memory; operator new has to
    // return a real pointer even for size 0.
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    ++g_liveBlocks;
    return block;
}
void operator delete(void* block) noexcept
{
    // Deleting null is legal and must not lower the count, since no block was counted for it.
    if (block) {
        --g_liveBlocks;
        std::free(block);
    }
}
// Compilers may call this sized form instead of the plain one; forwarding keeps one place that
// lowers the count.
void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

// Members are public because the case lambdas, which are not members, call Write and read dir
// through a reference.
class DxfImport : public ::testing::Test
{
public:
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. The file is closed when it goes out of scope, so its bytes are on disk
        // before the caller opens the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray Fixture(const char* name)
    {
        QFile file(FixturePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Removed with its contents when the fixture is destroyed, so files of one test never meet
    // those of another.
    QTemporaryDir dir;
};

TEST_F(DxfImport, blankName_returnsAtOnceLeavingEverything)
{
    DxfFileRead r;
    r.Import(QStringLiteral("   \t"), 1, 0, 0, 0, 0, 0);
    EXPECT_FALSE(r.imported);
    EXPECT_EQ(ShapeCount(r), 0);
    // A blank name counts as nothing to do, not as a failure: unlike a missing file it sets no
    // error.
    EXPECT_TRUE(r.ImportError().isEmpty());
}

QString Malformed(const char* name)
{
    return FixturePath("malformed/") + QString::fromLatin1(name);
}

struct RefusedCase
{
    const char* name;
    // A function instead of a finished path, because the parameters are created before any fixture
    // and its temporary folder exist.
    std::function<QString(DxfImport&)> path;
};

class DxfRefused : public DxfImport, public ::testing::WithParamInterface<RefusedCase>
{
};

// A refused file is not reported as imported and leaves the shapes of an earlier import alone.
TEST_P(DxfRefused, refusedFile_leavesEarlierImportUntouched)
{
    DxfFileRead r;
    ImportPlain(r, FixturePath("hatch_square_polyline.dxf"));
    ASSERT_TRUE(r.imported);
    const int before = ShapeCount(r);
    const QString path = GetParam().path(*this);
    RunWithin(20, GetParam().name, [&] { ImportPlain(r, path); });
    EXPECT_TRUE(r.imported); // from the first import
    EXPECT_EQ(ShapeCount(r), before);
    // On a reused reader the flag still tells of the earlier success, so the error text is what
    // reveals that the latest import failed.
    EXPECT_FALSE(r.ImportError().isEmpty());

    // A reader without an earlier success shows that the refusal itself never sets the flag.
    DxfFileRead fresh;
    RunWithin(20, GetParam().name, [&] { ImportPlain(fresh, path); });
    EXPECT_FALSE(fresh.imported);
    EXPECT_EQ(ShapeCount(fresh), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, DxfRefused,
    ::testing::Values(
        RefusedCase { "missingFile", [](DxfImport& t) { return t.dir.filePath("none.dxf"); } },
        RefusedCase { "folder", [](DxfImport& t) { return t.dir.path(); } },
        RefusedCase { "emptyFile", [](DxfImport& t) { return t.Write("empty.dxf", {}); } },
        RefusedCase { "plainText",
            [](DxfImport& t) { return t.Write("notes.dxf", "hello\nworld\n0\nLINE\n"); } },
        RefusedCase { "binaryBytes",
            [](DxfImport& t) {
                QByteArray bytes;
                for (int i = 0; i < 4096; ++i) {
                    // The multiplier is odd, so each run of 256 steps yields every byte value
                    // once, zero included, and the noise is the same on each run.
                    bytes.append(char((i * 7919) & 0xFF));
                }
                return t.Write("noise.dxf", bytes);
            } },
        RefusedCase { "lwpolylineCountOverflowingArraySize",
            [](DxfImport&) { return Malformed("lwpolyline_count_overflow.dxf"); } },
        RefusedCase { "splineKnotCountBeyondFile",
            [](DxfImport&) { return Malformed("spline_knot_count.dxf"); } },
        RefusedCase { "splineCountAfterAVariableGroup",
            [](DxfImport&) { return Malformed("spline_count_after_group_9.dxf"); } },
        RefusedCase { "splineFitCountBeyondFile",
            [](DxfImport&) { return Malformed("spline_fit_count.dxf"); } },
        RefusedCase { "leaderVertexCountBeyondFile",
            [](DxfImport&) { return Malformed("leader_vertex_count.dxf"); } },
        RefusedCase { "cutOffBeforeEof",
            [](DxfImport& t) {
                const QByteArray whole = DxfImport::Fixture("entities.dxf");
                // Keeps the first three quarters. Entities before the cut may be complete, yet
                // none of them may reach the reader's lists.
                return t.Write("cut.dxf", whole.left(whole.size() * 3 / 4));
            } }),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(DxfImport, secondImport_appendsAndDoublesEveryList)
{
    DxfFileRead once, twice;
    ImportPlain(once, FixturePath("entities.dxf"));
    ImportPlain(twice, FixturePath("entities.dxf"));
    ImportPlain(twice, FixturePath("entities.dxf"));
    EXPECT_EQ(twice.points.size(), 2 * once.points.size());
    EXPECT_EQ(twice.lines.size(), 2 * once.lines.size());
    EXPECT_EQ(twice.polylines.size(), 2 * once.polylines.size());
    EXPECT_EQ(twice.splines.size(), 2 * once.splines.size());
    EXPECT_EQ(twice.texts.size(), 2 * once.texts.size());
    EXPECT_EQ(ShapeCount(twice), 2 * ShapeCount(once));
}

TEST_F(DxfImport, successfulImport_clearsTheLastError)
{
    DxfFileRead r;
    ImportPlain(r, dir.filePath("none.dxf"));
    ASSERT_FALSE(r.ImportError().isEmpty());
    ImportPlain(r, FixturePath("entities.dxf"));
    EXPECT_TRUE(r.imported);
    EXPECT_TRUE(r.ImportError().isEmpty());
}

TEST_F(DxfImport, crlfLineEnds_readLikeTheOriginal)
{
    QByteArray bytes = Fixture("hatch_square_polyline.dxf");
    // Relies on the fixture having bare line feeds; existing CRLF pairs would become \r\r\n.
    bytes.replace("\n", "\r\n");
    DxfFileRead r;
    ImportPlain(r, Write("crlf.dxf", bytes));
    ASSERT_TRUE(r.imported);
    EXPECT_EQ(r.polygons.size(), 2);
}

// The name reaches the parser as Latin-1 bytes: "pl\u00e4n.dxf" is the file whose name holds the
// single byte 0xE4, not its two-byte UTF-8 form.
TEST_F(DxfImport, fileName_reachesTheParserAsLatin1Bytes)
{
    const QByteArray bytes = Fixture("entities.dxf");
    const QByteArray raw = QFile::encodeName(dir.path()) + "/pl\xe4n.dxf";
    // Opened with fopen because the name must hit the disk as these exact bytes; QFile would
    // encode the character itself.
    FILE* out = std::fopen(raw.constData(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fclose(out);
    DxfFileRead r;
    ImportPlain(r, dir.path() + QStringLiteral("/pl") + QChar(0xE4) + QStringLiteral("n.dxf"));
    EXPECT_TRUE(r.imported);
}

TEST_F(DxfImport, destroyingReader_freesEveryShapeOfEveryImport)
{
    {
        DxfFileRead warmUp; // lets Qt and the parser set up what they keep for the process
        ImportPlain(warmUp, FixturePath("entities.dxf"));
        ImportPlain(warmUp, FixturePath("hatch_patterns.dxf"));
    }
    // Taken after the warm-up reader is gone, so one-time allocations are already in the count and
    // cannot look like a leak.
    const long before = g_liveBlocks.load();
    {
        DxfFileRead r;
        ImportPlain(r, FixturePath("entities.dxf"));
        ImportPlain(r, FixturePath("hatch_square_polyline.dxf"));
        ImportPlain(r, FixturePath("hatch_patterns.dxf"));
        // Guards against an empty pass: if the imports made no shapes, equal counts would prove
        // nothing.
        ASSERT_GT(ShapeCount(r), 10);
    }
    EXPECT_EQ(g_liveBlocks.load(), before);
}

TEST_F(DxfImport, import_putsBackTheCallersLocale)
{
    const char* start = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    const std::string original = start ? start : "C";
    // A locale other than the default "C", so an import that merely reset to "C" would be noticed.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    DxfFileRead r;
    ImportPlain(r, FixturePath("entities.dxf"));
    EXPECT_TRUE(r.imported);
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
    std::setlocale(LC_ALL, original.c_str());
}

// Flattens polylines, arcs, text positions and lengths, and the total shape count into one vector,
// so two readers compare with a single exact ==.
std::vector<double> Fingerprint(const DxfFileRead& r)
{
    std::vector<double> values;
    for (const DxfPolyLine* p : r.polylines) {
        for (const QPointF& q : p->points) {
            values.push_back(q.x());
            values.push_back(q.y());
        }
    }
    for (const DxfArc* a : r.arcs) {
        values.insert(values.end(), a->parameters.begin(), a->parameters.end());
    }
    for (const DxfText* t : r.texts) {
        values.push_back(t->x);
        values.push_back(t->text.size());
    }
    values.push_back(ShapeCount(r));
    return values;
}

TEST_F(DxfImport, importsOnSeveralThreads_giveTheSameShapesAsOne)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    DxfFileRead single;
    single.Import(FixturePath("entities.dxf"), 1.5f, 1, 2, 30, 4, 5);
    const std::vector<double> expected = Fingerprint(single);
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each pass has its own reader; the threads share just the constant expected values and
        // the atomic counter. Failures are counted, a failed import included, and asserted once
        // after joining: 4 threads times 25 passes give 100 imports.
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                DxfFileRead r;
                r.Import(FixturePath("entities.dxf"), 1.5f, 1, 2, 30, 4, 5);
                mismatches += (r.imported && Fingerprint(r) == expected) ? 0 : 1;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    // The locale belongs to the whole process, so overlapping imports could leave the wrong one
    // behind even if each restored what it had found.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
    std::setlocale(LC_ALL, "C");
}

} // namespace
