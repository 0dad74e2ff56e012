// qorv-rtv-client: watches and drives a panel through its remote view.
//
//   qorv-rtv-client --port 52100 --save panel.jpg
//   qorv-rtv-client --port 52100 --control --click 40,60 --key Space --save after.png
//
// Options: --host ADDRESS (127.0.0.1), --port N (the server's port: the base port for its first
// client, base + 1 to base + 3 for the others), --udp, --cipher (the pass phrase comes from the
// file named by --pass-file or from QORV_RTV_PASS_PHRASE, never from the command line), --scale
// PERCENT (100), --quality 0..100 (80), --full-screen, --control, --size WxH (with control),
// --system-events, --click X,Y (pixels of the frame received, with control), --key NAME (a
// character or a key name such as Return, F5, Ctrl+S, with control), --frames N (1), --save
// PATH (.jpg keeps the JPEG as received; another extension converts; with --frames above 1 each
// frame's number goes before the extension). Clicks and keys are done in the order given, the
// frames saved afterwards. Exit code 0, 1 when the server did not answer, 2 for bad options.

#include "tools/rtvclient/RtvClientTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Action
{
    bool click = false;
    int x = 0;
    int y = 0;
    QString key;
};

struct Command
{
    RtvClientTool::Options options;
    std::vector<Action> actions;
    int frames = 1;
    QString save;
};

int Fail(const QString& text, int code)
{
    std::fprintf(stderr, "qorv-rtv-client: %s\n", qPrintable(text));
    return code;
}

bool ReadPassFile(const QString& path, QString& passPhrase)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    passPhrase = QString::fromLatin1(file.readAll()).trimmed();
    return true;
}

bool ParsePair(const QString& text, QChar separator, int& a, int& b)
{
    const QStringList parts = text.split(separator);
    bool okA = false;
    bool okB = false;
    if (parts.size() == 2) {
        a = parts[0].toInt(&okA);
        b = parts[1].toInt(&okB);
    }
    return okA && okB;
}

// Fills `command` from the arguments; an empty answer means they were good.
QString ParseArguments(const QStringList& args, Command& command)
{
    RtvClientTool::Options& o = command.options;
    o.passPhrase = qEnvironmentVariable("QORV_RTV_PASS_PHRASE");
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        auto value = [&] { return hasValue ? args[++i] : QString(); };
        bool ok = true;
        if (arg == "--udp")
            o.tcp = false;
        else if (arg == "--cipher")
            o.cipher = true;
        else if (arg == "--full-screen")
            o.fullScreen = true;
        else if (arg == "--control")
            o.control = true;
        else if (arg == "--system-events")
            o.systemEvents = true;
        else if (!hasValue)
            return "missing value or unknown option " + arg;
        else if (arg == "--host")
            o.host = value();
        else if (arg == "--port")
            o.port = value().toInt(&ok);
        else if (arg == "--scale")
            o.scale = value().toInt(&ok);
        else if (arg == "--quality")
            o.quality = value().toInt(&ok);
        else if (arg == "--frames")
            command.frames = value().toInt(&ok);
        else if (arg == "--save")
            command.save = value();
        else if (arg == "--pass-file")
            ok = ReadPassFile(value(), o.passPhrase);
        else if (arg == "--size")
            ok = ParsePair(value(), 'x', o.width, o.height);
        else if (arg == "--click") {
            Action click;
            click.click = true;
            ok = ParsePair(value(), ',', click.x, click.y);
            command.actions.push_back(click);
        } else if (arg == "--key") {
            Action key;
            key.key = value();
            int code = 0;
            unsigned modifiers = 0;
            char text = 0;
            if (!RtvClientTool::ParseKey(key.key, code, modifiers, text))
                return "unknown key " + key.key;
            command.actions.push_back(key);
        } else
            return "unknown option " + arg;
        if (!ok)
            return "bad value for " + arg;
    }
    if (o.port < 1 || o.port > 65535)
        return "--port N is needed";
    if (o.cipher && o.passPhrase.isEmpty())
        return "--cipher needs a pass phrase (--pass-file or QORV_RTV_PASS_PHRASE)";
    if (!command.actions.empty() && !o.control)
        return "--click and --key need --control";
    return QString();
}

QString FramePath(const QString& path, int index, int count)
{
    if (count <= 1)
        return path;
    const QFileInfo info(path);
    const QString number = QString::asprintf("-%03d", index + 1);
    const QString name = info.completeBaseName() + number
        + (info.suffix().isEmpty() ? QString() : "." + info.suffix());
    return info.dir().filePath(name);
}

bool SaveFrame(const RtvClientTool::Frame& frame, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "jpg" || suffix == "jpeg") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(frame.jpeg) == frame.jpeg.size();
    }
    QImage image;
    return image.loadFromData(frame.jpeg, "JPG") && image.save(path);
}

void Describe(const RtvClientTool::Frame& frame)
{
    std::printf("frame %dx%d, %d bytes, control %d\n", frame.width, frame.height,
        int(frame.jpeg.size()), frame.controlState);
}

int Run(const Command& command)
{
    RtvClientTool tool(command.options);
    RtvClientTool::Frame frame;
    if (!tool.Exchange(frame))
        return Fail("no reply from the server", 1);
    Describe(frame);
    for (const Action& action : command.actions) {
        RtvClientTool::Frame after;
        const bool done = action.click ? tool.Click(frame, action.x, action.y, after)
                                       : tool.PressKey(action.key, after);
        if (!done)
            return Fail("no reply from the server", 1);
        frame = after;
        Describe(frame);
    }
    for (int i = 0; i < command.frames; ++i) {
        QThread::msleep(ulong(command.options.stepMs));
        if (!tool.Exchange(frame))
            return Fail("no reply from the server", 1);
        Describe(frame);
        if (!command.save.isEmpty()
            && !SaveFrame(frame, FramePath(command.save, i, command.frames)))
            return Fail("cannot write " + FramePath(command.save, i, command.frames), 1);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Command command;
    const QString problem = ParseArguments(app.arguments(), command);
    if (!problem.isEmpty())
        return Fail(problem, 2);
    return Run(command);
}
