/*
 * Decides whether the first command-line argument asks for help or the version, and builds the
 * text printed for each. Request is consulted first; Usage and Version only return strings, each
 * ending in a line feed, and leave printing and ending the program to the caller.
 */
#include "app/CommandLineHelp.h"

#include "app/uAbout.h"

namespace CommandLineHelp {

// An existing entry wins over any option spelling, so a file named "--help" in the working folder
// opens instead of printing help. Matching is exact and case-sensitive: "-H" or "--help=x" gives
// None.
TRequest Request(const QString& argument, bool existsHere)
{
    if (existsHere)
        return TRequest::None;
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
        return TRequest::Help;
    // Only the long form asks for the version; "-v" is no request.
    if (argument == QLatin1String("--version"))
        return TRequest::Version;
    // Any other argument is left to be opened as a path.
    return TRequest::None;
}

QString Version()
{
    // The about box's version text plus a line feed, so it prints as one whole line.
    return QString::fromLatin1(TfrmAbout::Version) + QLatin1Char('\n');
}

QString Usage()
{
    // The option spellings listed here must stay the ones Request accepts.
    return QStringLiteral(
        "Usage: zorvin [PATH]\n"
        "       zorvin --help | --version\n"
        "\n"
        "Shows the picture PATH with the other pictures of its folder, or the first\n"
        "picture of the folder PATH. Without PATH the window opens empty, or on the\n"
        "last file when the options say so. Further arguments are ignored. When a\n"
        "viewer runs already and only one is allowed, PATH is handed to it.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "  --version      print the version and exit\n"
        "An entry of the working folder named like an option is opened instead.\n"
        "\n"
        "Settings (Zorvin.ini, Toolbar.ini, DockHeight.cache) and language files\n"
        "(*.lng) are kept in the executable's folder when it is writable and not\n"
        "an installed bin/, else in $XDG_CONFIG_HOME/zorvin/ (~/.config/zorvin/\n"
        "when the variable is unset or not absolute). Language files are also read\n"
        "beside the executable, from its installation's share/zorvin/lang/ and\n"
        "from zorvin/lang/ in the XDG data folders.\n"
        "\n"
        "Environment:\n"
        "  XDG_CONFIG_HOME           the settings folder, as above; HOME without it\n"
        "  XDG_RUNTIME_DIR           where the viewers meet to hand over a path\n"
        "                            (/tmp/zorvin-UID/ without it)\n"
        "  XDG_DATA_HOME             where the trash is (~/.local/share/Trash)\n"
        "  XDG_DATA_DIRS             further folders of language files\n"
        "  XDG_CURRENT_DESKTOP       whose tool sets the wallpaper\n"
        "  DBUS_SESSION_BUS_ADDRESS  the session bus, to reach the file manager\n"
        "  QT_QPA_PLATFORM           Qt's display platform (xcb, wayland, ...);\n"
        "  WAYLAND_DISPLAY           with neither set, or with xcb, the start file\n"
        "                            is decoded while the window is being built\n"
        "  DISPLAY                   the X server\n");
}

} // namespace CommandLineHelp
