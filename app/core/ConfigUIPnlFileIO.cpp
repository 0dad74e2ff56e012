#include "app/core/ConfigUIPnlFileIO.h"

#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/core/XmlFieldText.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

using namespace XmlFieldText;

namespace {

// Walks the panel document. Each record is held by a unique_ptr until it is appended at its end
// element, so an XML error mid-record frees the unfinished record with the tree.
class PanelReader
{
public:
    explicit PanelReader(QXmlStreamReader& xml)
        : m_xml(xml)
    {
    }

    void ReadRoot(UI_PNL_STRUCT& root)
    {
        while (Next()) {
            if (!m_xml.isStartElement())
                continue;
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("dp_math"))
                root.dp_math = Text().toInt();
            else if (name == QLatin1String("ui_grp"))
                ReadGroup(root);
            else if (name == QLatin1String("oth_blk"))
                ReadOtherBlock(root);
            else if (name == QLatin1String("fpatha"))
                root.fpatha.append(SplitList(Text(), false));
            else if (name == QLatin1String("ftimea"))
                root.ftimea.append(SplitList(Text(), false));
            else if (name == QLatin1String("dlls"))
                root.dlls.append(SplitList(Text(), false));
        }
    }

private:
    bool Next()
    {
        if (m_xml.atEnd() || m_xml.hasError())
            return false;
        m_xml.readNext();
        return !m_xml.hasError();
    }
    bool IsEnd(const char* element) const
    {
        return m_xml.isEndElement() && m_xml.name() == QLatin1String(element);
    }
    QString Text() { return m_xml.readElementText(); }

    void ReadGroup(UI_PNL_STRUCT& root)
    {
        auto group = std::make_unique<UI_PNL_GROUP_STRUCT>();
        while (Next()) {
            if (IsEnd("ui_grp")) {
                root.groups.append(group.release());
                return;
            }
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() == QLatin1String("name"))
                group->name = Text();
            else if (m_xml.name() == QLatin1String("sub_wnd"))
                ReadSubWindow(*group);
        }
    }

    void ReadSubWindow(UI_PNL_GROUP_STRUCT& group)
    {
        auto wnd = std::make_unique<UI_PNL_SUB_WND_STRUCT>();
        while (Next()) {
            if (IsEnd("sub_wnd")) {
                wnd->group = &group;
                group.sub_wnds.append(wnd.release());
                return;
            }
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() == QLatin1String("name"))
                wnd->name = Text();
            else if (m_xml.name() == QLatin1String("type"))
                wnd->type = Text().toInt();
            else if (m_xml.name() == QLatin1String("item"))
                ReadItem(*wnd);
        }
    }

    void ReadItem(UI_PNL_SUB_WND_STRUCT& wnd)
    {
        auto item = std::make_unique<UI_PNL_ITEM_STRUCT>();
        item->sub_wnd = &wnd;
        while (Next()) {
            if (IsEnd("item")) {
                wnd.items.append(item.release());
                return;
            }
            if (m_xml.isStartElement())
                ReadItemField(*item);
        }
    }

    void ReadItemField(UI_PNL_ITEM_STRUCT& item)
    {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("blk_type"))
            item.blk_type = Text().toInt();
        else if (name == QLatin1String("blk_title"))
            item.blk_title = Text();
        else if (name == QLatin1String("blk_units"))
            item.blk_units = Text();
        else if (name == QLatin1String("blk_id"))
            item.blk_id = Text().toUInt();
        else if (name == QLatin1String("blk_en"))
            item.blk_en = Text().toUInt() != 0;
        else if (name == QLatin1String("data_type"))
            item.data_type = Text().toInt();
        else if (name == QLatin1String("data_size"))
            item.data_size = Text().toInt();
        else if (name == QLatin1String("sdata"))
            item.sdata = SplitList(Text(), true);
        else if (name == QLatin1String("rdata"))
            AppendFloats(Text(), item.rdata);
        else if (name == QLatin1String("idata"))
            AppendInts(Text(), item.idata);
    }

    void ReadOtherBlock(UI_PNL_STRUCT& root)
    {
        auto block = std::make_unique<UI_PNL_OTH_BLK_STRUCT>();
        while (Next()) {
            if (IsEnd("oth_blk")) {
                root.oth_blks.append(block.release());
                return;
            }
            if (!m_xml.isStartElement())
                continue;
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("blk_id"))
                block->blk_id = Text().toUInt();
            else if (name == QLatin1String("ref_id"))
                block->ref_id = Text().toUInt();
            else if (name == QLatin1String("custom_type"))
                block->custom_type = Text().toInt();
            else if (name == QLatin1String("blk_para"))
                block->blk_para = SplitList(Text(), true);
            else if (name == QLatin1String("blk_para_gen"))
                block->blk_para_gen = SplitList(Text(), true);
        }
    }

    QXmlStreamReader& m_xml;
};

void WriteItem(QXmlStreamWriter& xml, const UI_PNL_ITEM_STRUCT& item)
{
    xml.writeStartElement("item");
    xml.writeTextElement("blk_type", QString::number(item.blk_type));
    xml.writeTextElement("blk_title", item.blk_title);
    xml.writeTextElement("blk_units", item.blk_units);
    xml.writeTextElement("blk_id", QString::number(item.blk_id));
    xml.writeTextElement("blk_en", item.blk_en ? "1" : "0");
    xml.writeTextElement("data_type", QString::number(item.data_type));
    xml.writeTextElement("data_size", QString::number(item.data_size));
    xml.writeTextElement("sdata", item.sdata.join('|'));
    xml.writeTextElement("rdata", JoinFloats(item.rdata));
    xml.writeTextElement("idata", JoinInts(item.idata));
    xml.writeEndElement();
}

void WriteGroup(QXmlStreamWriter& xml, const UI_PNL_GROUP_STRUCT& group)
{
    xml.writeStartElement("ui_grp");
    xml.writeTextElement("name", group.name);
    for (const UI_PNL_SUB_WND_STRUCT* wnd : group.sub_wnds) {
        xml.writeStartElement("sub_wnd");
        xml.writeTextElement("name", wnd->name);
        xml.writeTextElement("type", QString::number(wnd->type));
        for (const UI_PNL_ITEM_STRUCT* item : wnd->items)
            WriteItem(xml, *item);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void WriteOtherBlock(QXmlStreamWriter& xml, const UI_PNL_OTH_BLK_STRUCT& block)
{
    xml.writeStartElement("oth_blk");
    xml.writeTextElement("blk_id", QString::number(block.blk_id));
    xml.writeTextElement("ref_id", QString::number(block.ref_id));
    xml.writeTextElement("custom_type", QString::number(block.custom_type));
    xml.writeTextElement("blk_para", block.blk_para.join('|'));
    xml.writeTextElement("blk_para_gen", block.blk_para_gen.join('|'));
    xml.writeEndElement();
}

} // namespace

ConfigUIPnlFileIO::ConfigUIPnlFileIO(const QString& fileName, ErrorListDlg* errorList, bool quiet,
                                     QObject* parent)
    : AbstractFileHandling(fileName, errorList, quiet, true, true, 0, parent)
{
}

UI_PNL_STRUCT* ConfigUIPnlFileIO::Load(const QString& path, const QString& title)
{
    QXmlStreamReader* xml = OpenReadStream(path, title);
    if (!xml)
        return nullptr;
    std::unique_ptr<UI_PNL_STRUCT, void (*)(UI_PNL_STRUCT*)> root(new UI_PNL_STRUCT,
                                                                   SimUIPnlHelper::DeleteData);
    {
        BusyCursor busy;
        PanelReader(*xml).ReadRoot(*root);
    }
    if (!CloseReadStream(path, title))
        return nullptr;
    return root.release();
}

bool ConfigUIPnlFileIO::Save(const QString& path, const UI_PNL_STRUCT* tree, const QString& title)
{
    if (!tree)
        return false;
    QXmlStreamWriter* xml = OpenWriteStream(path, title);
    if (!xml)
        return false;
    BusyCursor busy;
    xml->writeStartElement("simpnl_data");
    xml->writeTextElement("dp_math", QString::number(tree->dp_math));
    for (const UI_PNL_GROUP_STRUCT* group : tree->groups)
        WriteGroup(*xml, *group);
    for (const UI_PNL_OTH_BLK_STRUCT* block : tree->oth_blks)
        WriteOtherBlock(*xml, *block);
    xml->writeTextElement("fpatha", tree->fpatha.join('|'));
    xml->writeTextElement("ftimea", tree->ftimea.join('|'));
    xml->writeTextElement("dlls", tree->dlls.join('|'));
    xml->writeEndElement();
    return CloseWriteStream();
}
