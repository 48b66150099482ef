/*
 * Writes the wallpaper picture as a BMP and makes the running desktop show it. WriteFile prepares
 * the file, DesktopFromName and SetterFor choose how it reaches the screen, and ApplyToDesktop
 * hands it to the gsettings, xfconf-query or Plasma D-Bus helper for the known desktops. Every
 * external command goes through a TRunner, so SystemRunner's QProcess can be swapped for a runner
 * that records or fakes calls. The helpers judge success from the ok flag alone, except Xfce,
 * which also parses the listed output.
 */
#include "shellops/Wallpaper.h"

#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include "display/uImageUtils.h"

namespace Wallpaper {

bool WriteFile(const QImage& picture, TStyle style, QSize screen, const QString& path, QString* error)
{
    // A null or zero-sized picture is refused before any file is opened, so the existing file is
    // not touched for it.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        *error = QStringLiteral("no picture");
        return false;
    }
    // Centre and Tile write the picture at its own size; only Fit rescales, and the placement on
    // screen is left to the desktop's style setting.
    QImage image = picture;
    if (style == Fit) {
        const QSize size = FitSize(picture.width(), picture.height(), screen.width(), screen.height());
        // An empty fitted size, for instance from a zero screen dimension, gives a null image,
        // which the check below reports along with that size.
        image = size.isEmpty() ? QImage() : StretchBitmap(picture, size.width(), size.height(), HALFTONE);
        if (image.isNull()) {
            *error = QStringLiteral("the picture cannot be scaled to %1 x %2").arg(size.width()).arg(size.height());
            return false;
        }
    }
    // QSaveFile writes to a temporary file that only commit renames over path, so a failure in
    // open, save or commit goes through cancelWriting and leaves the existing file.
    QSaveFile file(path);
    // Converting to RGB32 hands the BMP writer one fixed pixel format whatever the source had,
    // such as an indexed or alpha image.
    if (!file.open(QIODevice::WriteOnly) || !image.convertToFormat(QImage::Format_RGB32).save(&file, "BMP")
        || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

TDesktop DesktopFromName(const QString& currentDesktop)
{
    // The variable may list several names, e.g. "ubuntu:GNOME": "ubuntu" matches nothing and
    // "GNOME" gives Gnome. Names are trimmed and compared in upper case.
    for (const QString& name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString n = name.trimmed().toUpper();
        if (n == QLatin1String("GNOME") || n == QLatin1String("UNITY") || n == QLatin1String("BUDGIE")
            || n == QLatin1String("GNOME-CLASSIC") || n == QLatin1String("POP"))
            return TDesktop::Gnome;
        if (n == QLatin1String("X-CINNAMON") || n == QLatin1String("CINNAMON"))
            return TDesktop::Cinnamon;
        if (n == QLatin1String("MATE"))
            return TDesktop::Mate;
        if (n == QLatin1String("XFCE"))
            return TDesktop::Xfce;
        if (n == QLatin1String("KDE"))
            return TDesktop::Kde;
    }
    // An empty variable or only unknown names give Other, which SetterFor turns into the root
    // window or into no setter.
    return TDesktop::Other;
}

TRunner SystemRunner()
{
    // The program is started directly, without a shell, so the arguments need no quoting.
    return [](const QString& program, const QStringList& arguments, bool* ok) {
        QProcess process;
        // Standard input is the null device, so a tool that reads input sees end of file at once
        // instead of waiting.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, arguments);
        *ok = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        // ok needs the process to finish within ten seconds with exit code 0; a process still
        // running after that wait is killed and given up to one more second before its output is
        // read.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(1000);
        }
        // Output is returned even on failure; callers that use it check ok first, as ApplyXfce
        // does.
        return process.readAllStandardOutput();
    };
}

namespace {

// For commands whose only result is whether they succeeded; their output is dropped.
bool Run(const TRunner& run, const QString& program, const QStringList& arguments)
{
    bool ok = false;
    run(program, arguments, &ok);
    return ok;
}

// GNOME, Cinnamon and MATE keep the picture and its placement in gsettings.
bool ApplyGsettings(const QString& schema, const QStringList& uriKeys, bool uri, const QString& path,
                    const QString& option, const TRunner& run)
{
    const QString value = uri ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path;
    // Placement first, then the first picture key. Both must succeed, and putting Run before && ok
    // keeps the second command running even after the first failed.
    bool ok = Run(run, QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-options"), option});
    ok = Run(run, QStringLiteral("gsettings"), {QStringLiteral("set"), schema, uriKeys.first(), value}) && ok;
    // Further keys (the dark style's picture) exist on newer versions only.
    for (const QString& key : uriKeys.mid(1))
        Run(run, QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, value});
    // Failures of the extra keys are ignored, so the result covers only the placement and the
    // first key.
    return ok;
}

// Xfce keeps one picture per monitor and workspace: every last-image
// property gets the file and its image-style sibling the placement.
bool ApplyXfce(const QString& path, TStyle style, const TRunner& run)
{
    // Indexed by TStyle, so the order must follow Centre, Tile, Fit as the enum numbers them.
    static const char* const Styles[] = {"1", "2", "4"};  // centred, tiled, scaled
    bool ok = false;
    // The property listing is the only source of the last-image names, so a failed listing fails
    // the whole call at once.
    const QByteArray listing = run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")}, &ok);
    if (!ok)
        return false;
    bool any = false;
    for (const QByteArray& line : listing.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (!property.endsWith(QLatin1String("/last-image")))
            continue;
        any = true;
        // Chopping the length of "last-image" keeps the slash before it, e.g.
        // /backdrop/screen0/monitor0/workspace0/last-image gives
        // /backdrop/screen0/monitor0/workspace0/image-style.
        const QString styleProperty = property.chopped(int(qstrlen("last-image"))) + QStringLiteral("image-style");
        ok = Run(run, QStringLiteral("xfconf-query"),
                 {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), property, QStringLiteral("-s"), path}) && ok;
        // --create with the int type makes the style property where it does not exist yet; Run
        // comes before && ok, so every property is still tried after one fails.
        ok = Run(run, QStringLiteral("xfconf-query"),
                 {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), styleProperty,
                  QStringLiteral("--create"), QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"),
                  QLatin1String(Styles[style])}) && ok;
    }
    // A listing without any last-image property counts as failure, so nothing set is never
    // reported as done.
    return any && ok;
}

// Plasma is told through its scripting call; the path goes in as a JSON
// string, so no character of it can end the script's string early.
bool ApplyKde(const QString& path, TStyle style, const TRunner& run)
{
    // Indexed by TStyle, like the other style tables.
    static const char* const FillModes[] = {"6", "3", "1"};  // centred, tiled, scaled keeping the aspect
    QString quoted = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // Backslashes are doubled before quotes are escaped, so the backslash added in front of a
    // quote is not doubled again.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    const QString script = QStringLiteral(
        "var all = desktops(); for (var i = 0; i < all.length; i++) { var d = all[i]; "
        "d.wallpaperPlugin = \"org.kde.image\"; "
        "d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"]; "
        "d.writeConfig(\"Image\", \"%1\"); d.writeConfig(\"FillMode\", %2); }")
                               .arg(quoted, QLatin1String(FillModes[style]));
    // --print-reply makes dbus-send wait for the method's reply, so the exit status, and thus the
    // result, reflects the call itself.
    return Run(run, QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--dest=org.kde.plasmashell"),
                QStringLiteral("--type=method_call"), QStringLiteral("--print-reply"), QStringLiteral("/PlasmaShell"),
                QStringLiteral("org.kde.PlasmaShell.evaluateScript"), QStringLiteral("string:") + script});
}

} // namespace

TSetter SetterFor(TDesktop desktop, bool wayland)
{
    // A known desktop always uses its own setter, whether or not the session runs under Wayland.
    if (desktop != TDesktop::Other)
        return TSetter::Desktop;
    // Under Wayland an X server, if any, is the compatibility one whose
    // root window nobody sees.
    return wayland ? TSetter::None : TSetter::RootWindow;
}

bool ApplyToDesktop(TDesktop desktop, const QString& path, TStyle style, const TRunner& run)
{
    // GNOME's picture-options values are used for Cinnamon and MATE too; indexed by TStyle.
    static const char* const GnomeOptions[] = {"centered", "wallpaper", "scaled"};
    const QString gnomeOption = QLatin1String(GnomeOptions[style]);
    switch (desktop) {
    case TDesktop::Gnome:
        return ApplyGsettings(QStringLiteral("org.gnome.desktop.background"),
                              {QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark")}, true, path,
                              gnomeOption, run);
    case TDesktop::Cinnamon:
        return ApplyGsettings(QStringLiteral("org.cinnamon.desktop.background"), {QStringLiteral("picture-uri")},
                              true, path, gnomeOption, run);
    case TDesktop::Mate:
        return ApplyGsettings(QStringLiteral("org.mate.background"), {QStringLiteral("picture-filename")}, false,
                              path, gnomeOption, run);
    case TDesktop::Xfce:
        return ApplyXfce(path, style, run);
    case TDesktop::Kde:
        return ApplyKde(path, style, run);
    // SetterFor never routes Other to the desktop setter; if it arrives here anyway, the result is
    // false.
    case TDesktop::Other:
        break;
    }
    return false;
}

} // namespace Wallpaper
