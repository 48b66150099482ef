#pragma once

#include <QDialog>

// Our own properties window of an image file, for desktops whose file
// manager does not answer: one row per property, the values selectable.
class TfrmProperties : public QDialog {
public:
    TfrmProperties(const QString& path, QWidget* parent = nullptr);
};
