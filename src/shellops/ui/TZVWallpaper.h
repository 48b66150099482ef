#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QComboBox;

// The style dialog: how the wallpaper is shown.
class TfrmSetWP : public QDialog {
public:
    explicit TfrmSetWP(QWidget* owner);
    QComboBox* cmbWPStyle;
};

// Makes a picture the desktop's wallpaper, for one command.
class TZVWallpaper {
public:
    // The file goes into folder (the program's folder).
    TZVWallpaper(QWidget* owner, const QString& folder);

    // Asks for the style and applies it; nothing without a picture.
    void Run(const QImage* bitmap);
    // Writes the file for the style and applies it; false after an error
    // box, with the desktop's wallpaper left as it was.
    bool SaveWallpaper(const QImage& bitmap, int style);

private:
    bool ApplyWallpaper(const QString& path, int style);
    void ShowError(const QString& reason);

    QWidget* Owner;
    QString Folder;
};
