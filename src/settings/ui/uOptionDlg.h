#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "platform/ui/TextBinder.h"

class QLabel;
class QStackedWidget;
class QTreeWidget;
class TOption;
class TfrmOptions;

// The options dialog: eight pages chosen from a tree. A page is built on
// its first visit and stays until the dialog closes; confirming the dialog
// saves every built page in tree order, cancelling saves none. Nothing is
// written to the settings file here: the settings are written at exit.
class TfrmOptionDlg : public QDialog {
public:
    static constexpr int PageCount = 8;
    using TPageFactory = std::function<TfrmOptions*(TOption&, QWidget*)>;

    TfrmOptionDlg(TOption& option, QWidget* parent);

    // Shows the page of that index as a click on its tree item would; any
    // other index is ignored.
    void SelectPage(int index);
    int CurrentPageIndex() const { return Current; }
    // The pages by the names of their tree items ("OPTION_SUSIE"): the
    // index of a name, -1 for none, and the name of an index, empty for none.
    int PageNamed(const QString& name) const;
    QString PageName(int index) const;
    // The page of that index if it has been built.
    TfrmOptions* Page(int index) const;

    // Replaces a page's factory before its first visit (tests build a page
    // that fails).
    void SetPageFactory(int index, TPageFactory factory);

    void done(int result) override;

private:
    struct TFormRec {
        const char* TitleName;
        TPageFactory Factory;
        TfrmOptions* Form = nullptr;
        QWidget* Shown = nullptr; // the form, or the note of a page that failed
    };

    QWidget* Build(int index);
    void ShowCaption();
    void ChainFocus(QWidget* page);

    TOption& Option;
    std::array<TFormRec, PageCount> Records;
    QTreeWidget* TV;
    QStackedWidget* PN;
    QLabel* lbCaption;
    QWidget* OkButton;
    int Current = 0;
    bool Closed = false;
    TTextBinder Texts;
};
