#include "app/core/ConfigUIPnlFileIO.h"

#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/core/XmlFieldText.h"
#include "app/core/XmlRecordWalker.h"

#include <QXmlStreamWriter>
#include <memory>

using namespace XmlFieldText;

namespace {

// An unfinished record and everything already appended below it.
template <typename T> using Owned = std::unique_ptr<T, void (*)(T*)>;

// Walks the panel document. Each record is owned here until it is appended at its end element,
// so an XML error mid-record frees the unfinished record, its children included, with the tree.
class PanelReader : public XmlRecordWalker
{
public:
    using XmlRecordWalker::XmlRecordWalker;

    void ReadRoot(UI_PNL_STRUCT& root)
    {
        while (Next()) {
            if (!IsStart())
                continue;
            if (Is("dp_math"))
                root.dp_math = Text().toInt();
            else if (Is("ui_grp"))
                ReadGroup(root);
            else if (Is("oth_blk"))
                ReadOtherBlock(root);
            else if (Is("fpatha"))
                root.fpatha.append(SplitList(ListText(false, root.fpatha.size()), false));
            else if (Is("ftimea"))
                root.ftimea.append(SplitList(ListText(false, root.ftimea.size()), false));
            else if (Is("dlls"))
                root.dlls.append(SplitList(ListText(false, root.dlls.size()), false));
        }
    }

private:
    void ReadGroup(UI_PNL_STRUCT& root)
    {
        Owned<UI_PNL_GROUP_STRUCT> group(new UI_PNL_GROUP_STRUCT, &SimUIPnlHelper::DeleteGroup);
        const bool complete = ReadRecord("ui_grp", [&] {
            if (Is("name"))
                group->name = Text();
            else if (Is("sub_wnd"))
                ReadSubWindow(*group);
        });
        if (complete)
            root.groups.append(group.release());
    }

    void ReadSubWindow(UI_PNL_GROUP_STRUCT& group)
    {
        Owned<UI_PNL_SUB_WND_STRUCT> wnd(
            new UI_PNL_SUB_WND_STRUCT, &SimUIPnlHelper::DeleteSubWindow);
        const bool complete = ReadRecord("sub_wnd", [&] {
            if (Is("name"))
                wnd->name = Text();
            else if (Is("type"))
                wnd->type = Text().toInt();
            else if (Is("item"))
                ReadItem(*wnd);
        });
        if (complete) {
            wnd->group = &group;
            group.sub_wnds.append(wnd.release());
        }
    }

    void ReadItem(UI_PNL_SUB_WND_STRUCT& wnd)
    {
        auto item = std::make_unique<UI_PNL_ITEM_STRUCT>();
        item->sub_wnd = &wnd;
        if (ReadRecord("item", [&] { ReadItemField(*item); }))
            wnd.items.append(item.release());
    }

    void ReadItemField(UI_PNL_ITEM_STRUCT& item)
    {
        if (Is("blk_type"))
            item.blk_type = Text().toInt();
        else if (Is("blk_title"))
            item.blk_title = Text();
        else if (Is("blk_units"))
            item.blk_units = Text();
        else if (Is("blk_id"))
            item.blk_id = Text().toUInt();
        else if (Is("blk_en"))
            item.blk_en = Text().toUInt() != 0;
        else if (Is("data_type"))
            item.data_type = Text().toInt();
        else if (Is("data_size"))
            item.data_size = Text().toInt();
        else if (Is("sdata"))
            item.sdata = SplitList(ListText(true), true);
        else if (Is("rdata"))
            AppendFloats(ListText(true, item.rdata.size()), item.rdata);
        else if (Is("idata"))
            AppendInts(ListText(true, item.idata.size()), item.idata);
    }

    void ReadOtherBlock(UI_PNL_STRUCT& root)
    {
        auto block = std::make_unique<UI_PNL_OTH_BLK_STRUCT>();
        const bool complete = ReadRecord("oth_blk", [&] {
            if (Is("blk_id"))
                block->blk_id = Text().toUInt();
            else if (Is("ref_id"))
                block->ref_id = Text().toUInt();
            else if (Is("custom_type"))
                block->custom_type = Text().toInt();
            else if (Is("blk_para"))
                block->blk_para = SplitList(ListText(true), true);
            else if (Is("blk_para_gen"))
                block->blk_para_gen = SplitList(ListText(true), true);
        });
        if (complete)
            root.oth_blks.append(block.release());
    }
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

ConfigUIPnlFileIO::ConfigUIPnlFileIO(
    const QString& fileName, ErrorList* errorList, bool quiet, QObject* parent)
    : AbstractFileHandling(fileName, errorList, quiet, true, true, 0, parent)
{
}

UI_PNL_STRUCT* ConfigUIPnlFileIO::Load(const QString& path, const QString& title)
{
    std::unique_ptr<UI_PNL_STRUCT, void (*)(UI_PNL_STRUCT*)> root(
        new UI_PNL_STRUCT, SimUIPnlHelper::DeleteData);
    const bool read = ReadDocument(
        path, title, true, [&](QXmlStreamReader& xml) { PanelReader(xml).ReadRoot(*root); });
    return read ? root.release() : nullptr;
}

bool ConfigUIPnlFileIO::Save(const QString& path, const UI_PNL_STRUCT* tree, const QString& title)
{
    if (!tree)
        return false;
    return WriteDocument(path, title, true, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(kRootElement);
        xml.writeTextElement("dp_math", QString::number(tree->dp_math));
        for (const UI_PNL_GROUP_STRUCT* group : tree->groups)
            WriteGroup(xml, *group);
        for (const UI_PNL_OTH_BLK_STRUCT* block : tree->oth_blks)
            WriteOtherBlock(xml, *block);
        xml.writeTextElement("fpatha", tree->fpatha.join('|'));
        xml.writeTextElement("ftimea", tree->ftimea.join('|'));
        xml.writeTextElement("dlls", tree->dlls.join('|'));
        xml.writeEndElement();
    });
}
