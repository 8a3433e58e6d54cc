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
}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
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
    if (parsed.options.help) {
        std::fputs(zendari::CommandLineUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("zendari %s\n", ZENDARI_VERSION);
        return 0;
    }

    zendari::CZendariApp app(parsed.options, sinceStart);
    if (!app.InitInstance()) return exitFailure;
    const int status = app.Run();
    app.ExitInstance();
    return status;
}
