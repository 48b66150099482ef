/*
 * Asks for a wallpaper style and sets the current picture as the wallpaper. TfrmSetWP is the style
 * dialog, whose combo items follow TStyle's order. Run shows it, then SaveWallpaper writes
 * wallpaper.bmp into Folder and ApplyWallpaper hands the file to the desktop's setter or the X
 * root window. Each failure is shown in a message box and ends the chain.
 */
#include "shellops/ui/TZVWallpaper.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/RootWallpaper.h"
#include "platform/ui/WindowSystem.h"
#include "shellops/Wallpaper.h"

TfrmSetWP::TfrmSetWP(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSetWP"));
    Texts.WindowTitle(this, "frmSetWP.Caption");
    auto* layout = new QVBoxLayout(this);
    auto* label = Texts.Text(new QLabel(this), "frmSetWP.Label1.Caption");
    label->setObjectName(QStringLiteral("Label1"));
    cmbWPStyle = new QComboBox(this);
    cmbWPStyle->setObjectName(QStringLiteral("cmbWPStyle"));
    // Three empty items come first so the text callback can fill them by index whenever the texts
    // are applied; each index is the matching TStyle value.
    cmbWPStyle->addItems({QString(), QString(), QString()});
    Texts.Add([this] {
        const char* const items[] = {"frmSetWP.cmbWPStyle.Centre", "frmSetWP.cmbWPStyle.Tile", "frmSetWP.cmbWPStyle.Fit"};
        for (int i = 0; i < 3; ++i)
            cmbWPStyle->setItemText(i, Tr(items[i]));
    });
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = Texts.Text(buttons->addButton(QString(), QDialogButtonBox::AcceptRole), "frmSetWP.Button1.Caption");
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    Texts.Text(buttons->addButton(QString(), QDialogButtonBox::RejectRole), "frmSetWP.Button2.Caption")
        ->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(cmbWPStyle);
    layout->addWidget(buttons);
    // The size is fixed at the layout's hint, never smaller than 285 x 107.
    setFixedSize(sizeHint().expandedTo(QSize(285, 107)));
    cmbWPStyle->setFocus();
}

TZVWallpaper::TZVWallpaper(QWidget* owner, const QString& folder) : Owner(owner), Folder(folder) {}

void TZVWallpaper::Run(const QImage* bitmap)
{
    // No picture, or a null one, returns without showing the dialog.
    if (!bitmap || bitmap->isNull())
        return;
    // Our own reference: a slideshow step or the loader cannot change the
    // picture while the dialog is open.
    const QImage picture = *bitmap;
    TfrmSetWP dialog(Owner);
    // Fit is the preselected style.
    dialog.cmbWPStyle->setCurrentIndex(Wallpaper::Fit);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveWallpaper(picture, dialog.cmbWPStyle->currentIndex());
}

bool TZVWallpaper::SaveWallpaper(const QImage& bitmap, int style)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, Fit scales for 1920 x 1080.
    const QSize size = screen ? screen->size() : QSize(1920, 1080);
    QString folder = Folder;
    // Folder may come with or without a trailing slash; one is added only when it is missing.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + QLatin1String(Wallpaper::FileName);
    QString reason;
    // The combo index is cast straight to TStyle, which relies on the items staying in enum order.
    if (!Wallpaper::WriteFile(bitmap, Wallpaper::TStyle(style), size, path, &reason)) {
        ShowError(path + QStringLiteral("\n") + reason);
        return false;
    }
    return ApplyWallpaper(path, style);
}

bool TZVWallpaper::ApplyWallpaper(const QString& path, int style)
{
    const auto desktop = Wallpaper::DesktopFromName(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    // Only a known desktop gets its own tools; Wayland with an unknown desktop gets the
    // unsupported message and nothing is written to a root window.
    switch (Wallpaper::SetterFor(desktop, WindowSystem::IsWayland())) {
    case Wallpaper::TSetter::Desktop:
        if (Wallpaper::ApplyToDesktop(desktop, path, Wallpaper::TStyle(style), Wallpaper::SystemRunner()))
            return true;
        ShowError(Tr("MSG_WALLPAPER_FAILED"));
        return false;
    case Wallpaper::TSetter::None:
        ShowError(Tr("MSG_WALLPAPER_UNSUPPORTED"));
        return false;
    case Wallpaper::TSetter::RootWindow:
        break;
    }
    // A plain X session: the root window. The fitted picture is centred.
    QString reason;
    // The picture is read back from the written file, so the root window shows exactly what was
    // saved, already scaled for Fit; only Tile asks for tiling.
    if (!SetRootWallpaper(QImage(path), style == Wallpaper::Tile, &reason)) {
        ShowError(reason);
        return false;
    }
    return true;
}

void TZVWallpaper::ShowError(const QString& reason)
{
    // The reason arrives as full text, paths included, and is shown with a plain "Error" caption.
    QMessageBox::critical(Owner, QStringLiteral("Error"), reason);
}
