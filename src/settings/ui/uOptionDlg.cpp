/*
 * Implements the options dialog: a tree of page titles on the left, a caption bar over a stack of
 * pages on the right, and OK and Cancel below. Each tree row has a record with its title text
 * name, a page factory and, once visited, the page. SelectPage builds a page through Build on its
 * first visit, loads it from Option and adds it to the stack, or puts a note there when the
 * factory throws or gives nothing. done saves every built page when the dialog is accepted and
 * sets Closed, after which SelectPage does nothing.
 */
#include "settings/ui/uOptionDlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "settings/OptionTexts.h"
#include "settings/ui/TfrmMainView.h"
#include "settings/ui/TfrmOptionFile.h"
#include "settings/ui/TfrmOptionGeneral.h"
#include "settings/ui/TfrmOptionKey.h"
#include "settings/ui/TfrmOptionLater.h"
#include "settings/ui/TfrmOptionMouse.h"
#include "settings/ui/TfrmOptionRunProgram.h"

namespace {

// A factory building page type T through the common (option, parent) constructor.
template <typename T> TfrmOptionDlg::TPageFactory Make()
{
    return [](TOption& option, QWidget* parent) -> TfrmOptions* { return new T(option, parent); };
}

// A factory for a page given only by its caption text name, built as TfrmOptionLater; the factory
// holds the pointer, so the name must outlive it, as string literals do.
TfrmOptionDlg::TPageFactory Later(const char* captionName)
{
    return [captionName](TOption& option, QWidget* parent) -> TfrmOptions* {
        return new TfrmOptionLater(option, parent, captionName);
    };
}

} // namespace

// The order of Records is the order of the tree rows and of page indexes: row i shows Records[i],
// which SelectPage and PageNamed rely on.
TfrmOptionDlg::TfrmOptionDlg(TOption& option, QWidget* parent)
    : QDialog(parent), Option(option),
      Records { {
          { "OPTION_MAIN", Make<TfrmMainView>() },
          { "OPTION_FILE", Make<TfrmOptionFile>() },
          { "OPTION_GENERAL", Make<TfrmOptionGeneral>() },
          { "OPTION_PROGRAM", Make<TfrmOptionRunProgram>() },
          { "OPTION_MOUSE", Make<TfrmOptionMouse>() },
          { "OPTION_KEY", Make<TfrmOptionKey>() },
          { "OPTION_SUSIE", Later("frmOptionSusie.Caption") },
          { "OPTION_ASSOCIATION", Later("frmAssociate.Caption") },
      } }
{
    RegisterOptionTexts();
    setObjectName(QStringLiteral("frmOptionDlg"));
    Texts.WindowTitle(this, "frmOptionDlg.Caption");

    TV = new QTreeWidget(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setRootIsDecorated(false);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV->setUniformRowHeights(true);
    TV->setFixedWidth(170);
    // Each row is the font height plus 20 pixels tall.
    TV->setStyleSheet(QStringLiteral("QTreeWidget::item { height: %1px; }").arg(TV->fontMetrics().height() + 20));
    for (const TFormRec& rec : Records) {
        auto* item = new QTreeWidgetItem(TV);
        const char* name = rec.TitleName;
        // Each row's text is set by a binder callback from its title name; item and name are
        // captured by value.
        Texts.Add([item, name] { item->setText(0, Tr(name)); });
    }

    lbCaption = new QLabel(this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setFixedHeight(27);
    lbCaption->setAutoFillBackground(true);
    lbCaption->setStyleSheet(QStringLiteral("QLabel { background: rgb(211, 166, 217); font-weight: bold; padding-left: 6px; }"));
    PN = new QStackedWidget(this);
    PN->setObjectName(QStringLiteral("PN"));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = Texts.Text(buttons->addButton(QString(), QDialogButtonBox::AcceptRole), "frmOptionDlg.btnOK.Caption");
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    OkButton = ok;
    auto* cancel = Texts.Text(buttons->addButton(QString(), QDialogButtonBox::RejectRole), "frmOptionDlg.btnCancel.Caption");
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(lbCaption);
    right->addWidget(PN, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(TV);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addWidget(buttons);
    // The caption is bound too, so applying the texts again redraws the current page's caption.
    Texts.Add([this] { ShowCaption(); });

    // Changing the tree row, by mouse or keyboard, selects the page; a null current item is
    // skipped.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            SelectPage(TV->indexOfTopLevelItem(item));
    });
    TV->setFocus();
    resize(760, 560);
}

void TfrmOptionDlg::SetPageFactory(int index, TPageFactory factory)
{
    // A factory can be replaced only for an index in range whose page has not been shown yet;
    // other calls are ignored.
    if (index >= 0 && index < PageCount && !Records[size_t(index)].Shown)
        Records[size_t(index)].Factory = std::move(factory);
}

int TfrmOptionDlg::PageNamed(const QString& name) const
{
    for (int i = 0; i < PageCount; ++i) {
        // The whole title name is compared, case-sensitively: "OPTION_SUSIE" gives 6,
        // "option_susie" gives -1.
        if (name == QLatin1String(Records[size_t(i)].TitleName))
            return i;
    }
    return -1;
}

QString TfrmOptionDlg::PageName(int index) const
{
    return index >= 0 && index < PageCount ? QString::fromLatin1(Records[size_t(index)].TitleName) : QString();
}

TfrmOptions* TfrmOptionDlg::Page(int index) const
{
    return index >= 0 && index < PageCount ? Records[size_t(index)].Form : nullptr;
}

// Builds the page and loads it; a page that fails leaves a note in its place
// and the rest of the dialog working.
QWidget* TfrmOptionDlg::Build(int index)
{
    TFormRec& rec = Records[size_t(index)];
    QString error;
    try {
        // The unique_ptr owns the new page until LoadSettings returns, so a page that throws while
        // loading is deleted, not left in the stack. A missing factory counts as a failure.
        std::unique_ptr<TfrmOptions> form(rec.Factory ? rec.Factory(Option, PN) : nullptr);
        if (form) {
            form->PageIndex = index;
            form->LoadSettings();
            rec.Form = form.release();
            // Shown is set only after a load that did not throw.
            rec.Shown = rec.Form;
        }
    } catch (const std::exception& e) {
        // The exception's message is read as local 8-bit text.
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // An exception of any other type gives "?" as the error text.
        error = QStringLiteral("?");
    }
    // Also reached when the factory gave null: error then stays empty and the note's %1 is filled
    // with nothing.
    if (!rec.Shown) {
        auto* note = new QLabel(PN);
        note->setObjectName(QStringLiteral("lbPageFailed"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Texts.Add([note, error] { note->setText(Tr("MSG_OPTION_PAGE_FAILED").arg(error)); });
        rec.Shown = note;
    }
    // Shown is now set either way, so SelectPage never calls Build again for this index.
    PN->addWidget(rec.Shown);
    ChainFocus(rec.Shown);
    return rec.Shown;
}

// Tab goes from the tree into the page shown and from there to the buttons.
void TfrmOptionDlg::ChainFocus(QWidget* page)
{
    QWidget* last = TV;
    // Walks the page's descendants in findChildren order, skipping those that take no Tab focus,
    // forward focus to a proxy or belong to another window, and links each after the previous one,
    // starting from the tree.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->window() != this)
            continue;
        QWidget::setTabOrder(last, w);
        last = w;
    }
    // The chain ends at OK, so Tab leaves the page for the buttons.
    QWidget::setTabOrder(last, OkButton);
}

void TfrmOptionDlg::SelectPage(int index)
{
    // After done has run, requests are ignored, so no page is built while the dialog closes.
    if (index < 0 || index >= PageCount || Closed)
        return;
    // The first visit builds; later visits reuse the widget.
    QWidget* shown = Records[size_t(index)].Shown ? Records[size_t(index)].Shown : Build(index);
    Current = index;
    ShowCaption();
    PN->setCurrentWidget(shown);
    QTreeWidgetItem* item = TV->topLevelItem(index);
    // When SelectPage came from the tree's own signal the item already matches, so setCurrentItem
    // is skipped and the signal is not raised again.
    if (TV->currentItem() != item)
        TV->setCurrentItem(item);
}

void TfrmOptionDlg::ShowCaption()
{
    // A failed page has no Form, and the caption is left blank.
    const TfrmOptions* form = Records[size_t(Current)].Form;
    lbCaption->setText(form ? Tr(form->CaptionName()) : QString());
}

void TfrmOptionDlg::done(int result)
{
    // Closed keeps a second call of done from saving again; each built page is saved in tree
    // order, and only for Accepted.
    if (!Closed) {
        Closed = true;
        for (TFormRec& rec : Records) {
            if (rec.Form && result == QDialog::Accepted)
                rec.Form->SaveSettings();
        }
    }
    QDialog::done(result);
}
