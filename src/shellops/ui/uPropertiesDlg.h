#pragma once

#include <QDialog>
#include <QList>

#include "shellops/FileProperties.h"

// Our own properties window of an image file, for desktops whose file
// manager does not answer: one row per property, the values selectable.
class TfrmProperties : public QDialog {
public:
    // more: rows of what the viewer knows beside the file's own (its colours).
    TfrmProperties(const QString& path, QWidget* parent = nullptr, const QList<TPropertyRow>& more = {});
};
