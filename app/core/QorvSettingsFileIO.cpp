/*
 * Maps the elements of the settings XML to the fields of QORVSettings and back. Load picks the
 * file with LoadPath, finds the root element and passes each start element inside it to
 * ReadSettingsElement; Save writes the elements in a fixed order. The block folders and thw_path
 * are written relative to the base folder and made absolute again on reading. The streams come
 * from AbstractFileHandling, and each one opened here is closed by the matching close call, whose
 * result counts towards success.
 */
#include "app/core/QorvSettingsFileIO.h"

#include "app/core/ProjectFileLimits.h"
#include "app/core/QORVSettings.h"
#include "app/core/XmlFieldText.h"
#include "common/FileHelpers.h"
#include "common/PathHelpers.h"
#include "platform/Assets.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool Exists(const QString& path)
{
    return IsFilePresent(QorvPlatform::ResolveAssetsPath(path));
}

// "assets:" has no meaning to the file system here: existence checks and relative paths work on
// the folder it stands for.
QString ResolvedBase(const QORVSettings& settings)
{
    return QorvPlatform::ResolveAssetsPath(settings.m_baseFolder);
}

// Expects the reader on a start element; readElementText moves it to the matching end tag. An
// unknown element changes nothing, and a field whose element is absent keeps the value it had.
void ReadSettingsElement(QXmlStreamReader& xml, QORVSettings& s)
{
    const QStringRef name = xml.name();
    const QStringList base { ResolvedBase(s) };
    if (name == QLatin1String("dirs")) {
        s.m_dirs = XmlFieldText::SplitList(xml.readElementText(), false);
        for (QString& dir : s.m_dirs)
            dir = GetAbsolutePath(base, dir);
    } else if (name == QLatin1String("pyinc_dirs")) {
        s.m_pyincDirs = XmlFieldText::SplitList(xml.readElementText(), false);
    } else if (name == QLatin1String("pylib_dirs")) {
        s.m_pylibDirs = XmlFieldText::SplitList(xml.readElementText(), false);
    } else if (name == QLatin1String("accel_2d")) {
        // toInt gives 0 for text that is no number, so "true" reads as off, here and in the other
        // switches.
        s.m_accel2d = xml.readElementText().toInt() != 0;
    } else if (name == QLatin1String("html_help")) {
        s.m_htmlHelp = xml.readElementText().toInt() != 0;
    } else if (name == QLatin1String("model_cpu")) {
        bool ok = false;
        const int cpu = xml.readElementText().trimmed().toInt(&ok);
        // "3" gives 3 and "0" gives CPU 0, while "-2", "x" and an empty element all give -1.
        s.m_modelCpu = ok && cpu >= 0 ? cpu : -1;
    } else if (name == QLatin1String("model_spin")) {
        s.m_modelSpin = xml.readElementText().trimmed().toInt() != 0;
    } else if (name == QLatin1String("rtv_pass_phrase")) {
        // Not trimmed, unlike the values below: spaces at either end belong to the phrase.
        s.m_rtvPassPhrase = xml.readElementText();
    } else if (name == QLatin1String("rtv_full_screen")) {
        s.m_rtvFullScreen = xml.readElementText().trimmed().toInt() != 0;
    } else if (name == QLatin1String("rtv_system_events")) {
        s.m_rtvSystemEvents = xml.readElementText().trimmed().toInt() != 0;
    } else if (name == QLatin1String("rtv_input_sink")) {
        s.m_rtvInputSink = xml.readElementText().trimmed();
    } else if (name == QLatin1String("virtual_camera")) {
        s.m_virtualCamera = xml.readElementText().trimmed();
    } else if (name == QLatin1String("thw_path")) {
        s.m_thwPath = GetAbsolutePath(base, xml.readElementText());
        // A tool path that does not exist falls back to the base folder, in its unresolved form.
        if (!Exists(s.m_thwPath))
            s.m_thwPath = s.m_baseFolder;
    } else if (name == QLatin1String("qtc_path")) {
        s.m_qtcPath = xml.readElementText();
        // The folder counts as present only if it holds the program itself. Once cleared here, the
        // path is also written back empty by the next Save.
        if (!Exists(s.m_qtcPath + "/bin/qtcreator"))
            s.m_qtcPath.clear();
    }
}

// A value at its default gets no element, and a fresh settings object that finds none on loading
// keeps that same default.
void WriteRemoteViewSettings(QXmlStreamWriter& xml, const QORVSettings& s)
{
    if (!s.m_rtvPassPhrase.isEmpty())
        xml.writeTextElement("rtv_pass_phrase", s.m_rtvPassPhrase);
    if (s.m_rtvFullScreen)
        xml.writeTextElement("rtv_full_screen", QStringLiteral("1"));
    if (s.m_rtvSystemEvents)
        xml.writeTextElement("rtv_system_events", QStringLiteral("1"));
    if (!s.m_rtvInputSink.isEmpty())
        xml.writeTextElement("rtv_input_sink", s.m_rtvInputSink);
}

} // namespace

QorvSettingsFileIO::QorvSettingsFileIO(
    const QString& fileName, ErrorList* errorList, bool quiet, QObject* parent)
    : AbstractFileHandling(fileName, errorList, quiet, false, false, 0, parent)
{
    // Set at construction, so that the limit is in place before Load opens a stream.
    SetDocumentLimit(ProjectFileLimits::kSettingsBytes);
}

QString QorvSettingsFileIO::LoadPath(const QORVSettings& settings)
{
    const QString inBase = settings.m_baseFolder + "/" + QORVSettings::kFileName;
    // The fallback path is returned without a check; if neither file exists, it is the opening
    // that fails. Only the existence test resolves the path.
    return Exists(inBase) ? inBase : settings.m_appFolder + "/" + QORVSettings::kFileName;
}

bool QorvSettingsFileIO::Load(QORVSettings& settings, const QString& title)
{
    const QString path = LoadPath(settings);
    QXmlStreamReader* xml = OpenReadStream(path, title);
    if (!xml)
        return false;
    bool ok = false;
    {
        BusyCursor busy;
        // Looks for the root element. If it is not there, this loop runs to the end, the next one
        // has nothing to read and every field stays as it was.
        while (!xml->atEnd() && !xml->hasError()) {
            if (xml->readNext() == QXmlStreamReader::StartElement
                && xml->name() == QLatin1String("qorv_settings_data"))
                break;
        }
        while (!xml->atEnd() && !xml->hasError()) {
            xml->readNext();
            if (xml->isEndElement() && xml->name() == QLatin1String("qorv_settings_data"))
                break;
            // Fields are set as their elements are met, so an XML error midway leaves the earlier
            // ones applied although Load returns false.
            if (xml->isStartElement())
                ReadSettingsElement(*xml, settings);
        }
        ok = !xml->hasError();
    }
    // CloseReadStream stands first so that it also runs after a parse error; with the operands
    // swapped, a failed parse would skip it.
    return CloseReadStream(path, title) && ok;
}

bool QorvSettingsFileIO::Save(const QORVSettings& settings, const QString& title)
{
    const QString base = ResolvedBase(settings);
    // The target is the base folder even when the settings were loaded from the application
    // folder.
    QXmlStreamWriter* xml
        = OpenWriteStream(settings.m_baseFolder + "/" + QORVSettings::kFileName, title);
    if (!xml)
        return false;
    BusyCursor busy;
    QStringList dirs;
    // The relative forms go into a separate list; the settings in memory keep their absolute
    // paths.
    for (const QString& dir : settings.m_dirs)
        dirs.append(GetRelativePath(base, dir));
    xml->writeStartElement("qorv_settings_data");
    xml->writeTextElement("dirs", dirs.join('|'));
    xml->writeTextElement("pyinc_dirs", settings.m_pyincDirs.join('|'));
    xml->writeTextElement("pylib_dirs", settings.m_pylibDirs.join('|'));
    xml->writeTextElement("accel_2d", settings.m_accel2d ? "1" : "0");
    xml->writeTextElement("html_help", settings.m_htmlHelp ? "1" : "0");
    xml->writeTextElement("thw_path", GetRelativePath(base, settings.m_thwPath));
    xml->writeTextElement("qtc_path", settings.m_qtcPath);
    // 0 is a valid CPU, so the test is for negative values and not for zero.
    if (settings.m_modelCpu >= 0)
        xml->writeTextElement("model_cpu", QString::number(settings.m_modelCpu));
    if (settings.m_modelSpin)
        xml->writeTextElement("model_spin", QStringLiteral("1"));
    WriteRemoteViewSettings(*xml, settings);
    if (!settings.m_virtualCamera.isEmpty())
        xml->writeTextElement("virtual_camera", settings.m_virtualCamera);
    xml->writeEndElement();
    return CloseWriteStream();
}
