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
#include "shellops/Wallpaper.h"

TfrmSetWP::TfrmSetWP(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSetWP"));
    setWindowTitle(QStringLiteral("壁紙の表示方法"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("壁紙の表示方法を選んでください"), this);
    label->setObjectName(QStringLiteral("Label1"));
    cmbWPStyle = new QComboBox(this);
    cmbWPStyle->setObjectName(QStringLiteral("cmbWPStyle"));
    cmbWPStyle->addItems({QStringLiteral("中央に表示"), QStringLiteral("並べて表示"), QStringLiteral("画面に収まるよう表示")});
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(cmbWPStyle);
    layout->addWidget(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(285, 107)));
    cmbWPStyle->setFocus();
}

TZVWallpaper::TZVWallpaper(QWidget* owner, const QString& folder) : Owner(owner), Folder(folder) {}

void TZVWallpaper::Run(const QImage* bitmap)
{
    if (!bitmap || bitmap->isNull())
        return;
    // Our own reference: a slideshow step or the loader cannot change the
    // picture while the dialog is open.
    const QImage picture = *bitmap;
    TfrmSetWP dialog(Owner);
    dialog.cmbWPStyle->setCurrentIndex(Wallpaper::Fit);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveWallpaper(picture, dialog.cmbWPStyle->currentIndex());
}

bool TZVWallpaper::SaveWallpaper(const QImage& bitmap, int style)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1920, 1080);
    QString folder = Folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + QLatin1String(Wallpaper::FileName);
    QString reason;
    if (!Wallpaper::WriteFile(bitmap, Wallpaper::TStyle(style), size, path, &reason)) {
        ShowError(path + QStringLiteral("\n") + reason);
        return false;
    }
    return ApplyWallpaper(path, style);
}

bool TZVWallpaper::ApplyWallpaper(const QString& path, int style)
{
    const auto desktop = Wallpaper::DesktopFromName(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    if (desktop != Wallpaper::TDesktop::Other) {
        if (Wallpaper::ApplyToDesktop(desktop, path, Wallpaper::TStyle(style), Wallpaper::SystemRunner()))
            return true;
        ShowError(QStringLiteral("壁紙を設定できません。デスクトップの設定ツールが失敗しました。"));
        return false;
    }
    // A plain X session: the root window. The fitted picture is centred.
    QString reason;
    if (!SetRootWallpaper(QImage(path), style == Wallpaper::Tile, &reason)) {
        ShowError(reason);
        return false;
    }
    return true;
}

void TZVWallpaper::ShowError(const QString& reason)
{
    QMessageBox::critical(Owner, QStringLiteral("Error"), reason);
}
