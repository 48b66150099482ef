#pragma once

#include <functional>
#include <memory>

#include "settings/ui/TfrmOptions.h"
#include "shellops/uAssociate.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The file-association page of the options dialog: a tick per extension
// of the Extensions setting (ticked when the viewer is the default of its
// type now), adding, removing and restoring the list. Ticks on one type's
// extensions move together. Nothing is written before the dialog is
// confirmed; then the associations and the setting are written.
class TfrmAssociate : public TfrmOptions {
public:
    TfrmAssociate(TOption& option, QWidget* parent, const TAssocFiles& files, const QString& executablePath,
        const QStringList& readableExts);
    ~TfrmAssociate() override;

    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmAssociate.Caption"; }

    void btnAddClick();
    void btnDelClick();
    void btnSelectAllClick();
    void btnSelectNoneClick();
    void btnRestoreClick();

    // The extension of an item of LB (upper case, without dot).
    static QString ItemExt(const QListWidgetItem* item);

    TFileAssociator& Associator() { return *FAssociator; }

    QLabel* Label1;
    QListWidget* LB;
    QGroupBox* TntGroupBox1;
    QLineEdit* edExt;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnSelectAll;
    QPushButton* btnSelectNone;
    QPushButton* btnRestore;

    // The error box and the question (text, caption); tests replace them.
    std::function<void(const QString& text, const QString& caption)> ShowError;
    std::function<bool(const QString& text, const QString& caption)> AskYesNo;

private:
    void Fill();
    void AddItem(const TAssocEntry& entry, bool ticked);
    void TickAll(bool ticked);
    void FollowType(QListWidgetItem* changed);

    std::unique_ptr<TFileAssociator> FAssociator;
    bool Following = false;
};
