/*
 * Converts the I/O configuration between its XML document and a SIM_HW_STRUCT that holds its
 * records by raw pointer. Load runs IoReader inside ReadDocument: ReadRoot picks elements by name
 * and a helper fills one record, which joins the root only once complete. Save writes the same
 * element names, so a name changed on one side must change on the other. DeleteData frees the
 * records, and Load also uses it to discard a document that failed.
 */
#include "app/core/ConfigIOFileIO.h"

#include "app/core/ProjectFileLimits.h"
#include "app/core/SimHwData.h"
#include "app/core/XmlFieldText.h"
#include "app/core/XmlRecordWalker.h"

#include <QXmlStreamWriter>
#include <memory>

using namespace XmlFieldText;

namespace {

// Walks the I/O document; unfinished records are freed when an XML error ends the walk.
class IoReader : public XmlRecordWalker
{
public:
    using XmlRecordWalker::XmlRecordWalker;

    // Elements may come in any order. Repeated records add up in their lists, while a later io_ips
    // replaces the earlier one. The name of the root element is not checked here, and names
    // matching no branch are passed over.
    void ReadRoot(SIM_HW_STRUCT& root)
    {
        while (Next()) {
            if (!IsStart())
                continue;
            if (Is("io_ips"))
                root.io_ips = SplitList(ListText(false), false);
            else if (Is("io_el"))
                ReadIoElement(root);
            else if (Is("cmp_node"))
                ReadComputeNode(root);
            else if (Is("tio"))
                ReadTargetIo(root);
            else if (Is("ep_qos"))
                ReadQosTags(root);
        }
    }

private:
    void ReadIoElement(SIM_HW_STRUCT& root)
    {
        auto el = std::make_unique<SIM_IO_EL_STRUCT>();
        // Pairs each text element with the field it fills. The pointers stay valid because el
        // keeps the record alive throughout the read.
        const std::pair<const char*, QString*> texts[] = {
            { "ep_name", &el->ep_name },
            { "io_name", &el->io_name },
            { "type", &el->type },
            { "res", &el->res },
            { "rng", &el->rng },
            { "umf", &el->umf },
            { "uoff", &el->uoff },
            { "ulmt1", &el->ulmt1 },
            { "ulmt2", &el->ulmt2 },
        };
        const bool complete = ReadRecord("io_el", [&] {
            if (Is("blk_id")) {
                // toUInt gives 0 for text that is not an unsigned number: "12" becomes 12, "x1"
                // becomes 0, and neither is reported.
                el->blk_id = Text().toUInt();
                return;
            }
            for (const auto& [name, field] : texts) {
                if (Is(name)) {
                    *field = Text();
                    return;
                }
            }
        });
        // The root takes ownership only of a complete record; otherwise el frees it on return.
        if (complete)
            root.io_el.append(el.release());
    }

    void ReadComputeNode(SIM_HW_STRUCT& root)
    {
        auto node = std::make_unique<SIM_COMPUTE_NODE_STRUCT>();
        const bool complete = ReadRecord("cmp_node", [&] {
            if (Is("ip")) {
                node->ip = Text();
            } else if (Is("blk_ids")) {
                // Ids from a repeated blk_ids element are added after those already held, whose
                // number is passed to ListText.
                for (const QString& part : SplitList(ListText(false, node->blk_ids.size()), false))
                    node->blk_ids.append(part.toUInt());
            }
        });
        if (complete)
            root.cmp_node.append(node.release());
    }

    void ReadTargetIo(SIM_HW_STRUCT& root)
    {
        auto tio = std::make_unique<TARGET_IO>();
        const bool complete = ReadRecord("tio", [&] {
            if (Is("tio_type"))
                tio->tio_type = Text().toUInt();
            else if (Is("tio_id"))
                tio->tio_id = Text().toUInt();
            else if (Is("tio_pin"))
                tio->tio_pin = Text();
            else if (Is("tio_pin_id"))
                tio->tio_pin_id = Text();
            else if (Is("tio_pin_grp"))
                tio->tio_pin_grp = Text();
        });
        if (complete)
            root.tio.append(tio.release());
    }

    void ReadQosTags(SIM_HW_STRUCT& root)
    {
        // Tags go straight into the root, without a record of their own, so those read before an
        // error stay there until Load discards the root. Two tags inside one ep_qos are saved as
        // two ep_qos elements, which load as the same list.
        ReadRecord("ep_qos", [&] {
            if (Is("tag"))
                root.ep_qos.append(Text());
        });
    }
};

void WriteIoElement(QXmlStreamWriter& xml, const SIM_IO_EL_STRUCT& el)
{
    xml.writeStartElement("io_el");
    xml.writeTextElement("blk_id", QString::number(el.blk_id));
    xml.writeTextElement("ep_name", el.ep_name);
    xml.writeTextElement("io_name", el.io_name);
    xml.writeTextElement("type", el.type);
    xml.writeTextElement("res", el.res);
    xml.writeTextElement("rng", el.rng);
    xml.writeTextElement("umf", el.umf);
    xml.writeTextElement("uoff", el.uoff);
    xml.writeTextElement("ulmt1", el.ulmt1);
    xml.writeTextElement("ulmt2", el.ulmt2);
    xml.writeEndElement();
}

void WriteTargetIo(QXmlStreamWriter& xml, const TARGET_IO& tio)
{
    xml.writeStartElement("tio");
    xml.writeTextElement("tio_type", QString::number(tio.tio_type));
    xml.writeTextElement("tio_id", QString::number(tio.tio_id));
    xml.writeTextElement("tio_pin", tio.tio_pin);
    xml.writeTextElement("tio_pin_id", tio.tio_pin_id);
    xml.writeTextElement("tio_pin_grp", tio.tio_pin_grp);
    xml.writeEndElement();
}

} // namespace

// Encoding is on in both directions unless SetScrambling changes it.
ConfigIOFileIO::ConfigIOFileIO(
    const QString& fileName, ErrorList* errorList, bool quiet, QObject* parent)
    : AbstractFileHandling(fileName, errorList, quiet, true, true, 0, parent)
{
    // Replaces the base class's panel limit before a load can use it.
    SetDocumentLimit(ProjectFileLimits::kIoBytes);
}

SIM_HW_STRUCT* ConfigIOFileIO::Load(const QString& path, const QString& title)
{
    // The deleter is DeleteData because the root's lists hold raw pointers, so the records must be
    // freed along with the root.
    std::unique_ptr<SIM_HW_STRUCT, void (*)(SIM_HW_STRUCT*)> root(
        new SIM_HW_STRUCT, &ConfigIOFileIO::DeleteData);
    const bool read = ReadDocument(
        path, title, false, [&](QXmlStreamReader& xml) { IoReader(xml).ReadRoot(*root); });
    // After a failed read the half-filled root is freed here; after a good one the caller must
    // free it with DeleteData.
    return read ? root.release() : nullptr;
}

bool ConfigIOFileIO::Save(const QString& path, const SIM_HW_STRUCT* data, const QString& title)
{
    // Null data is refused before the file is opened, without a message.
    if (!data)
        return false;
    return WriteDocument(path, title, false, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(kRootElement);
        xml.writeTextElement("io_ips", data->io_ips.join('|'));
        // Entries of the record lists must not be null, as each is dereferenced while writing.
        for (const SIM_IO_EL_STRUCT* el : data->io_el)
            WriteIoElement(xml, *el);
        for (const SIM_COMPUTE_NODE_STRUCT* node : data->cmp_node) {
            xml.writeStartElement("cmp_node");
            xml.writeTextElement("ip", node->ip);
            xml.writeTextElement("blk_ids", JoinUInts(node->blk_ids));
            xml.writeEndElement();
        }
        for (const TARGET_IO* tio : data->tio)
            WriteTargetIo(xml, *tio);
        for (const QString& tag : data->ep_qos) {
            xml.writeStartElement("ep_qos");
            xml.writeTextElement("tag", tag);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

void ConfigIOFileIO::DeleteData(SIM_HW_STRUCT* data)
{
    if (!data)
        return;
    // The records go first, since they can be reached only through the root.
    DeleteData(*data);
    delete data;
}

void ConfigIOFileIO::DeleteData(SIM_HW_STRUCT& data)
{
    // takeLast removes a pointer from the list before it is freed, so the root can be filled again
    // or passed here a second time.
    while (!data.io_el.isEmpty())
        delete data.io_el.takeLast();
    while (!data.cmp_node.isEmpty())
        delete data.cmp_node.takeLast();
    while (!data.tio.isEmpty())
        delete data.tio.takeLast();
}
