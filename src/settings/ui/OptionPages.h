#pragma once

#include <QStringList>
#include <vector>

#include "settings/OptionValues.h"
#include "settings/ui/TfrmOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// The main-view page: display, prefetch, caption and drag settings.
class TfrmMainView : public TfrmOptions {
public:
    TfrmMainView(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmMainView.Caption"; }

    static constexpr TNumberRange BufferRange { 0, 10 };
    static constexpr TNumberRange DragPixelRange { 1, 200 };

private:
    QWidget* PictureTab();
    QWidget* DetailTab();
    QWidget* Detail2Tab();
    void SetBackColor(int color);

    QCheckBox *chkLoopList, *chkEnlargePicture, *chkNoCursorInFullScr, *chkResetZoom, *chkAutoRotate;
    QCheckBox* chkShowLoading;
    QComboBox *cbShrinkMode, *cmbDragSpeed;
    QLabel* ShapeBackColor;
    QSpinBox *edBufferCount, *edDragPixel, *edDragPixel2;
    QLineEdit* edCaptionFmt;
    int BackColor = 0; // 0x00BBGGRR
};

// The file-operation page: the two confirmations.
class TfrmOptionFile : public TfrmOptions {
public:
    TfrmOptionFile(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionFile.Caption"; }

private:
    QCheckBox *chkConfirmMove, *chkConfirmDelete;
};

// The general page: the start folder and the start-up choices.
class TfrmOptionGeneral : public TfrmOptions {
public:
    TfrmOptionGeneral(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionGeneral.Caption"; }

private:
    void EnableSize();

    QRadioButton *rbOpenLastFolder, *rbOpenSelectedFolder;
    QLineEdit* edStartFolder;
    QCheckBox *chkOpenLastFile, *chkMultiProcess, *chkSpecifyWindowSize;
    QSpinBox *chkSizeW, *chkSizeH;
};

// What the mouse and key pages share: the function list with each row's
// working assignments, the list box of the selected row and the two buttons.
class TfrmAssignPage : public TfrmOptions {
public:
    TfrmAssignPage(TOption& option, QWidget* parent);

protected:
    // Sets up the list view; the page adds its own controls below.
    void BuildList(QListWidget* listBox, const char* currentName, const char* currentLabelName);
    // The text a row's assignment column and the list box show for an item.
    virtual QString Shown(const QString& item) const { return item; }
    // The list box's selection changed (or a row was selected).
    virtual void ItemChosen() = 0;
    void Assign(const QString& item);
    // False when nothing was selected in the list box.
    bool DeleteChosen();
    void FillRows(const std::vector<QStringList>& rows);
    void RowSelected();
    void ShowRow(int row);
    int ChosenItem() const;
    void ShowError(const char* name);

    QTreeWidget* LV;
    QListWidget* List = nullptr;
    std::vector<TAssignmentList> Rows;
};

// The mouse page: gestures per function, by their display names.
class TfrmOptionMouse : public TfrmAssignPage {
public:
    TfrmOptionMouse(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionMouse.Caption"; }

private:
    QString Shown(const QString& item) const override;
    void ItemChosen() override;

    QListWidget* lbMouse;
    QComboBox* cmb;
};

// The key page: key texts per function, composed from a key name and the
// three modifier boxes.
class TfrmOptionKey : public TfrmAssignPage {
public:
    TfrmOptionKey(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionKey.Caption"; }

private:
    void ItemChosen() override;
    void Compose();
    void Decompose(const QString& text);

    QListWidget* lbShortcut;
    QComboBox* edHotKey;
    QCheckBox *chkCtrl, *chkAlt, *chkShift;
    QLabel* lbHotKeyState;
};
