/*
 * Builds the key-assignment page on TfrmAssignPage, whose BuildList, FillRows, Rows, Assign and
 * DeleteChosen supply the per-function list. Compose builds a key text from the editable key-name
 * combo and the Ctrl, Alt and Shift boxes and shows it in lbHotKeyState, and the assign button
 * passes that text to Assign. ItemChosen does the reverse: Decompose splits the chosen item's text
 * back into the controls. LoadSettings splits each function's stored Key string into one row, and
 * SaveSettings joins each row back into Option.ZvFuncs by index.
 */
#include "settings/ui/TfrmOptionKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/OptionValues.h"
#include "settings/uOption.h"

namespace {

// Returns 41 names: Esc, F1 to F12, fourteen navigation and editing keys, Num 0 to Num 9, then the
// four numeric-pad operators.
QStringList KeyNames()
{
    QStringList names{QStringLiteral("Esc")};
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("F%1").arg(i);
    names << QStringLiteral("Space") << QStringLiteral("Up") << QStringLiteral("Down") << QStringLiteral("Left")
          << QStringLiteral("Right") << QStringLiteral("Tab") << QStringLiteral("Del") << QStringLiteral("BkSp")
          << QStringLiteral("Ins") << QStringLiteral("Home") << QStringLiteral("End") << QStringLiteral("Enter")
          << QStringLiteral("PgUp") << QStringLiteral("PgDn");
    for (int i = 0; i <= 9; ++i)
        names << QStringLiteral("Num %1").arg(i);
    names << QStringLiteral("Num +") << QStringLiteral("Num -") << QStringLiteral("Num *") << QStringLiteral("Num /");
    return names;
}

} // namespace

TfrmOptionKey::TfrmOptionKey(TOption& option, QWidget* parent) : TfrmAssignPage(option, parent)
{
    lbShortcut = new QListWidget(this);
    BuildList(lbShortcut, "lbShortcut", "frmOptionKey.lblCurrent.Caption");
    // The cast treats the page's existing layout as a QVBoxLayout. This constructor creates no
    // layout of its own, so the layout must already be present once BuildList returns.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(Texts.Text(new QLabel(this), "frmOptionKey.lblChoose.Caption"));
    auto* row = new QHBoxLayout;
    edHotKey = new QComboBox(this);
    edHotKey->setObjectName(QStringLiteral("edHotKey"));
    // Being editable with NoInsert and no completer means typed text is used exactly as typed,
    // never added to the list and never auto-completed.
    edHotKey->setEditable(true);
    edHotKey->setInsertPolicy(QComboBox::NoInsert);
    edHotKey->setCompleter(nullptr);
    edHotKey->lineEdit()->setMaxLength(12);
    edHotKey->addItems(KeyNames());
    // Clearing the selection starts the key field empty rather than on Esc.
    edHotKey->setCurrentIndex(-1);
    connect(edHotKey, &QComboBox::editTextChanged, this, [this] { Compose(); });
    row->addWidget(edHotKey, 1);
    auto check = [&](const char* name) {
        auto* box = new QCheckBox(QLatin1String(name), this);
        // For example, check("Alt") gives the caption "Alt" and the object name "chkAlt".
        box->setObjectName(QStringLiteral("chk") + QLatin1String(name));
        connect(box, &QCheckBox::clicked, this, [this] { Compose(); });
        row->addWidget(box);
        return box;
    };
    chkCtrl = check("Ctrl");
    chkAlt = check("Alt");
    chkShift = check("Shift");
    layout->addLayout(row);

    auto* state = new QHBoxLayout;
    state->addWidget(Texts.Text(new QLabel(this), "frmOptionKey.lblState.Caption"));
    lbHotKeyState = new QLabel(this);
    lbHotKeyState->setObjectName(QStringLiteral("lbHotKeyState"));
    state->addWidget(lbHotKeyState, 1);
    auto* assign = Texts.Text(new QPushButton(this), "frmOptionKey.btnAssignKey.Caption");
    assign->setObjectName(QStringLiteral("btnAssignKey"));
    connect(assign, &QPushButton::clicked, this, [this] {
        const QString text = lbHotKeyState->text();
        if (HoldsSeparator(text)) // the list would read it back as two keys
            ShowError("MSG_NO_SEPARATOR_IN_KEY");
        else
            Assign(text);
    });
    state->addWidget(assign);
    auto* remove = Texts.Text(new QPushButton(this), "frmOptionKey.btnDeleteHotKey.Caption");
    remove->setObjectName(QStringLiteral("btnDeleteHotKey"));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!DeleteChosen())
            ShowError("MSG_CHOOSE_KEY_TO_DELETE");
    });
    state->addWidget(remove);
    layout->addLayout(state);
}

void TfrmOptionKey::Compose()
{
    lbHotKeyState->setText(ComposeKeyText(
        {chkCtrl->isChecked(), chkAlt->isChecked(), chkShift->isChecked(), edHotKey->currentText()}));
}

void TfrmOptionKey::Decompose(const QString& text)
{
    const TKeyInput input = DecomposeKeyText(text);
    chkCtrl->setChecked(input.Ctrl);
    chkAlt->setChecked(input.Alt);
    chkShift->setChecked(input.Shift);
    {
        // The blocker stops editTextChanged from triggering Compose for this edit, so Compose runs
        // only once, after all four controls hold the decomposed values.
        const QSignalBlocker quiet(edHotKey);
        edHotKey->setEditText(input.Key);
    }
    Compose();
}

void TfrmOptionKey::LoadSettings()
{
    std::vector<QStringList> rows;
    for (const TZvFunc& f : Option.ZvFuncs)
        rows.push_back(SplitAssignments(f.Key));
    FillRows(rows);
    // This refreshes lbHotKeyState so it matches the controls after loading.
    Compose();
}

void TfrmOptionKey::SaveSettings()
{
    // Rows is taken to be index-aligned with Option.ZvFuncs, because LoadSettings builds one row
    // per function in the same order.
    for (size_t i = 0; i < Rows.size(); ++i)
        Option.ZvFuncs[i].Key = JoinAssignments(Rows[i].List());
}

void TfrmOptionKey::ItemChosen()
{
    const int chosen = ChosenItem();
    // When no item is chosen (an index below zero), Decompose receives an empty text.
    Decompose(chosen < 0 ? QString() : List->item(chosen)->text());
}
