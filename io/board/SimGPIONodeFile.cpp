// SimGPIO: the node file, a Qt data stream of the discovered tree (roots, nodes, endpoints and
// IOs; see docs/file-formats.md). Loading bounds every count and the nesting depth and reads
// strings only as long as the file can hold them.

#include "io/board/BoardConfigBlock.h"
#include "io/board/BoardDescription.h"
#include "io/board/SimGPIO.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace {

// These limits are checked before a count from the file is used as a loop bound. The child limit
// holds per node, not for the whole tree.
constexpr qint32 kMaxRoots = 256;
constexpr qint32 kMaxChildren = 4096;
// Depth counts from 0 at a root. The two extra levels leave room for the root and the port node
// above the nodes a board describes.
constexpr int kMaxNodeDepth = BoardDescription::kMaxDepth + 2;
// Names are cut to at most 43 characters; a longer stored text is still read, up to this size.
constexpr quint32 kMaxStringBytes = 4096;

// Saving and loading both go through here, because the file does not record these settings. Single
// precision makes floating-point values take 4 bytes each; a change on one side alone would shift
// every field that follows.
void PrepareStream(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

// A Qt data stream string (byte count, then UTF-16 big-endian), refused when its count is odd,
// too large or beyond the end of the file, instead of allocating what a damaged count asks.
bool ReadString(QDataStream& stream, QString& text)
{
    quint32 bytes = 0;
    stream >> bytes;
    if (stream.status() != QDataStream::Ok)
        return false;
    // This count marks a null string and has no characters behind it. It has to be tested before
    // the size limit, which would refuse it.
    if (bytes == 0xFFFFFFFFu) {
        text = QString();
        return true;
    }
    QIODevice* device = stream.device();
    // These refusals leave the stream status at Ok, so callers must test the return value and not
    // rely on the status alone.
    if (bytes > kMaxStringBytes || (bytes & 1) || (device && bytes > device->bytesAvailable()))
        return false;
    QByteArray raw(int(bytes), Qt::Uninitialized);
    if (stream.readRawData(raw.data(), int(bytes)) != int(bytes))
        return false;
    text.resize(int(bytes / 2));
    // The high byte comes first: 0x20 followed by 0xAC gives the character 0x20AC. The uchar casts
    // keep bytes from 0x80 up from being sign-extended into the other half.
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(raw[2 * i]) << 8) | uchar(raw[2 * i + 1])));
    return true;
}

void SetName(char* destination, int size, const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    BoardConfigBlock::CopyName(
        destination, size, reinterpret_cast<const uint8_t*>(latin1.constData()), latin1.size());
}

} // namespace

bool SimGPIO::SaveNodeData(const QString& path)
{
    try {
        // QSaveFile writes to a temporary file and replaces the target only in commit(). A stream
        // error, an exception or an early return therefore leaves an existing node file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QDataStream stream(&file);
        PrepareStream(stream);
        stream << qint32(m_rootNodes.size());
        for (GPIO_NODE_STRUCT* root : m_rootNodes)
            SaveLoadNodeData_Recc(root, stream, true);
        return stream.status() == QDataStream::Ok && file.commit();
    } catch (...) {
        return false;
    }
}

// Writes a node's own fields, then for each child its input count, output count and kind, directly
// followed by the child's whole record. LoadNode reads the same sequence; the file has no field
// tags, so any change of order or width must be made in both.
void SimGPIO::SaveLoadNodeData_Recc(GPIO_NODE_STRUCT* node, QDataStream& stream, bool save)
{
    if (!save) {
        QString error;
        LoadNode(node, stream, 0, &error);
        return;
    }
    stream << QString::fromLatin1(node->name) << qint32(node->number1) << qint32(node->number2)
           << qint32(node->transport_kind) << node->client << qint32(node->children.size());
    for (size_t i = 0; i < node->children.size(); ++i) {
        const bool endpoint = node->child_is_endpoint[i];
        stream << qint32(node->child_input_counts[i]) << qint32(node->child_output_counts[i])
               << qint32(endpoint ? 1 : 0);
        if (endpoint)
            SaveLoadEPData_Recc(
                static_cast<GPIO_ENDPOINT_STRUCT*>(node->children[i]), stream, true);
        else
            SaveLoadNodeData_Recc(static_cast<GPIO_NODE_STRUCT*>(node->children[i]), stream, true);
    }
}

void SimGPIO::SaveLoadEPData_Recc(GPIO_ENDPOINT_STRUCT* endpoint, QDataStream& stream, bool save)
{
    if (!save) {
        QString error;
        LoadEndpoint(endpoint, stream, &error);
        return;
    }
    // The byte fields go out as signed and are cast back on loading, which keeps their bits: a
    // value of 200 is stored as -56 and read as 200 again.
    stream << qint8(endpoint->sequence) << qint8(endpoint->health) << qint8(endpoint->counts_byte)
           << QString::fromLatin1(endpoint->name) << qint32(endpoint->ios.size());
    for (const GPIO_IO_STRUCT* io : endpoint->ios) {
        stream << qint8(io->type) << qint8(io->enabled ? 1 : 0);
        // All three resolution entries are written, with no count in front, so the reader also
        // takes exactly three. The selected resolution and range indices are not part of the file.
        for (int i = 0; i < 3; ++i)
            stream << qint32(io->resolutions[i]) << io->range_min[i] << io->range_max[i]
                   << io->range_default[i];
        stream << QString::fromLatin1(io->name);
    }
}

void SimGPIO::LoadNodeFile(const QString& path)
{
    // Set before the file is opened, so IsBuiltFromNodeFile() is also true when the file is
    // missing or damaged and the master stays empty.
    m_fromNodeFile = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDataStream stream(&file);
    PrepareStream(stream);
    qint32 roots = 0;
    stream >> roots;
    QString error;
    if (stream.status() != QDataStream::Ok || roots < 0 || roots > kMaxRoots)
        error = QStringLiteral("root count %1").arg(roots);
    for (qint32 r = 0; r < roots && error.isEmpty(); ++r) {
        GPIO_NODE_STRUCT* root = CreateNodePointer();
        // The root enters the list before it is loaded, so that a tree broken off halfway is still
        // reached by DeleteData below.
        m_rootNodes.push_back(root);
        if (!LoadNode(root, stream, 0, &error))
            break;
        // The stored name is looked up in the alias table on each load, so m_aliasTable has to be
        // set before this method runs.
        SetName(root->name, kGpioNodeNameSize,
            GetPortAlias(QString::fromLatin1(root->name), m_aliasTable));
        // Only nodes directly below a root are port nodes. Deeper nodes are reached through them
        // and are not listed.
        for (size_t i = 0; i < root->children.size(); ++i) {
            if (!root->child_is_endpoint[i])
                m_portNodes.push_back(static_cast<GPIO_NODE_STRUCT*>(root->children[i]));
        }
    }
    if (error.isEmpty())
        return;
    // A damaged file leaves an empty master rather than half a tree.
    DisplayMsg(
        QStringLiteral("Node file %1 is damaged (%2); no board is loaded.").arg(path, error), 2);
    // m_portNodes and m_endPoints only point into the trees owned through m_rootNodes. Both must
    // be emptied along with them, or they would keep pointers to deleted records.
    m_portNodes.clear();
    DeleteData(m_rootNodes);
    m_endPoints.clear();
}

// Fills a node that its caller has already linked into the tree and recurses for sub-nodes. False
// means that error is set and the node may be partly filled; nothing is freed here, the cleanup is
// left to LoadNodeFile.
bool SimGPIO::LoadNode(GPIO_NODE_STRUCT* node, QDataStream& stream, int depth, QString* error)
{
    if (depth > kMaxNodeDepth)
        return (*error = QStringLiteral("nodes nested too deep")), false;
    QString name;
    qint32 number1 = 0, number2 = 0, kind = 0, children = 0;
    bool client = false;
    if (!ReadString(stream, name))
        return (*error = QStringLiteral("bad node name")), false;
    stream >> number1 >> number2 >> kind >> client >> children;
    if (stream.status() != QDataStream::Ok || children < 0 || children > kMaxChildren)
        return (*error = QStringLiteral("bad node record")), false;
    SetName(node->name, kGpioNodeNameSize, name);
    node->number1 = uint32_t(number1);
    node->number2 = uint32_t(number2);
    node->transport_kind = kind;
    node->client = client;
    // The file holds no open port, so a loaded node starts without one.
    node->port = nullptr;
    for (qint32 c = 0; c < children; ++c) {
        qint32 inputs = 0, outputs = 0, isEndpoint = 0;
        stream >> inputs >> outputs >> isEndpoint;
        if (stream.status() != QDataStream::Ok)
            return (*error = QStringLiteral("child record cut short")), false;
        // The three child vectors and children run in parallel by index. The kind is stored
        // together with the pointer and before the child is loaded, since it alone tells which
        // type the pointer has, also when a failed load is cleaned up.
        node->child_input_counts.push_back(inputs);
        node->child_output_counts.push_back(outputs);
        node->child_is_endpoint.push_back(isEndpoint != 0);
        if (isEndpoint != 0) {
            auto* endpoint = new GPIO_ENDPOINT_STRUCT;
            endpoint->node = node;
            node->children.push_back(endpoint);
            m_endPoints.push_back(endpoint);
            if (!LoadEndpoint(endpoint, stream, error))
                return false;
        } else {
            GPIO_NODE_STRUCT* child = CreateNodePointer();
            child->parent = node;
            node->children.push_back(child);
            if (!LoadNode(child, stream, depth + 1, error))
                return false;
        }
    }
    return true;
}

bool SimGPIO::LoadEndpoint(GPIO_ENDPOINT_STRUCT* endpoint, QDataStream& stream, QString* error)
{
    qint8 sequence = 0, health = 0, counts = 0;
    QString name;
    qint32 ios = 0;
    // No status check is needed here: a read past the end leaves the stream in a failed state, and
    // ReadString then refuses the name.
    stream >> sequence >> health >> counts;
    if (!ReadString(stream, name))
        return (*error = QStringLiteral("bad endpoint name")), false;
    stream >> ios;
    if (stream.status() != QDataStream::Ok || ios < 0 || ios > BoardDescription::kMaxIosPerEndpoint)
        return (*error = QStringLiteral("bad endpoint record")), false;
    endpoint->sequence = uint8_t(sequence);
    endpoint->health = uint8_t(health);
    endpoint->counts_byte = uint8_t(counts);
    SetName(endpoint->name, kGpioShortNameSize, name);
    for (qint32 i = 0; i < ios; ++i) {
        auto* io = new GPIO_IO_STRUCT;
        io->endpoint = endpoint;
        // Linked before its fields are read, so that an IO cut short still belongs to its endpoint
        // and is not lost.
        endpoint->ios.push_back(io);
        qint8 type = 0, enabled = 0;
        stream >> type >> enabled;
        io->type = uint8_t(type);
        io->enabled = enabled != 0;
        for (int e = 0; e < 3; ++e)
            stream >> io->resolutions[e] >> io->range_min[e] >> io->range_max[e]
                >> io->range_default[e];
        QString ioName;
        // This one test covers the type, the enabled flag and all three entries above, because the
        // stream keeps its first error through later reads.
        if (stream.status() != QDataStream::Ok || !ReadString(stream, ioName))
            return (*error = QStringLiteral("IO record cut short")), false;
        SetName(io->name, kGpioShortNameSize, ioName);
    }
    return true;
}
