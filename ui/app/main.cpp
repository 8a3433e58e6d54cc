// zendari: the synthesizer's desktop program. Exit status 0 after a normal
// close, 2 for an unknown option or a malformed value, 1 when start-up fails
// or a screenshot cannot be written.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "CZendariApp.h"
#include "CommandLine.h"

namespace {
constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

// Prints the usage or the version when the options ask for it; true when it did.
bool AnswerInformation(const zendari::CommandLineOptions& options) {
    if (options.help) {
        std::fputs(zendari::CommandLineUsage().toLocal8Bit().constData(), stdout);
        return true;
    }
    if (options.version) {
        std::printf("zendari %s\n", ZENDARI_VERSION);
        return true;
    }
    return false;
}

QStringList ArgumentsAfterName(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // --help and --version are answered before Qt connects to a display, so
    // they work without one (the manual pages are made from them at build
    // time). A line that also holds Qt's own options is read after Qt has
    // taken them.
    if (const zendari::CommandLineOutcome early =
            zendari::ParseCommandLine(ArgumentsAfterName(argc, argv));
        early.error.isEmpty() && AnswerInformation(early.options))
        return 0;

    QApplication application(argc, argv);
    QApplication::setOrganizationName(zendari::SettingsOrganisation());
    QApplication::setApplicationName(zendari::SettingsApplication());
    QApplication::setApplicationVersion(QStringLiteral(ZENDARI_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zendari"));

    const zendari::CommandLineOutcome parsed =
        zendari::ParseCommandLine(QApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "zendari: %s\n%s", parsed.error.toLocal8Bit().constData(),
                     zendari::CommandLineUsage().toLocal8Bit().constData());
        return exitUsage;
    }
    if (AnswerInformation(parsed.options)) return 0;

    zendari::CZendariApp app(parsed.options, sinceStart);
    if (!app.InitInstance()) return exitFailure;
    const int status = app.Run();
    app.ExitInstance();
    return status;
}
