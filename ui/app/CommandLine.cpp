// Command-line parsing.
#include "CommandLine.h"

#include <QRegularExpression>

namespace zendari {

namespace {

// Turns the argument list into a set of options plus one error text. ParseCommandLine walks the
// arguments once and hands each value to a small parser, and these all work alike: on success they
// fill an output, on failure they write the shared error string and return false. A non-empty
// error ends the walk, so the first problem found is the one reported. Rules that tie two options
// together are checked after the walk, so the order on the line does not matter.
constexpr int tabs = 10;
constexpr int smallestSide = 200;
constexpr int largestSide = 8192;

// Moves `i` onto the value, so the caller's loop then steps past it. Whatever follows is taken,
// even if it looks like an option: `--data -d` gives the folder "-d" and does not switch the trace
// on.
bool TakeValue(const QStringList& args, qsizetype& i, QString& value, QString& error) {
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(args[i]);
        return false;
    }
    value = args[++i];
    return true;
}

bool ParseTab(const QString& text, int& tab, QString& error) {
    bool ok = false;
    tab = text.toInt(&ok);
    // `ok` is needed besides the range, because toInt gives 0 for text that is no number and 0 is
    // a valid tab.
    if (ok && tab >= 0 && tab < tabs) return true;
    error = QStringLiteral("--tab takes a tab number from 0 to 9, not \"%1\"").arg(text);
    return false;
}

bool ParseSize(const QString& text, QSize& size, QString& error) {
    // At most five digits a side, so toInt cannot overflow. The anchors refuse signs, spaces and
    // units around the numbers.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (m.hasMatch()) {
        // `size` is written before the range check: "100x600" fits the pattern and is stored, but
        // 100 is below 200, so the error is set and the result must not be used.
        size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        const auto inRange = [](int side) { return side >= smallestSide && side <= largestSide; };
        if (inRange(size.width()) && inRange(size.height())) return true;
    }
    // The user's text goes in last, so a "%1" typed in it is not taken for a place marker.
    error = QStringLiteral("--size takes WIDTHxHEIGHT with sides from %1 to %2, not \"%3\"")
                .arg(smallestSide)
                .arg(largestSide)
                .arg(text);
    return false;
}

struct DialogName {
    const char* name;
    ScreenshotDialog dialog;
};
// The one table for both matching and the error's list of names. ScreenshotDialog::none has no
// row, so it cannot be asked for by name and keeps meaning that no dialog was given.
constexpr DialogName dialogNames[] = {
    {"preferences", ScreenshotDialog::preferences},
    {"about", ScreenshotDialog::about},
    {"project-info", ScreenshotDialog::projectInfo},
    {"controller-assignment", ScreenshotDialog::controllerAssignment},
    {"save-program", ScreenshotDialog::saveProgram},
    {"save-preset", ScreenshotDialog::savePreset},
};

QString DialogNameList() {
    QStringList names;
    for (const DialogName& d : dialogNames)
        names.push_back(QStringLiteral("\"%1\"").arg(QLatin1String(d.name)));
    return names.join(QStringLiteral(", "));
}

bool ParseDialog(const QString& text, ScreenshotDialog& dialog, QString& error) {
    for (const DialogName& d : dialogNames) {
        // The match is exact and case-sensitive: "about" is found, "About" is refused.
        if (text == QLatin1String(d.name)) {
            dialog = d.dialog;
            return true;
        }
    }
    error = QStringLiteral("--dialog takes one of %1, not \"%2\"").arg(DialogNameList(), text);
    return false;
}

// A decimal or 0x-hexadecimal number from `smallest` to `largest`.
bool ParseNumber(const QString& option, const QString& text, unsigned long long smallest,
                 unsigned long long largest, unsigned long long& number, QString& error) {
    bool ok = false;
    // Base 0 lets the prefix choose the base, so "0x1F" is read as 31 and "31" gives the same
    // number.
    number = text.toULongLong(&ok, 0);
    if (ok && number >= smallest && number <= largest) return true;
    error = QStringLiteral("%1 takes a number, not \"%2\"").arg(option, text);
    return false;
}

bool TakeProject(const QString& path, QString& project, QString& error) {
    // An empty `project` means none was taken yet, which holds because the caller passes no empty
    // path. Naming the same file twice is refused too.
    if (project.isEmpty()) {
        project = path;
        return true;
    }
    error = QStringLiteral("one project at a time: \"%1\" and \"%2\"").arg(project, path);
    return false;
}

}  // namespace

CommandLineOutcome ParseCommandLine(const QStringList& args) {
    CommandLineOutcome out;
    CommandLineOptions& o = out.options;
    QString value;
    // Other than the project, a repeated option is no error; for one with a value the last one
    // wins.
    for (qsizetype i = 0; i < args.size() && out.error.isEmpty(); ++i) {
        // `a` stays bound to the option itself after TakeValue moves `i`, so ParseNumber can still
        // name the option in its error.
        const QString& a = args[i];
        if (a == QLatin1String("--screenshot")) {
            if (TakeValue(args, i, value, out.error)) o.screenshotPath = value;
        } else if (a == QLatin1String("--tab")) {
            // The parser's result can be dropped here, since a failure has set out.error and the
            // loop condition sees it.
            if (TakeValue(args, i, value, out.error)) ParseTab(value, o.tab, out.error);
        } else if (a == QLatin1String("--size")) {
            if (TakeValue(args, i, value, out.error)) ParseSize(value, o.windowSize, out.error);
        } else if (a == QLatin1String("--dialog")) {
            if (TakeValue(args, i, value, out.error)) ParseDialog(value, o.dialog, out.error);
        } else if (a == QLatin1String("--data")) {
            if (TakeValue(args, i, value, out.error)) o.dataFolder = value;
        } else if (a == QLatin1String("-d")) {
            o.trace = true;
        } else if (a == QLatin1String("--no-audio")) {
            o.noAudio = true;
        } else if (a == QLatin1String("--plugin-editor")) {
            // Read into a wide local first: editorSocket keeps its -1 for "not given" unless the
            // value is good, and 65535 at most fits an int. 0 is a valid socket.
            unsigned long long socket = 0;
            if (TakeValue(args, i, value, out.error) && ParseNumber(a, value, 0, 65535, socket, out.error)) {
                o.editorSocket = static_cast<int>(socket);
                o.noAudio = true;
            }
        } else if (a == QLatin1String("--parent-window")) {
            // The range starts at 1 because a parentWindow of 0 stands for "not given" in the
            // check below the loop.
            if (TakeValue(args, i, value, out.error)) ParseNumber(a, value, 1, 0xffffffffULL, o.parentWindow, out.error);
        } else if (a == QLatin1String("--report-startup")) {
            o.reportStartup = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Parsing goes on after this, so `--help --bogus` still ends in an error.
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (!a.startsWith(QLatin1Char('-')) && !a.isEmpty()) {
            // Only non-empty arguments without a leading dash get here; an empty argument or a
            // lone "-" falls through to the unknown option error.
            TakeProject(a, o.projectPath, out.error);
        } else {
            out.error = QStringLiteral("unknown option \"%1\"").arg(a);
        }
    }
    // Each of these checks asks for an empty error first, so an earlier message is not
    // overwritten. The ending may be in any case: "a.PNG" passes.
    if (out.error.isEmpty() && !o.screenshotPath.isEmpty() &&
        !o.screenshotPath.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        out.error = QStringLiteral("--screenshot writes a PNG file (FILE.png)");
    // Checked only now, so `--parent-window 5 --plugin-editor 3` is as good as the other way
    // round.
    if (out.error.isEmpty() && o.parentWindow != 0 && o.editorSocket < 0)
        out.error = QStringLiteral("--parent-window goes with --plugin-editor");
    if (out.error.isEmpty() && o.dialog != ScreenshotDialog::none && o.screenshotPath.isEmpty())
        out.error = QStringLiteral("--dialog goes with --screenshot");
    return out;
}

// The tab range and the dialog names are written out by hand here, so a change to `tabs` or
// `dialogNames` has to be made in this text as well.
QString CommandLineUsage() {
    return QStringLiteral(
        "Usage: zendari [options] [PROJECT.zdp]\n"
        "  PROJECT.zdp            open this project instead of the template\n"
        "  --data DIR             the data folder (banks, projects, controller map)\n"
        "  --screenshot FILE.png  show the window, save a picture of it and quit\n"
        "  --tab N                show tab N (0 8D Access ... 9 Part mixer) at start\n"
        "  --dialog NAME          with --screenshot: picture a dialog instead of the\n"
        "                         window: preferences, about, project-info,\n"
        "                         controller-assignment, save-program, save-preset\n"
        "  --size WxH             window size instead of 800x600\n"
        "  --no-audio             open no audio output and no MIDI device\n"
        "  -d                     developer trace into Debug1.txt and Debug2.txt\n"
        "  --report-startup       print the time from start to the shown window\n"
        "  --plugin-editor FD     be the editor of a plug-in instance, talking over\n"
        "                         the socket FD (the plug-in starts it so)\n"
        "  --parent-window XID    with --plugin-editor: inside that X11 window\n"
        "  --version              print the version\n"
        "  --help                 this text\n");
}

}  // namespace zendari
